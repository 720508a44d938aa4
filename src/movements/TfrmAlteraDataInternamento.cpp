/*
 * Changes the start date and time of an admission. AdmissionPatientPanel holds the admission code
 * lookup, and both its found and notFound signals run load(). load() fills the read-only insurer,
 * specialty, physician, sector and bed, shows the current start, and prefills the new start with
 * it. It then shows any refusal from CorrectAdmission. Confirm reads the typed moment once, checks
 * CorrectAdmission and then CorrectAdmissionDate, writes the new start and synchronizes the SUS
 * account, then blanks the screen for the next admission.
 */
#include "TfrmAlteraDataInternamento.h"

#include "ScreenFields.h"

#include "AdmissionLookup.h"
#include "AdmissionPatientPanel.h"
#include "CorrectAdmission.h"
#include "CorrectAdmissionDate.h"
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
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// Read-only date fields also refuse focus, so tab passes over them and reaches only the editable
// new date and time.
TQXMaskEdit *campoData(const QString &mascara, QWidget *parent, const char *name, bool readOnly)
{
    auto *edit = new TQXMaskEdit(mascara, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(readOnly);
    if (readOnly)
        edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// A bold, word-wrapped label, drawn in red when vermelho is set; the banner at the top uses it
// without red.
QLabel *warning(const QString &text, QWidget *parent, const char *name, bool vermelho)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    if (vermelho) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(palette);
    }
    return label;
}

} // namespace

