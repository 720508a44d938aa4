/*
 * Runs the screen that starts an interdiction of a bed, a room or a sector. The constructor builds
 * and wires the widgets and then calls prepare(), which stamps a start time cut to the minute and
 * clears every field. The type combo decides which input is live: the sector lookup for 'S', the
 * room search for any other letter. request() gathers the fields into a StartInterdiction::Pedido,
 * and btnGravarClick validates it, may ask a question, confirms it and prepares a new blank; each
 * refusal sends focus to the field it names through focusFor().
 */
#include "TfrmInterdicoes.h"

#include "InterdictionFields.h"
#include "InterdictionLookups.h"
#include "ScreenFields.h"
#include "db/TFrmConecta.h"
#include "services/OperacaoRecusada.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXLockup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvalis {

TfrmInterdicoes::TfrmInterdicoes(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
{
    setObjectName(QStringLiteral("frmInterdicoes"));
    setWindowTitle(QStringLiteral("Inicia Interdições"));
    buildScreen();
    // buildScreen must run first because prepare() writes into the widgets it creates.
    prepare();
}

void TfrmInterdicoes::buildScreen()
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    m_campos = new InterdictionFields(session(), this);
    m_setor
        = ScreenFields::lookup(session().conecta().SQLCnPrincipal(), InterdictionLookups::sector(), this, "QXLkpSetor");
    m_data = ScreenFields::lineEdit(this, "edtDataInterdicao");
    m_hora = ScreenFields::lineEdit(this, "edtHoraInterdicao");
    m_observacoes = new QPlainTextEdit(this);
    m_observacoes->setObjectName(QStringLiteral("memObservacoes"));
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Tipo de interdição:"), this), row, 0);
    grid->addWidget(m_campos->type(), row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Setor:"), this), row, 0);
    grid->addWidget(m_setor, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Quarto:"), this), row, 0);
    grid->addWidget(m_campos->room(), row, 1);
    grid->addWidget(m_campos->roomButton(), row, 2);
    grid->addWidget(new QLabel(QStringLiteral("Leito:"), this), row, 3);
    grid->addWidget(m_campos->bed(), row++, 4);
    grid->addWidget(new QLabel(QStringLiteral("Tipo do quarto:"), this), row, 0);
    grid->addWidget(m_campos->roomType(), row++, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Setor do quarto:"), this), row, 0);
    grid->addWidget(m_campos->roomSector(), row++, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Data e hora da interdição:"), this), row, 0);
    grid->addWidget(m_data, row, 1);
    grid->addWidget(m_hora, row++, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Observações:"), this), row, 0, Qt::AlignTop);
    grid->addWidget(m_observacoes, row++, 1, 1, 4);
    layout->addLayout(grid);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(m_status);
    layout->addLayout(
        ScreenFields::buttons(this, m_gravar, m_cancelar, QStringLiteral("Gravar"), QStringLiteral("Cancelar")));

    ErrorBoundary::connect(m_campos->type(), &QComboBox::activated, this, [this] { cbxTipoChange(); });
    ErrorBoundary::connect(m_campos->roomButton(), &QToolButton::clicked, this, [this] { btnPesquisaQuartoClick(); });
    ErrorBoundary::connect(m_gravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    ErrorBoundary::connect(m_cancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

void TfrmInterdicoes::prepare()
{
    const QDateTime agora = QDateTime::currentDateTime();
    // Drops seconds and milliseconds, so 14:37:52.310 becomes 14:37:00; the shown date and hour,
    // the room search and the request all read this one value.
    m_inicio = QDateTime(agora.date(), QTime(agora.time().hour(), agora.time().minute()));
    m_data->setText(m_inicio.toString(QStringLiteral("dd/MM/yyyy")));
    m_hora->setText(m_inicio.toString(QStringLiteral("HH:mm")));
    // Index -1 leaves the combo with no type selected.
    m_campos->type()->setCurrentIndex(-1);
    m_campos->clear();
    m_setor->clear();
    m_observacoes->clear();
    m_status->setText(QStringLiteral("Interdição de LEITOS."));
    // Both the sector lookup and the room search stay disabled until cbxTipoChange reacts to a
    // chosen type.
    for (QWidget *w : {static_cast<QWidget *>(m_setor), static_cast<QWidget *>(m_campos->roomButton())})
        w->setEnabled(false);
    CheckSequence::focus(m_campos->type());
}

void TfrmInterdicoes::cbxTipoChange()
{
    const char letra = m_campos->letter();
    // With no type (letter 0), focus goes back to the combo and nothing else changes.
    if (letra == 0) {
        m_campos->type()->setFocus();
        return;
    }
    m_status->setText(QStringLiteral("Interdição de %1.").arg(m_campos->type()->currentText()));
    // Changing type drops the room, bed or sector picked for the previous type, so a request never
    // mixes them.
    m_campos->clear();
    m_setor->clear();
    m_setor->setEnabled(letra == 'S');
    // 'S' enables only the sector lookup; every other letter enables only the room search.
    m_campos->roomButton()->setEnabled(letra != 'S');
}

void TfrmInterdicoes::btnPesquisaQuartoClick()
{
    // The search uses the prepared start time, not the current time; its last argument is true
    // only for type 'L'.
    m_campos->search(TQuartoLeitoPesquisa::Disponivel, m_inicio, m_campos->letter() == 'L');
}

StartInterdiction::Pedido TfrmInterdicoes::request() const
{
    StartInterdiction::Pedido p;
    p.tipo = m_campos->letter();
    // valor1 holds the sector code for 'S' and the room code otherwise; valor2 holds the bed code
    // only for 'L'. For example, type 'Q' with room 12 gives valor1 12 and valor2 0.
    p.valor1 = p.tipo == 'S' ? m_setor->intCode() : m_campos->roomCode();
    p.valor2 = p.tipo == 'L' ? m_campos->bedCode() : 0;
    p.observacoes = m_observacoes->toPlainText();
    p.inicio = m_inicio;
    return p;
}

QWidget *TfrmInterdicoes::focusFor(Recusa::Campo campo) const
{
    // Both Quarto and Leito send focus to the room search button; any other field goes to the type
    // combo.
    switch (campo) {
    case Recusa::Campo::Setor:
        return m_setor->codeEdit();
    case Recusa::Campo::Quarto:
        return m_campos->roomButton();
    case Recusa::Campo::Leito:
        return m_campos->roomButton();
    default:
        return m_campos->type();
    }
}

void TfrmInterdicoes::btnGravarClick()
{
    ButtonsBusy busy({m_gravar});
    StartInterdiction operacao(session().conecta().SQLCnPrincipal(), session().GetUserConnected());
    const StartInterdiction::Pedido p = request();
    // Validation runs before any question, so an invalid request is refused without asking the
    // user anything.
    if (const auto recusa = operacao.validate(p)) {
        Dialogs::recusa(*recusa, this);
        CheckSequence::focus(focusFor(recusa->campo));
        return;
    }
    const QString pergunta = StartInterdiction::question(p.tipo);
    // An empty question means this type needs no confirmation; declining sends focus to the type
    // combo and keeps the fields as filled.
    if (!pergunta.isEmpty() && !Dialogs::question(pergunta, {}, this)) {
        CheckSequence::focus(m_campos->type());
        return;
    }
    try {
        operacao.confirm(p);
    } catch (const OperacaoRecusada &recusada) {
        Dialogs::recusa(recusada.recusa(), this);
        CheckSequence::focus(focusFor(recusada.recusa().campo));
        return;
    }
    // Only a successful save resets the blank, and the reset also takes a fresh start time.
    prepare();
}

void TfrmInterdicoes::btnCancelarClick()
{
    // Declining keeps everything as filled; accepting resets the blank the same way a save does.
    if (!Dialogs::question(StartInterdiction::PerguntaCancelar, {}, this)) {
        m_cancelar->setFocus();
        return;
    }
    prepare();
}

} // namespace corvalis
