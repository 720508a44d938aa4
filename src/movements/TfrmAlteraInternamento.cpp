/*
 * Loads an admission by its code, shows the insurer, specialty, physician, sector, room, bed and
 * start moment of its current configuration, and lets these be corrected in place through
 * CorrectAdmission. The admission field's found and notFound signals both run load. load clears
 * the details, refills them when the admission exists, and shows any refusal CorrectAdmission
 * gives for that code. Confirming reads every field once into a PedidoCorrecao and passes
 * validation and confirmation lambdas to the base class's confirmStep. After a confirmed
 * correction it asks SusExportOperations to synchronize the admission, then clears the screen.
 */
#include "TfrmAlteraInternamento.h"

#include "ScreenFields.h"

#include "AdmissionLookup.h"
#include "AdmissionPatientPanel.h"
#include "CorrectAdmission.h"
#include "MovementLookups.h"
#include "RoomBedFields.h"
#include "SusExportOperations.h"
#include "db/TFrmConecta.h"
#include "definitions/CadastroDefinicoes.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// Builds a read-only mask edit that cannot take focus, so the date and hour shown on this screen
// are only the values that clearDetails and load put there.
TQXMaskEdit *mostrador(const QString &mascara, QWidget *parent, const char *name)
{
    auto *edit = new TQXMaskEdit(mascara, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

} // namespace

TfrmAlteraInternamento::TfrmAlteraInternamento(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
{
    setObjectName(QStringLiteral("frmAlteraInternamento"));
    setWindowTitle(
        QStringLiteral("Altera Internamento - Altera dados da última movimentação, NÃO GERA HISTÓRICO DA INTERNAÇÃO"));
    buildScreen();
    using C = Recusa::Campo;
    // Ties each refusal's field to the widget it points at. The room and bed widgets are added on
    // the next line from RoomBedFields' own map, so both maps must be in place before any refusal
    // can be shown.
    setFieldMap({{C::Internacao, m_cliente->admission()},
                 {C::Convenio, QXLkpCD_CONVENIO},
                 {C::Especialidade, QXLkpCD_ESPECIALIDADE},
                 {C::Medico, QXLkpCD_MEDICO},
                 {C::Setor, QXLkpCD_SETOR},
                 {C::Hora, QXMaskEdtHR_INTERNAMENTO}});
    mapFields(m_leito->fieldMap());
    // Starts blank: no admission code, empty lookups and the current date and time in the moment
    // fields.
    clearScreen();
    CheckSequence::focus(m_cliente->admission());
}

void TfrmAlteraInternamento::buildScreen()
{
    Connection &c = session().conecta().SQLCnPrincipal();
    auto *layout = new QVBoxLayout(this);
    auto *banner
        = new QLabel(QStringLiteral("Alteração do Internamento deve ser utilizada para corrigir dados da última "
                                    "movimentação do cliente - Não Gera o Histórico da Internação"),
                     this);
    banner->setObjectName(QStringLiteral("lblBanner"));
    banner->setWordWrap(true);
    QFont bold = banner->font();
    bold.setBold(true);
    banner->setFont(bold);
    layout->addWidget(banner);

    m_cliente = new AdmissionPatientPanel(session(), this);
    layout->addWidget(m_cliente);

    auto *internamento = new QGroupBox(QStringLiteral("Internação"), this);
    internamento->setObjectName(QStringLiteral("gbInternacao"));
    auto *grid = new QGridLayout(internamento);
    const auto lookup = [&](const LookupDefinition &definition, const char *name) {
        auto *l = new TQXLockup(c, definition, internamento);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    LookupDefinition convenio = MovementLookups::insurer();
    convenio.search.startOpen = false; // the insurer list waits for a name here
    QXLkpCD_CONVENIO = lookup(convenio, "QXLkpCD_CONVENIO");
    QXLkpCD_ESPECIALIDADE = lookup(MovementLookups::specialty(), "QXLkpCD_ESPECIALIDADE");
    QXLkpCD_MEDICO = lookup(MovementLookups::physician(), "QXLkpCD_MEDICO");
    QXLkpCD_SETOR = lookup(CadastroDefinicoes::sectorLookup(), "QXLkpCD_SETOR");
    // Parented to the form here, but placed inside the group box's grid below. The sector lookup
    // is handed to it before anything is displayed.
    m_leito = new RoomBedFields(session(), this);
    m_leito->fillSector(QXLkpCD_SETOR);
    QXMaskEdtDT_INTERNAMENTO = mostrador(TQXMaskEdit::MascaraData, internamento, "QXMaskEdtDT_INTERNAMENTO");
    QXMaskEdtHR_INTERNAMENTO = mostrador(TQXMaskEdit::MascaraHora, internamento, "QXMaskEdtHR_INTERNAMENTO");
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Convênio:"), internamento), row, 0);
    grid->addWidget(QXLkpCD_CONVENIO, row++, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Especialidade:"), internamento), row, 0);
    grid->addWidget(QXLkpCD_ESPECIALIDADE, row++, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Médico:"), internamento), row, 0);
    grid->addWidget(QXLkpCD_MEDICO, row++, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Setor:"), internamento), row, 0);
    grid->addWidget(QXLkpCD_SETOR, row++, 1, 1, 4);
    grid->addWidget(m_leito, row++, 0, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Data:"), internamento), row, 0);
    grid->addWidget(QXMaskEdtDT_INTERNAMENTO, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Hora:"), internamento), row, 2);
    grid->addWidget(QXMaskEdtHR_INTERNAMENTO, row++, 3);
    grid->setColumnStretch(4, 1);
    layout->addWidget(internamento);
    layout->addStretch();

    layout->addLayout(ScreenFields::buttons(this, btnConfirmar, btnCancelar));

    // found and notFound both reach load, so a code that names no admission still resets the
    // details instead of leaving the previous admission's values on screen.
    ErrorBoundary::connect(m_cliente->admission(), &TQXLockup::found, this, [this] { load(); });
    ErrorBoundary::connect(m_cliente->admission(), &TQXLockup::notFound, this, [this] { load(); });
    ErrorBoundary::connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    ErrorBoundary::connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

void TfrmAlteraInternamento::clearScreen()
{
    m_cliente->admission()->clear();
    clearDetails();
}

void TfrmAlteraInternamento::clearDetails()
{
    m_cliente->clear();
    for (TQXLockup *lookup : {QXLkpCD_CONVENIO, QXLkpCD_ESPECIALIDADE, QXLkpCD_MEDICO, QXLkpCD_SETOR})
        lookup->clear();
    m_leito->clear();
    // The moment fields fall back to now. load overwrites them with DT_INTERNACAO only when the
    // admission is found.
    const QDateTime agora = QDateTime::currentDateTime();
    QXMaskEdtDT_INTERNAMENTO->setDate(agora.date());
    QXMaskEdtHR_INTERNAMENTO->setTime(agora.time());
}

void TfrmAlteraInternamento::QXDBEdtBtnCD_INTERNAMENTOExit()
{
    // Looking the code up loads the admission (see the field's signals).
    m_cliente->admission()->FindRecord();
}

void TfrmAlteraInternamento::load()
{
    // A zero or negative code returns before clearing anything, so emptying the field leaves the
    // last details on screen.
    const int codigo = m_cliente->code();
    if (codigo <= 0)
        return;
    // A code that names nothing stays in the field over a blank admission.
    clearDetails();
    if (m_cliente->admission()->isFound()) {
        m_cliente->display();
        m_cliente->showCodes({{QXLkpCD_CONVENIO, "CD_CONVENIO"},
                              {QXLkpCD_ESPECIALIDADE, "CD_ESPECIALIDADE"},
                              {QXLkpCD_MEDICO, "CD_MEDICO"},
                              {QXLkpCD_SETOR, "CD_SETOR"}});
        m_leito->display(*m_cliente);
        const QDateTime inicio = m_cliente->detail(QStringLiteral("DT_INTERNACAO")).toDateTime();
        QXMaskEdtDT_INTERNAMENTO->setDate(inicio.date());
        QXMaskEdtHR_INTERNAMENTO->setTime(inicio.time());
    }
    // The refusal check runs whether or not the admission was found, so an unknown code and a
    // refused one both show a refusal right at load.
    if (const auto recusa
        = CorrectAdmission(session().conecta().SQLCnPrincipal(), session().GetUserConnected()).load(codigo))
        showRefusal(*recusa);
}

PedidoCorrecao TfrmAlteraInternamento::request() const
{
    PedidoCorrecao p;
    p.internacao = m_cliente->code();
    p.convenio = QXLkpCD_CONVENIO->intCode();
    p.especialidade = QXLkpCD_ESPECIALIDADE->intCode();
    p.medico = QXLkpCD_MEDICO->intCode();
    p.setor = QXLkpCD_SETOR->intCode();
    p.quarto = m_leito->room();
    p.leito = m_leito->bed();
    // Read once here: the operation takes the moment typed.
    p.momento = TypedMoment::read(QXMaskEdtDT_INTERNAMENTO->text(), QXMaskEdtHR_INTERNAMENTO->text());
    return p;
}

void TfrmAlteraInternamento::btnConfirmarClick()
{
    CorrectAdmission correcao(session().conecta().SQLCnPrincipal(), session().GetUserConnected());
    const PedidoCorrecao p = request();
    // With a positive code the load refusal is checked first and validate(p) runs only when there
    // is none. With code 0 load is skipped and validate(p) alone decides.
    const auto validate = [&] {
        // A billed admission was refused when it loaded; it stays refused here.
        std::optional<Recusa> recusa = p.internacao > 0 ? correcao.load(p.internacao) : std::nullopt;
        return recusa ? recusa : correcao.validate(p);
    };
    const auto confirm = [&] {
        // Unregistered codes in any lookup stop the step with false before confirm, so nothing is
        // written and no SUS synchronization runs.
        if (!ScreenFields::registeredCodes({QXLkpCD_CONVENIO, QXLkpCD_ESPECIALIDADE, QXLkpCD_MEDICO, QXLkpCD_SETOR},
                                           this))
            return false;
        correcao.confirm(p);
        // A discharged SUS admission's account follows the correction now;
        // when the SUS database does not take it, it stays owed (export
        // screen, start-up).
        SusExportOperations(session().conecta()).synchronize(p.internacao);
        return true;
    };
    // On refusal or an unregistered code the fields keep what was typed, so the user can correct
    // them and confirm again.
    if (!confirmStep({btnConfirmar, btnCancelar}, validate, confirm))
        return;
    Dialogs::information(CorrectAdmission::MensagemSucesso, {}, this);
    clearScreen();
    CheckSequence::focus(m_cliente->admission());
}

void TfrmAlteraInternamento::btnCancelarClick()
{
    bool sim = false;
    {
        // Only the cancel button is held busy, and only while the question is open. The scope ends
        // before clearScreen runs.
        ButtonsBusy busy({btnCancelar});
        sim = Dialogs::question(CorrectAdmission::PerguntaCancelar, {}, this);
    }
    if (sim) {
        clearScreen();
        CheckSequence::focus(m_cliente->admission());
    }
}

} // namespace corvalis