TfrmAlteraDataInternamento::TfrmAlteraDataInternamento(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
{
    setObjectName(QStringLiteral("frmAlteraDataInternamento"));
    setWindowTitle(QStringLiteral("Alteração da data do internamento - movimento monitorado"));
    buildScreen();
    using C = Recusa::Campo;
    // Only the admission code and the new date and time can carry a refusal on this screen.
    setFieldMap({{C::Internacao, m_cliente->admission()},
                 {C::Data, QXMaskEdtDT_INTERNAMENTO},
                 {C::Hora, QXMaskEdtHR_INTERNAMENTO}});
    clearScreen();
    CheckSequence::focus(m_cliente->admission());
}

void TfrmAlteraDataInternamento::buildScreen()
{
    Connection &c = session().conecta().SQLCnPrincipal();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(warning(QStringLiteral("Alteração da Data do Internamento - este movimento será monitorado"),
                              this, "lblBanner", false));

    m_cliente = new AdmissionPatientPanel(session(), this);
    layout->addWidget(m_cliente);

    auto *internamento = new QGroupBox(QStringLiteral("Internação"), this);
    internamento->setObjectName(QStringLiteral("gbInternacao"));
    auto *grid = new QGridLayout(internamento);
    // These lookups only display codes set by load() through showCodes. Both the lookup and its
    // code edit refuse focus, so the clerk cannot change them.
    const auto lookup = [&](const LookupDefinition &definition, const char *name) {
        auto *l = new TQXLockup(c, definition, internamento);
        l->setObjectName(QString::fromLatin1(name));
        l->setReadOnly(true);
        l->setFocusPolicy(Qt::NoFocus);
        l->codeEdit()->setFocusPolicy(Qt::NoFocus);
        return l;
    };
    QXLkpCD_CONVENIO = lookup(MovementLookups::insurer(), "QXLkpCD_CONVENIO");
    QXLkpCD_ESPECIALIDADE = lookup(MovementLookups::specialty(), "QXLkpCD_ESPECIALIDADE");
    QXLkpCD_MEDICO = lookup(MovementLookups::physician(), "QXLkpCD_MEDICO");
    QXLkpCD_SETOR = lookup(CadastroDefinicoes::sectorLookup(), "QXLkpCD_SETOR");
    m_leito = new RoomBedFields(session(), this);
    m_leito->setReadOnly(true);
    // edtDataAtual and edtHoraAtual show the current start and are never edited;
    // QXMaskEdtDT_INTERNAMENTO and QXMaskEdtHR_INTERNAMENTO take the new one.
    edtDataAtual = campoData(TQXMaskEdit::MascaraData, internamento, "edtDataAtual", true);
    edtHoraAtual = campoData(TQXMaskEdit::MascaraHora, internamento, "edtHoraAtual", true);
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
    grid->addWidget(new QLabel(QStringLiteral("Data/Hora:"), internamento), row, 0);
    grid->addWidget(edtDataAtual, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Hora:"), internamento), row, 2);
    grid->addWidget(edtHoraAtual, row++, 3);
    grid->setColumnStretch(4, 1);
    layout->addWidget(internamento);

    auto *nova = new QGroupBox(QStringLiteral("Nova data do internamento"), this);
    nova->setObjectName(QStringLiteral("gbNovaData"));
    auto *gn = new QGridLayout(nova);
    QXMaskEdtDT_INTERNAMENTO = campoData(TQXMaskEdit::MascaraData, nova, "QXMaskEdtDT_INTERNAMENTO", false);
    QXMaskEdtHR_INTERNAMENTO = campoData(TQXMaskEdit::MascaraHora, nova, "QXMaskEdtHR_INTERNAMENTO", false);
    gn->addWidget(new QLabel(QStringLiteral("Data/Hora:"), nova), 0, 0);
    gn->addWidget(QXMaskEdtDT_INTERNAMENTO, 0, 1);
    gn->addWidget(QXMaskEdtHR_INTERNAMENTO, 0, 2);
    gn->setColumnStretch(3, 1);
    gn->addWidget(warning(QStringLiteral("A ALTERAÇÃO DA DATA DA INTERNAÇÃO SOMENTE DEVE SER FEITA EM CASOS DE EXTREMA "
                                         "NECESSIDADE, ESTA AÇÃO ESTÁ SENDO MONITORADA!"),
                          nova, "lblAvisoMonitorado", true),
                  1, 0, 1, 4);
    layout->addWidget(nova);
    layout->addStretch();

    layout->addLayout(ScreenFields::buttons(this, btnConfirmar, btnCancelar));

    // notFound also runs load(), so an unknown code blanks the details left from the previous
    // admission.
    ErrorBoundary::connect(m_cliente->admission(), &TQXLockup::found, this, [this] { load(); });
    ErrorBoundary::connect(m_cliente->admission(), &TQXLockup::notFound, this, [this] { load(); });
    ErrorBoundary::connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    ErrorBoundary::connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

// clearScreen also empties the admission code, while clearDetails keeps it.
void TfrmAlteraDataInternamento::clearScreen()
{
    m_cliente->admission()->clear();
    clearDetails();
}

void TfrmAlteraDataInternamento::clearDetails()
{
    m_cliente->clear();
    for (TQXLockup *lookup : {QXLkpCD_CONVENIO, QXLkpCD_ESPECIALIDADE, QXLkpCD_MEDICO, QXLkpCD_SETOR})
        lookup->clear();
    m_leito->clear();
    // Until an admission is loaded, the current-start fields show the present moment; load()
    // replaces it with the admission's start.
    const QDateTime agora = QDateTime::currentDateTime();
    edtDataAtual->setDate(agora.date());
    edtHoraAtual->setTime(agora.time());
    QXMaskEdtDT_INTERNAMENTO->clear();
    QXMaskEdtHR_INTERNAMENTO->clear();
}

void TfrmAlteraDataInternamento::QXDBEdtBtnCD_INTERNAMENTOExit()
{
    // Looking the code up loads the admission (see the field's signals).
    m_cliente->admission()->FindRecord();
}

void TfrmAlteraDataInternamento::load()
{
    // A code of 0 or less returns before clearDetails, so the screen keeps whatever it showed.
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
        // The new start is prefilled with the current one, so the clerk edits only the part that
        // changes.
        for (TQXMaskEdit *dia : {edtDataAtual, QXMaskEdtDT_INTERNAMENTO})
            dia->setDate(inicio.date());
        for (TQXMaskEdit *horario : {edtHoraAtual, QXMaskEdtHR_INTERNAMENTO})
            horario->setTime(inicio.time());
    }
    // The refusal is checked after the details are filled, so a refused admission is still shown
    // while its refusal is reported.
    if (const auto recusa
        = CorrectAdmission(session().conecta().SQLCnPrincipal(), session().GetUserConnected()).load(codigo))
        showRefusal(*recusa);
}

void TfrmAlteraDataInternamento::btnConfirmarClick()
{
    Connection &c = session().conecta().SQLCnPrincipal();
    const int codigo = m_cliente->code();
    // Read once here: the correction takes the moment typed.
    const TypedMoment novo = TypedMoment::read(QXMaskEdtDT_INTERNAMENTO->text(), QXMaskEdtHR_INTERNAMENTO->text());
    CorrectAdmissionDate correcao(c, session().GetUserConnected());
    // The admission is checked again with CorrectAdmission before the date rules, so an admission
    // refused on load is still refused here. A code of 0 or less skips that check and leaves the
    // refusal to validate().
    const auto validate = [&] {
        // A billed admission was refused when it loaded; it stays refused here.
        std::optional<Recusa> recusa
            = codigo > 0 ? CorrectAdmission(c, session().GetUserConnected()).load(codigo) : std::nullopt;
        return recusa ? recusa : correcao.validate(codigo, novo);
    };
    const auto confirm = [&] {
        correcao.confirm(codigo, novo);
        // The SUS account of a discharged admission follows its new start
        // now, or stays owed.
        SusExportOperations(session().conecta()).synchronize(codigo);
        return true;
    };
    // Both buttons stay busy while the check and the write run.
    if (!confirmStep({btnConfirmar, btnCancelar}, validate, confirm))
        return;
    // Done without a message: the blank screen waits for the next one.
    clearScreen();
    CheckSequence::focus(m_cliente->admission());
}

void TfrmAlteraDataInternamento::btnCancelarClick()
{
    // Only the question keeps Cancel busy; the screen is cleared after the button is released.
    bool sim = false;
    {
        ButtonsBusy busy({btnCancelar});
        sim = Dialogs::question(CorrectAdmission::PerguntaCancelar, {}, this);
    }
    if (sim) {
        clearScreen();
        CheckSequence::focus(m_cliente->admission());
    }
}

} // namespace corvalis
