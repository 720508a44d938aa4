/*
 * Runs the screen that ends an open interdiction. The user picks a type, then a sector through the
 * lookup or a room (and bed) through the search. Either path asks EndInterdiction to load the open
 * interdiction; when that succeeds, display() stores it in m_aberta, shows its start and notes,
 * and locks the type combo. btnConfirmarClick builds an EndInterdiction::Pedido from m_aberta and
 * the typed end date and hour, then validates, asks, confirms and resets through prepare(). While
 * an interdiction is loaded, the event filter blocks digit and minus keys in the sector code and
 * room fields, so the loaded record cannot be swapped in place.
 */
#include "TfrmInterdicoesFinaliza.h"

#include "InterdictionFields.h"
#include "InterdictionLookups.h"
#include "ScreenFields.h"
#include "db/DatabaseError.h"
#include "db/TFrmConecta.h"
#include "services/DateTimeText.h"
#include "services/OperacaoRecusada.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXLockup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// eventFilter shows this when a key would change the sector or the room after an interdiction is
// loaded.
const QString Bloqueado
    = QStringLiteral("Para efetuar esta alteração, é necessário cancelar o encerramento, verifique!");

} // namespace

TfrmInterdicoesFinaliza::TfrmInterdicoesFinaliza(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
{
    setObjectName(QStringLiteral("frmInterdicoesFinaliza"));
    setWindowTitle(QStringLiteral("Encerramento de interdições"));
    buildScreen();
    prepare();
}

void TfrmInterdicoesFinaliza::buildScreen()
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    m_campos = new InterdictionFields(session(), this);
    m_setor = ScreenFields::lookup(session().conecta().SQLCnPrincipal(), InterdictionLookups::interdictedSector(), this,
                                   "QXLkpSetor");
    m_quartosDoSetor = new QCheckBox(QStringLiteral("Encerrar interdições de quartos pertencentes ao setor."), this);
    m_quartosDoSetor->setObjectName(QStringLiteral("chkQuartosDoSetor"));
    m_leitosDoQuarto = new QCheckBox(QStringLiteral("Encerrar interdições de leitos pertencentes ao quarto."), this);
    m_leitosDoQuarto->setObjectName(QStringLiteral("chkLeitosDoQuarto"));
    m_inicio = ScreenFields::lineEdit(this, "edtDataInicio");
    m_observacoes = ScreenFields::lineEdit(this, "edtObservacoes");
    m_dataFim = ScreenFields::textField(this, "edtDataFim", 10);
    // The masks, with widths 10 and 5, match the dd/MM/yyyy and HH:mm texts that prepare() writes
    // and that UnionDateTime later joins.
    m_dataFim->setInputMask(QStringLiteral("99/99/9999;_"));
    m_horaFim = ScreenFields::textField(this, "edtHoraFim", 5);
    m_horaFim->setInputMask(QStringLiteral("99:99;_"));
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Tipo:"), this), row, 0);
    grid->addWidget(m_campos->type(), row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Setor:"), this), row, 0);
    grid->addWidget(m_setor, row++, 1, 1, 4);
    grid->addWidget(m_quartosDoSetor, row++, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Quarto:"), this), row, 0);
    grid->addWidget(m_campos->room(), row, 1);
    grid->addWidget(m_campos->roomButton(), row, 2);
    grid->addWidget(new QLabel(QStringLiteral("Leito:"), this), row, 3);
    grid->addWidget(m_campos->bed(), row++, 4);
    grid->addWidget(m_leitosDoQuarto, row++, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Tipo do quarto:"), this), row, 0);
    grid->addWidget(m_campos->roomType(), row++, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Setor do Quarto:"), this), row, 0);
    grid->addWidget(m_campos->roomSector(), row++, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Data/Hora da interdição:"), this), row, 0);
    grid->addWidget(m_inicio, row++, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Observações da interdição:"), this), row, 0);
    grid->addWidget(m_observacoes, row++, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Data/Hora de encerramento:"), this), row, 0);
    grid->addWidget(m_dataFim, row, 1);
    grid->addWidget(m_horaFim, row++, 2);
    layout->addLayout(grid);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(m_status);
    layout->addLayout(ScreenFields::buttons(this, m_confirmar, m_cancelar, QStringLiteral("Confirma encerramento"),
                                            QStringLiteral("Cancela encerramento")));

    // The field shows its own not-found and inactive messages; a sector
    // found is loaded.
    m_setor->codeEdit()->installEventFilter(this);
    // Both filters go through eventFilter below, which blocks keys only while m_aberta holds a
    // value.
    m_campos->room()->installEventFilter(this);
    ErrorBoundary::connect(m_setor, &TQXLockup::found, this, [this] { QXLkpSetorFound(); });
    ErrorBoundary::connect(m_campos->type(), &QComboBox::activated, this, [this] { cbxTipoChange(); });
    ErrorBoundary::connect(m_campos->roomButton(), &QToolButton::clicked, this, [this] { btnPesquisaQuartoClick(); });
    ErrorBoundary::connect(m_confirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    ErrorBoundary::connect(m_cancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

void TfrmInterdicoesFinaliza::prepare()
{
    // Clearing m_aberta lifts the key block and makes Confirmar refuse until a new interdiction is
    // loaded.
    m_aberta.reset();
    m_campos->type()->setEnabled(true);
    // Unlike the start screen, index 0 selects a type at once, and the cbxTipoChange call below
    // enables the inputs for it.
    m_campos->type()->setCurrentIndex(0);
    m_campos->clear();
    m_setor->clear();
    m_quartosDoSetor->setChecked(false);
    m_leitosDoQuarto->setChecked(false);
    m_inicio->clear();
    m_observacoes->clear();
    const QDateTime agora = QDateTime::currentDateTime();
    m_dataFim->setText(agora.toString(QStringLiteral("dd/MM/yyyy")));
    m_horaFim->setText(agora.toString(QStringLiteral("HH:mm")));
    // Called directly because QComboBox emits activated only on a user choice, not on
    // setCurrentIndex.
    cbxTipoChange();
    CheckSequence::focus(m_campos->type());
}

void TfrmInterdicoesFinaliza::cbxTipoChange()
{
    const char letra = m_campos->letter();
    m_status->setText(QStringLiteral("Encerrando interdição de %1.").arg(m_campos->type()->currentText()));
    // 'S' enables the sector lookup and its rooms checkbox, 'Q' enables only the beds checkbox,
    // and every letter other than 'S' uses the room search; so 'L' leaves both checkboxes
    // disabled. Nothing is cleared here.
    m_setor->setEnabled(letra == 'S');
    m_quartosDoSetor->setEnabled(letra == 'S');
    m_campos->roomButton()->setEnabled(letra != 'S');
    m_leitosDoQuarto->setEnabled(letra == 'Q');
}

void TfrmInterdicoesFinaliza::display(const EndInterdiction::Aberta &aberta)
{
    m_aberta = aberta;
    // Locking the type keeps the letter in btnConfirmarClick the same as the one the interdiction
    // was loaded under.
    m_campos->type()->setEnabled(false);
    m_inicio->setText(DateTimeText::formatDateTime(aberta.inicio));
    m_observacoes->setText(aberta.observacoes);
}

void TfrmInterdicoesFinaliza::showRefusalAndFocus(const Recusa &recusa)
{
    Dialogs::recusa(recusa, this);
    // Setor sends focus to the sector code, Data to the end date, and any other field to the room
    // search button.
    CheckSequence::focus(recusa.campo == Recusa::Campo::Setor      ? m_setor->codeEdit()
                             : recusa.campo == Recusa::Campo::Data ? m_dataFim
                                                                   : static_cast<QWidget *>(m_campos->roomButton()));
}

void TfrmInterdicoesFinaliza::QXLkpSetorFound()
{
    EndInterdiction::Aberta aberta;
    // aberta is shown only when loadSector returns no refusal; after a refusal, any earlier
    // m_aberta is left as it was.
    if (const auto recusa
        = EndInterdiction(session().conecta().SQLCnPrincipal()).loadSector(m_setor->intCode(), aberta)) {
        showRefusalAndFocus(*recusa);
        return;
    }
    display(aberta);
}

void TfrmInterdicoesFinaliza::btnPesquisaQuartoClick()
{
    // If the end date and hour do not form a valid date-time, for example a half-filled mask, the
    // search uses the current moment instead.
    const QDateTime fim = DateTimeText::UnionDateTime(m_dataFim->text(), m_horaFim->text());
    // loadRoom runs only when search returns true.
    if (m_campos->search(TQuartoLeitoPesquisa::Interditado, fim.isValid() ? fim : QDateTime::currentDateTime(),
                         m_campos->letter() == 'L'))
        loadRoom();
}

void TfrmInterdicoesFinaliza::loadRoom()
{
    m_campos->showRoom();
    EndInterdiction::Aberta aberta;
    const char letra = m_campos->letter();
    if (const auto recusa = EndInterdiction(session().conecta().SQLCnPrincipal())
                                .load(letra, m_campos->roomCode(), m_campos->bedCode(), aberta)) {
        showRefusalAndFocus(*recusa);
        return;
    }
    display(aberta);
}

void TfrmInterdicoesFinaliza::btnConfirmarClick()
{
    ButtonsBusy busy({m_confirmar, m_cancelar});
    // With nothing loaded, the click is refused before EndInterdiction is built; the refusal
    // points at the sector for 'S' and at the room otherwise.
    if (!m_aberta) {
        showRefusalAndFocus(Recusa::warning(QStringLiteral("Escolha a interdição a encerrar, verifique!"),
                                            m_campos->letter() == 'S' ? Recusa::Campo::Setor : Recusa::Campo::Quarto));
        return;
    }
    EndInterdiction::Pedido p;
    p.tipo = m_campos->letter();
    // Same layout as the start screen: valor1 is the sector or room code, and valor2 carries the
    // bed code only for 'L'.
    p.valor1 = p.tipo == 'S' ? m_setor->intCode() : m_campos->roomCode();
    p.valor2 = p.tipo == 'L' ? m_campos->bedCode() : 0;
    // The start comes from the loaded record, not from the m_inicio field.
    p.inicio = m_aberta->inicio;
    p.fim = DateTimeText::UnionDateTime(m_dataFim->text(), m_horaFim->text());
    // Only one checkbox is read: the sector's rooms box for 'S', and the room's beds box for any
    // other letter.
    p.encerrarFilhos = p.tipo == 'S' ? m_quartosDoSetor->isChecked() : m_leitosDoQuarto->isChecked();
    EndInterdiction operacao(session().conecta().SQLCnPrincipal());
    if (const auto recusa = operacao.validate(p)) {
        showRefusalAndFocus(*recusa);
        return;
    }
    if (!Dialogs::question(EndInterdiction::Pergunta, {}, this))
        return;
    try {
        operacao.confirm(p);
    } catch (const OperacaoRecusada &) {
        Dialogs::warning(EndInterdiction::MensagemFalha, {}, this);
        return;
    } catch (const DatabaseError &) {
        Dialogs::warning(EndInterdiction::MensagemFalha, {}, this);
        return;
    }
    // Success is announced before the reset, which drops m_aberta and writes a fresh end time.
    Dialogs::information(EndInterdiction::MensagemSucesso, {}, this);
    prepare();
}

void TfrmInterdicoesFinaliza::btnCancelarClick()
{
    // Declining leaves the loaded interdiction and every field untouched.
    if (Dialogs::question(EndInterdiction::PerguntaCancelar, {}, this))
        prepare();
}

bool TfrmInterdicoesFinaliza::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are checked, and only while an interdiction is loaded. For example, typing
    // '7' in the room field shows Bloqueado and the key is swallowed, while letters pass on to the
    // base filter.
    if (m_aberta && event->type() == QEvent::KeyPress) {
        const QString texto = static_cast<QKeyEvent *>(event)->text();
        if (!texto.isEmpty() && (texto.at(0).isDigit() || texto == u"-")) {
            Dialogs::warning(Bloqueado, {}, this);
            // Returning true consumes the event, so the watched field never receives the key.
            return true;
        }
    }
    return TfrmModeloFormInternacao::eventFilter(watched, event);
}

} // namespace corvalis
