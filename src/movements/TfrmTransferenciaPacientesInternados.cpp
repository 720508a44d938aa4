/*
 * Records changes to an open admission's insurer, specialty, physician, sector, room and bed.
 * Choosing an admission in the patient panel makes its lookup emit found or notFound, and both
 * signals run load. load asks TransferPatient whether the admission may be transferred; if it may,
 * load shows the patient and copies the current codes into the lookups and the room and bed
 * fields. btnConfirmarClick builds a PedidoTransferencia from what is on screen, validates it
 * against the current time, checks that the codes are registered, confirms it and clears the
 * screen. A fresh TransferPatient is built for each load and each confirmation.
 */
#include "TfrmTransferenciaPacientesInternados.h"

#include "ScreenFields.h"

#include "AdmissionLookup.h"
#include "AdmissionPatientPanel.h"
#include "MovementLookups.h"
#include "RoomBedFields.h"
#include "TransferPatient.h"
#include "db/TFrmConecta.h"
#include "definitions/CadastroDefinicoes.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXLockup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

TfrmTransferenciaPacientesInternados::TfrmTransferenciaPacientesInternados(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
{
    setObjectName(QStringLiteral("frmTransferenciaPacientesInternados"));
    setWindowTitle(QStringLiteral("Transferêrencias de clientes - Geração do histórico da internação"));
    buildScreen();
    using C = Recusa::Campo;
    // The admission field lives inside the patient panel. mapFields below adds the room and bed
    // fields' own part of the map.
    setFieldMap({{C::Internacao, m_cliente->admission()},
                 {C::Convenio, QXLkpCD_CONVENIO},
                 {C::Especialidade, QXLkpCD_ESPECIALIDADE},
                 {C::Medico, QXLkpCD_MEDICO},
                 {C::Setor, QXLkpCD_SETOR}});
    mapFields(m_leito->fieldMap());
    clearScreen();
    CheckSequence::focus(m_cliente->admission());
}

void TfrmTransferenciaPacientesInternados::buildScreen()
{
    // The four lookups share the main connection.
    Connection &c = session().conecta().SQLCnPrincipal();
    auto *layout = new QVBoxLayout(this);
    auto *banner
        = new QLabel(QStringLiteral("A transferência deve ser utilizada para registrar as movimentações feitas "
                                    "pelo cliente no hospital - Gera o Histórico da Internação"),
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
    // Each lookup is parented to the admission group box and named as given.
    const auto lookup = [&](const LookupDefinition &definition, const char *name) {
        auto *l = new TQXLockup(c, definition, internamento);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    QXLkpCD_CONVENIO = lookup(MovementLookups::insurer(), "QXLkpCD_CONVENIO");
    QXLkpCD_ESPECIALIDADE = lookup(MovementLookups::specialty(), "QXLkpCD_ESPECIALIDADE");
    QXLkpCD_MEDICO = lookup(MovementLookups::physician(), "QXLkpCD_MEDICO");
    QXLkpCD_SETOR = lookup(CadastroDefinicoes::sectorLookup(), "QXLkpCD_SETOR");
    m_leito = new RoomBedFields(session(), this);
    // The room and bed fields get the sector lookup here, so this call must come after that lookup
    // is created.
    m_leito->fillSector(QXLkpCD_SETOR);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Convênio:"), internamento), row, 0);
    grid->addWidget(QXLkpCD_CONVENIO, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Especialidade:"), internamento), row, 0);
    grid->addWidget(QXLkpCD_ESPECIALIDADE, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Médico:"), internamento), row, 0);
    grid->addWidget(QXLkpCD_MEDICO, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Setor:"), internamento), row, 0);
    grid->addWidget(QXLkpCD_SETOR, row++, 1);
    grid->addWidget(m_leito, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(internamento);
    layout->addStretch();

    layout->addLayout(ScreenFields::buttons(this, btnConfirmar, btnCancelar));

    AdmissionLookup *internacao = m_cliente->admission();
    // Both signals run load. load decides from the code alone, so a code that names nothing still
    // clears the previous admission.
    ErrorBoundary::connect(internacao, &TQXLockup::found, this, [this] { load(); });
    ErrorBoundary::connect(internacao, &TQXLockup::notFound, this, [this] { load(); });
    ErrorBoundary::connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    ErrorBoundary::connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

void TfrmTransferenciaPacientesInternados::clearScreen()
{
    // Unlike load, this also clears the admission code itself.
    m_cliente->admission()->clear();
    m_cliente->clear();
    for (TQXLockup *lookup : {QXLkpCD_CONVENIO, QXLkpCD_ESPECIALIDADE, QXLkpCD_MEDICO, QXLkpCD_SETOR})
        lookup->clear();
    m_leito->clear();
}

void TfrmTransferenciaPacientesInternados::QXDBEdtBtnCD_INTERNAMENTOExit()
{
    // Looking the code up loads the admission (see the field's signals).
    m_cliente->admission()->FindRecord();
}

void TfrmTransferenciaPacientesInternados::load()
{
    const int codigo = m_cliente->code();
    // With no code, load returns and leaves whatever is shown untouched.
    if (codigo < 1)
        return;
    // A code that names nothing stays in the field over a blank admission.
    m_cliente->clear();
    for (TQXLockup *lookup : {QXLkpCD_CONVENIO, QXLkpCD_ESPECIALIDADE, QXLkpCD_MEDICO, QXLkpCD_SETOR})
        lookup->clear();
    m_leito->clear();
    // load returns a refusal, or nothing when the admission may be transferred. On a refusal the
    // fields stay blank.
    if (const auto recusa
        = TransferPatient(session().conecta().SQLCnPrincipal(), session().GetUserConnected()).load(codigo)) {
        showRefusal(*recusa);
        return;
    }
    m_cliente->display();
    // Each lookup gets the value of the named column from the loaded admission.
    m_cliente->showCodes({{QXLkpCD_CONVENIO, "CD_CONVENIO"},
                          {QXLkpCD_ESPECIALIDADE, "CD_ESPECIALIDADE"},
                          {QXLkpCD_MEDICO, "CD_MEDICO"},
                          {QXLkpCD_SETOR, "CD_SETOR"}});
    m_leito->display(*m_cliente);
}

// Reads every value from the screen as it stands, whether changed or not.
PedidoTransferencia TfrmTransferenciaPacientesInternados::request() const
{
    PedidoTransferencia p;
    p.internacao = m_cliente->code();
    p.convenio = QXLkpCD_CONVENIO->intCode();
    p.especialidade = QXLkpCD_ESPECIALIDADE->intCode();
    p.medico = QXLkpCD_MEDICO->intCode();
    p.setor = QXLkpCD_SETOR->intCode();
    p.quarto = m_leito->room();
    p.leito = m_leito->bed();
    return p;
}

void TfrmTransferenciaPacientesInternados::btnConfirmarClick()
{
    TransferPatient transferencia(session().conecta().SQLCnPrincipal(), session().GetUserConnected());
    const PedidoTransferencia p = request();
    const auto confirm = [&] {
        // Codes that are not registered stop the confirmation, and nothing is written.
        if (!ScreenFields::registeredCodes({QXLkpCD_CONVENIO, QXLkpCD_ESPECIALIDADE, QXLkpCD_MEDICO, QXLkpCD_SETOR},
                                           this))
            return false;
        // Checked again, and dated, at the moment it is written.
        transferencia.confirm(p);
        return true;
    };
    if (!confirmStep(
            {btnConfirmar, btnCancelar}, [&] { return transferencia.validate(p, QDateTime::currentDateTime()); },
            confirm))
        return;
    Dialogs::information(TransferPatient::MensagemSucesso, {}, this);
    // Clears the screen and returns focus to the admission code, ready for the next transfer.
    clearScreen();
    CheckSequence::focus(m_cliente->admission());
}

void TfrmTransferenciaPacientesInternados::btnCancelarClick()
{
    bool sim = false;
    {
        ButtonsBusy busy({btnCancelar});
        // The busy state covers only the question. The screen is cleared after it is released.
        sim = Dialogs::question(TransferPatient::PerguntaCancelar, {}, this);
    }
    if (sim) {
        clearScreen();
        CheckSequence::focus(m_cliente->admission());
    }
}

} // namespace corvalis
