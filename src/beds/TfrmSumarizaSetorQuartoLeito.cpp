/*
 * Runs the screen that rebuilds a day-by-day summary of beds for a date range through
 * BedDaySummary. btnSumarizarClick validates the range, marks the run as active, and passes
 * rebuild a callback that updates the year, month and day labels and the progress bar, processes
 * pending events and tells rebuild whether to go on. Because events run during the rebuild, the
 * Cancelar click can set m_cancelRequested, and FormCloseQuery refuses to close while m_running is
 * set. A scope guard clears the running state when the click handler leaves.
 */
#include "TfrmSumarizaSetorQuartoLeito.h"

#include "BedDaySummary.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "services/BaseServices.h"
#include "services/OperacaoRecusada.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

TfrmSumarizaSetorQuartoLeito::TfrmSumarizaSetorQuartoLeito(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
{
    setObjectName(QStringLiteral("frmSumarizaSetorQuartoLeito"));
    setWindowTitle(QStringLiteral("Sumariza setor, quarto e leito"));
    auto *layout = new QVBoxLayout(this);

    auto *periodo = new QGridLayout;
    edtDataInicial = new TQXMaskEdit(TQXMaskEdit::MascaraData, this);
    edtDataInicial->setObjectName(QStringLiteral("edtDataInicial"));
    edtDataFinal = new TQXMaskEdit(TQXMaskEdit::MascaraData, this);
    edtDataFinal->setObjectName(QStringLiteral("edtDataFinal"));
    const QDate hoje = QDate::currentDate();
    // The range defaults to 1 January of the current year through today.
    edtDataInicial->setDate(QDate(hoje.year(), 1, 1));
    edtDataFinal->setDate(hoje);
    periodo->addWidget(new QLabel(QStringLiteral("Data inicial:"), this), 0, 0);
    periodo->addWidget(edtDataInicial, 0, 1);
    periodo->addWidget(new QLabel(QStringLiteral("Data final:"), this), 0, 2);
    periodo->addWidget(edtDataFinal, 0, 3);
    periodo->setColumnStretch(4, 1);
    layout->addLayout(periodo);

    auto *botoes = new QHBoxLayout;
    btnSumarizar = new QPushButton(QStringLiteral("Sumarizar movimento"), this);
    btnSumarizar->setObjectName(QStringLiteral("btnSumarizar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Cancel is live only during a rebuild; the Restore guard turns it off again afterwards.
    btnCancelar->setEnabled(false);
    for (QPushButton *b : {btnSumarizar, btnCancelar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch(1);
    layout->addLayout(botoes);

    pbProgresso = new QProgressBar(this);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setValue(0);
    layout->addWidget(pbProgresso);

    auto *status = new QHBoxLayout;
    const auto label = [&](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        status->addWidget(l);
        return l;
    };
    lblAno = label("lblAno", QStringLiteral(" Ano: 0000"));
    lblMes = label("lblMes", QStringLiteral(" Mês: 00"));
    lblDia = label("lblDia", QStringLiteral(" Dia: 00"));
    lblQuarto = label("lblQuarto", QStringLiteral(" Quarto: 0"));
    lblLeito = label("lblLeito", QStringLiteral(" Leito: 0"));
    lblOperacao = label("lblOperacao", QStringLiteral("Operação: Parado!"));
    status->addStretch(1);
    layout->addLayout(status);
    layout->addStretch(1);

    ErrorBoundary::connect(btnSumarizar, &QPushButton::clicked, this, &TfrmSumarizaSetorQuartoLeito::btnSumarizarClick);
    ErrorBoundary::connect(btnCancelar, &QPushButton::clicked, this, &TfrmSumarizaSetorQuartoLeito::btnCancelarClick);
    resize(620, 200);
    CheckSequence::focus(edtDataInicial);
}

QString TfrmSumarizaSetorQuartoLeito::labelText(const char *label) const
{
    // Finds a label by object name; an unknown name gives an empty string rather than a failure.
    const auto *l = findChild<QLabel *>(QString::fromLatin1(label));
    return l ? l->text() : QString();
}

void TfrmSumarizaSetorQuartoLeito::setLabel(QLabel *label, const QString &text)
{
    label->setText(text);
}

bool TfrmSumarizaSetorQuartoLeito::FormCloseQuery()
{
    // The rebuild gives the window its turns; it must not lose its screen.
    return !m_running && TfrmModeloFormInternacao::FormCloseQuery();
}

void TfrmSumarizaSetorQuartoLeito::btnCancelarClick()
{
    // Only sets the flag; the progress callback reads it on its next call and asks rebuild to
    // stop.
    m_cancelRequested = true;
}

void TfrmSumarizaSetorQuartoLeito::btnSumarizarClick()
{
    // Guards against re-entry, since processEvents inside the callback can deliver another click
    // on this button.
    if (m_running)
        return;
    const QDate inicio = edtDataInicial->date();
    const QDate fim = edtDataFinal->date();
    if (const auto recusa = BedDaySummary::validate(inicio, fim)) {
        Dialogs::recusa(*recusa, this);
        CheckSequence::focus(recusa->campo == Recusa::Campo::DataInicial ? edtDataInicial : edtDataFinal);
        return;
    }
    ButtonsBusy ocupado({btnSumarizar});
    m_running = true;
    m_cancelRequested = false;
    btnCancelar->setEnabled(true);
    // Restore's destructor runs on the normal return, on the refusal return and on the rethrow,
    // resetting m_running and disabling Cancel each time.
    struct Restore
    {
        TfrmSumarizaSetorQuartoLeito *tela;
        ~Restore()
        {
            tela->m_running = false;
            tela->btnCancelar->setEnabled(false);
        }
    } restore {this};

    setLabel(lblOperacao, QStringLiteral("Operação: Inserindo registros..."));
    // One step per day with both ends included: 1 January to 3 January gives daysTo 2, so the
    // range is 0 to 3.
    pbProgresso->setRange(0, static_cast<int>(inicio.daysTo(fim)) + 1);
    pbProgresso->setValue(0);
    const auto progresso = [this](const BedDaySummary::Progress &p) {
        setLabel(lblAno, QStringLiteral(" Ano: %1").arg(p.day.year()));
        setLabel(lblMes, QStringLiteral(" Mês: %1").arg(p.day.month()));
        setLabel(lblDia, QStringLiteral(" Dia: %1").arg(p.day.day()));
        pbProgresso->setValue(p.daysDone);
        // Lets the Cancel click and repaints through while rebuild runs on this thread; returning
        // false asks rebuild to stop.
        QApplication::processEvents();
        return !m_cancelRequested;
    };
    BedDaySummary::Result resultado;
    try {
        resultado = BedDaySummary(services().connection).rebuild(inicio, fim, progresso);
    } catch (const OperacaoRecusada &recusada) {
        // A refusal puts the status back to stopped and shows the reason; no rethrow is needed.
        setLabel(lblOperacao, QStringLiteral("Operação: Parado!"));
        Dialogs::recusa(recusada.recusa(), this);
        return;
    } catch (const std::exception &) {
        // Reported by the error boundary; the previous table is still there.
        setLabel(lblOperacao, QStringLiteral("Operação: Falhou! A tabela anterior foi mantida."));
        // Restore still clears the running state as the exception leaves this method.
        throw;
    }
    // Empty and Cancelled both report that the previous table was kept; only Done reports a
    // finished run.
    switch (resultado.outcome) {
    case BedDaySummary::Outcome::Done:
        setLabel(lblOperacao, QStringLiteral("Operação: Concluído!"));
        break;
    case BedDaySummary::Outcome::Empty:
        setLabel(lblOperacao, QStringLiteral("Operação: Nenhum leito no período! A tabela anterior foi mantida."));
        break;
    case BedDaySummary::Outcome::Cancelled:
        setLabel(lblOperacao, QStringLiteral("Operação: Cancelado! A tabela anterior foi mantida."));
        break;
    }
}

} // namespace corvalis
