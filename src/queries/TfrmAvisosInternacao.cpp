/*
 * Builds a disabled panel of framed labels and keeps it pinned to the upper right of its parent
 * area. The labels show the day's admission counters read through AdmissionAlerts and the user's
 * connection data. The counters are read once at construction and again whenever DatabaseEvents
 * reports a change to the admission, discharge or guide tables. A 2.5-second timer recomputes the
 * connected time from the logon moment recorded at construction. On first show inside an MDI
 * subwindow, the subwindow is made frameless, and the panel filters move and resize events of the
 * subwindow and its area so that pin() runs again.
 */
#include "TfrmAvisosInternacao.h"

#include "AdmissionAlerts.h"
#include "db/DatabaseEvents.h"
#include "services/BaseServices.h"
#include "services/Session.h"
#include "system/WorkstationInfo.h"
#include "ui/ErrorBoundary.h"

#include <QEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTimer>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// Each label is a raised panel 21 pixels high, stacked in call order. The object name is what
// line() later searches for.
QLabel *box(QWidget *parent, QVBoxLayout *layout, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameStyle(QFrame::Panel | QFrame::Raised);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setFixedHeight(21);
    layout->addWidget(l);
    return l;
}

} // namespace

TfrmAvisosInternacao::TfrmAvisosInternacao(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
    , m_lastLogon(QDateTime::currentDateTime())
{
    setObjectName(QStringLiteral("frmAvisosInternacao"));
    setWindowTitle(QStringLiteral("Informações"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    lblInternamentosDia = box(this, layout, "lblInternamentosDia", QStringLiteral("Internamentos do dia: 0."));
    lblPacientesInternados = box(this, layout, "lblPacientesInternados", QStringLiteral("Clientes internados: 0."));
    lblAltasDia = box(this, layout, "lblAltasDia", QStringLiteral("Altas do dia: 0."));
    lblObitosDia = box(this, layout, "lblObitosDia", QStringLiteral("Óbitos do dia: 0."));
    lblTotalClientesHospital
        = box(this, layout, "lblTotalClientesHospital", QStringLiteral("Total de clientes no hospital: 0."));
    // The stretch pushes the four connection labels to the bottom, below the five counters.
    layout->addStretch(1);
    lblTempoConectado = box(this, layout, "lblTempoConectado", QStringLiteral("Tempo conectado: 00:00:00"));
    lblHoraAcesso = box(this, layout, "lblHoraAcesso", QStringLiteral("Hora de acesso: 00:00:00"));
    lblUsuario = box(this, layout, "lblUsuario", QStringLiteral("Usuário:"));
    lblIP = box(this, layout, "lblIP", QStringLiteral("IP: 000.000.000.000"));

    lblIP->setText(QStringLiteral("IP: %1").arg(WorkstationInfo::ipAddress()));
    lblHoraAcesso->setText(QStringLiteral("Acesso: %1").arg(m_lastLogon.toString(QStringLiteral("dd/MM/yy HH:mm"))));
    lblUsuario->setText(QStringLiteral("Usuário: %1").arg(session.user().name));
    // QTimer does not fire on start, so the connected-time label keeps its initial text until the
    // first 2500 ms timeout.
    m_clock = new QTimer(this);
    m_clock->setInterval(2500);
    connect(m_clock, &QTimer::timeout, this, [this] { showTimeConnected(); });
    m_clock->start();
    loadCounters();
    // Admissions, discharges and guides written anywhere change the counters.
    auto *eventos = new DatabaseEvents(
        services().connection, {DatabaseEvents::Internamentos, DatabaseEvents::Altas, QStringLiteral("TABELA_GUIAS")},
        this);
    ErrorBoundary::connect(eventos, &DatabaseEvents::changed, this, [this] { loadCounters(); });
    // A disabled panel still shows its labels but takes no input.
    setEnabled(false);
    resize(Width, sizeHint().height());
}

QString TfrmAvisosInternacao::line(const char *objectName) const
{
    // A name matching no child label gives an empty string.
    const auto *l = findChild<QLabel *>(QString::fromLatin1(objectName));
    return l ? l->text() : QString();
}

void TfrmAvisosInternacao::loadCounters()
{
    const AdmissionAlerts::Counters c = AdmissionAlerts(services().connection).read();
    lblInternamentosDia->setText(QStringLiteral("Internamentos do dia: %1").arg(c.internamentosDia));
    lblPacientesInternados->setText(QStringLiteral("Clientes internados: %1").arg(c.pacientesInternados));
    lblAltasDia->setText(QStringLiteral("Altas do dia: %1").arg(c.altasDia));
    lblObitosDia->setText(QStringLiteral("Óbitos do dia: %1").arg(c.obitosDia));
    lblTotalClientesHospital->setText(
        QStringLiteral("Total de clientes no hospital: %1.").arg(c.totalClientesHospital));
}

void TfrmAvisosInternacao::showTimeConnected()
{
    lblTempoConectado->setText(QStringLiteral("Tempo conectado: %1")
                                   .arg(AdmissionAlerts::connectedTime(m_lastLogon, QDateTime::currentDateTime())));
}

void TfrmAvisosInternacao::showEvent(QShowEvent *event)
{
    TfrmModeloFormInternacao::showEvent(event);
    if (auto *janela = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        // The frameless flag marks a subwindow that was already set up, so later shows neither
        // reset the flags nor install the filters again.
        if (!(janela->windowFlags() & Qt::FramelessWindowHint)) {
            janela->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
            janela->installEventFilter(this);
            if (janela->parentWidget())
                janela->parentWidget()->installEventFilter(this);
        }
    }
    pin();
}

bool TfrmAvisosInternacao::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        pin();
    return TfrmModeloFormInternacao::eventFilter(watched, event);
}

void TfrmAvisosInternacao::pin()
{
    // setGeometry below sends Move and Resize events that reach eventFilter and call pin() again;
    // the flag stops that recursion.
    if (m_pinning)
        return;
    m_pinning = true;
    // The subwindow is moved when there is one, otherwise the panel itself. With no parent area
    // the width is 0 and x is clamped to 0. An area 1000 pixels wide gives x = 1000 - 187 - 10 =
    // 803.
    QWidget *janela = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    const QWidget *area = janela->parentWidget();
    const int largura = area ? area->width() : 0;
    janela->setGeometry(qMax(0, largura - Width - 10), 0, Width, janela->sizeHint().height());
    m_pinning = false;
}

} // namespace corvalis
