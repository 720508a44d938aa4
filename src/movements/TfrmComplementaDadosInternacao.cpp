/*
 * Completes an admission's complementary data: the main, secondary and two death CIDs, regime,
 * character, accident and woman-death indicators, procedure, death document and insurer card.
 * Loading a code fills the header fields from the admission lookup's result columns and the
 * editable fields from the record ComplementaryData loads. It also enables the death, woman-death
 * and card fields by the loaded admission's flags. m_admission is the state shared by the
 * handlers: the CID, procedure and card exits do nothing while it is not found. Each CID exit asks
 * ComplementaryData for a refusal and then redefines every lookup's search from the patient's sex
 * and the CIDs chosen. The procedure and card exits only check for a refusal, and confirming
 * validates and writes the record read back from the fields.
 */
#include "TfrmComplementaDadosInternacao.h"

#include "ScreenFields.h"

#include "DischargeLookups.h"
#include "MovementLookups.h"
#include "TfrmPesquisaInternacao.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXLockup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace corvalis {

using ScreenFields::lineEdit;
using Lista = ComplementaryData::Lista;

TfrmComplementaDadosInternacao::TfrmComplementaDadosInternacao(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
{
    setObjectName(QStringLiteral("frmComplementaDadosInternacao"));
    setWindowTitle(QStringLiteral("Complementa dados Internação"));
    buildScreen();
    // Refusals from ComplementaryData name one of these fields. btnConfirmarClick depends on the
    // regime and character entries mapping to combo boxes when it casts them.
    setFieldMap({{Recusa::Campo::Internacao, m_internacao},
                 {Recusa::Campo::Cid1, m_cid1},
                 {Recusa::Campo::Cid2, m_cid2},
                 {Recusa::Campo::CidObitoAssociada, m_cidObito},
                 {Recusa::Campo::CidObitoMorte, m_cidMorte},
                 {Recusa::Campo::RegimeInternacao, cbxRegime},
                 {Recusa::Campo::CaraterInternacao, cbxCarater},
                 {Recusa::Campo::Procedimento, m_procedimento},
                 {Recusa::Campo::CartaoConvenio, edtCartao}});
    reset();
}

// Fills a combo with the items of one list. Positions must stay in step with
// ComplementaryData::indexOf and codeAt, which display and request use to turn stored codes into
// indexes and back.
QComboBox *TfrmComplementaDadosInternacao::list(Lista l, const char *name)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(ComplementaryData::items(l));
    return combo;
}

void TfrmComplementaDadosInternacao::buildScreen()
{
    Connection &c = session().conecta().SQLCnPrincipal();
    auto *layout = new QVBoxLayout(this);

    auto *cabecalho = new QGroupBox(this);
    auto *grid = new QGridLayout(cabecalho);
    m_internacao = ScreenFields::lookup(c, MovementLookups::admission(), cabecalho, "QXDBEdtBtnCD_INTERNAMENTO");
    // The lookup's own messages are off; load shows the refusal for an unknown code itself through
    // ComplementaryData::notFound.
    m_internacao->setMessagesEnabled(false);
    m_internacao->setSearchHandler([this] {
        TfrmPesquisaInternacao::search(session(), this, TTipoResult::trInternacao, m_internacao,
                                       TPesquisaInternadoTF::tpiTodos);
    });
    grid->addWidget(new QLabel(QStringLiteral("Internação:"), cabecalho), 0, 0);
    grid->addWidget(m_internacao, 0, 1, 1, 3);
    const std::pair<const char *, QString> campos[] = {
        {"edtCliente", QStringLiteral("Cliente:")},
        {"edtConvenio", QStringLiteral("Convênio:")},
        {"edtSetor", QStringLiteral("Setor:")},
        {"edtMedico", QStringLiteral("Médico:")},
        {"edtEspecialidade", QStringLiteral("Especialidade:")},
        {"edtSexo", QStringLiteral("Sexo:")},
        {"edtDtNascimento", QStringLiteral("Dt. Nasc.:")},
        {"edtTipoAposento", QStringLiteral("Tipo Aposento:")},
        {"edtQuarto", QStringLiteral("Quarto:")},
        {"edtDescQuarto", QStringLiteral("Descrição do Quarto:")},
        {"edtLeito", QStringLiteral("Leito:")},
        {"edtDescLeito", QStringLiteral("Descrição do Leito:")},
    };
    // Two label/field pairs per grid row after the code row. For example i = 0 goes to row 1,
    // column 0, i = 1 to row 1, column 2, and i = 5 to row 3, column 2. display fills m_detalhes
    // by position, so this order must match its value list.
    int i = 0;
    for (const auto &[nome, rotulo] : campos) {
        QLineEdit *edit = lineEdit(cabecalho, nome);
        m_detalhes << edit;
        const int row = 1 + i / 2;
        const int col = (i % 2) * 2;
        grid->addWidget(new QLabel(rotulo, cabecalho), row, col);
        grid->addWidget(edit, row, col + 1);
        ++i;
    }
    layout->addWidget(cabecalho);

    auto *dados = new QGroupBox(this);
    auto *form = new QGridLayout(dados);
    // These definitions only serve until an admission loads; defineSearches then replaces them
    // with ones built from the patient's sex and the CIDs typed.
    const LookupDefinition cid = MovementLookups::cid(QStringLiteral("F"), {}, {});
    m_cid1 = ScreenFields::lookup(c, cid, dados, "QXLkpCID10_1");
    m_cid2 = ScreenFields::lookup(c, MovementLookups::externalCauseCid(QStringLiteral("F"), {}), dados, "QXLkpCID10_2");
    m_cidObito = ScreenFields::lookup(c, cid, dados, "QXLkpCID10_OBITO");
    m_cidMorte = ScreenFields::lookup(c, cid, dados, "QXLkpCID10_OBITO_MORTE");
    edtNrDocObito = ScreenFields::textField(dados, "edtNrDocObito", 20);
    cbxRegime = list(Lista::Regime, "cbxRegimeInternacao");
    cbxCarater = list(Lista::Carater, "cbxCaraterInternacao");
    cbxAcidente = list(Lista::Acidente, "cbxIndicadorAcidente");
    cbxObitoMulher = list(Lista::ObitoMulher, "cbxObitoMulher");
    m_procedimento = ScreenFields::lookup(c, MovementLookups::procedure(QStringLiteral("F"), {}, {}), dados,
                                          "QXLkpCD_PROCEDIMENTO");
    edtCartao = ScreenFields::textField(dados, "edtCartao", 30);
    edtValidade = lineEdit(dados, "edtValidade");
    lblProcedimento = new QLabel(QStringLiteral("Procedimento CIH:"), dados);
    lblProcedimento->setObjectName(QStringLiteral("lblProcedimento"));
    // Lookup messages are off because cidExit and procedureExit show refusals from
    // ComplementaryData instead.
    for (TQXLockup *l : {m_cid1, m_cid2, m_cidObito, m_cidMorte, m_procedimento})
        l->setMessagesEnabled(false);
    const std::pair<QString, QWidget *> linhas[] = {
        {QStringLiteral("CID Principal:"), m_cid1},
        {QStringLiteral("CID Secundário:"), m_cid2},
        {QStringLiteral("CID  Óbito - Causa Associada:"), m_cidObito},
        {QStringLiteral("CID Óbito - Causa da Morte:"), m_cidMorte},
        {QStringLiteral("Nr. Doc. Óbito:"), edtNrDocObito},
        {QStringLiteral("Regime de Internação:"), cbxRegime},
        {QStringLiteral("Caráter da Internação:"), cbxCarater},
        {QStringLiteral("Indicador de Acidente:"), cbxAcidente},
        {QStringLiteral("Óbito em Mulher:"), cbxObitoMulher},
        {QString(), m_procedimento},
        {QStringLiteral("Cartão do convênio:"), edtCartao},
        {QStringLiteral("Validade:"), edtValidade},
    };
    int row = 0;
    for (const auto &[rotulo, widget] : linhas) {
        // The entry with an empty label uses lblProcedimento, which display renames between the
        // SUS and CIH procedure captions.
        form->addWidget(rotulo.isEmpty() ? static_cast<QWidget *>(lblProcedimento) : new QLabel(rotulo, dados), row, 0);
        form->addWidget(widget, row++, 1);
    }
    layout->addWidget(dados);
    layout->addLayout(ScreenFields::buttons(this, btnConfirmar, btnCancelar, QStringLiteral("Confirmar"),
                                            QStringLiteral("Cancelar")));
    lblGuias = new QLabel(this);
    lblGuias->setObjectName(QStringLiteral("lblGuias"));
    layout->addWidget(lblGuias);

    ErrorBoundary::connect(m_internacao, &TQXLockup::found, this, [this] { load(); });
    ErrorBoundary::connect(m_internacao, &TQXLockup::notFound, this, [this] { load(); });
    // The CID lookups also react to cleared, so emptying the main CID disables and empties the
    // secondary one. The procedure lookup has no cleared handler.
    for (TQXLockup *l : {m_cid1, m_cid2, m_cidObito, m_cidMorte}) {
        ErrorBoundary::connect(l, &TQXLockup::found, this, [this, l] { cidExit(l); });
        ErrorBoundary::connect(l, &TQXLockup::notFound, this, [this, l] { cidExit(l); });
        ErrorBoundary::connect(l, &TQXLockup::cleared, this, [this, l] { cidExit(l); });
    }
    ErrorBoundary::connect(m_procedimento, &TQXLockup::found, this, [this] { procedureExit(); });
    ErrorBoundary::connect(m_procedimento, &TQXLockup::notFound, this, [this] { procedureExit(); });
    ErrorBoundary::connect(edtCartao, &QLineEdit::editingFinished, this, [this] { edtCartaoExit(); });
    ErrorBoundary::connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    ErrorBoundary::connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

// Returns the form to its starting state, including the admission code itself, and moves focus
// back to the code field.
void TfrmComplementaDadosInternacao::reset()
{
    m_admission = {};
    m_internacao->clear();
    for (QLineEdit *edit : m_detalhes)
        edit->clear();
    for (TQXLockup *l : {m_cid1, m_cid2, m_cidObito, m_cidMorte, m_procedimento})
        l->clear();
    for (QComboBox *combo : {cbxRegime, cbxCarater, cbxAcidente, cbxObitoMulher})
        combo->setCurrentIndex(0);
    edtNrDocObito->clear();
    edtCartao->clear();
    edtValidade->clear();
    // The death, woman-death and card fields stay disabled until display enables them from the
    // loaded admission's flags. The secondary CID stays disabled until the main CID allows it.
    for (QWidget *w : {static_cast<QWidget *>(m_cidObito), static_cast<QWidget *>(m_cidMorte),
                       static_cast<QWidget *>(edtNrDocObito), static_cast<QWidget *>(cbxObitoMulher),
                       static_cast<QWidget *>(edtCartao), static_cast<QWidget *>(edtValidade)})
        w->setEnabled(false);
    m_cid2->setEnabled(false);
    lblProcedimento->setText(QStringLiteral("Procedimento CIH:"));
    lblGuias->setText(QStringLiteral("Número de guias: %1.").arg(0));
    CheckSequence::focus(m_internacao);
}

void TfrmComplementaDadosInternacao::QXDBEdtBtnCD_INTERNAMENTOExit()
{
    // Looking the code up loads the admission (see the field's signals).
    m_internacao->FindRecord();
}

void TfrmComplementaDadosInternacao::load()
{
    // A zero or negative code returns without resetting anything.
    const int codigo = m_internacao->intCode();
    if (codigo <= 0)
        return;
    const ComplementaryAdmission a = ComplementaryData(session().conecta().SQLCnPrincipal()).load(codigo);
    // An unknown admission resets the whole screen, clearing the code just typed, before the
    // refusal is shown.
    if (!a.encontrada) {
        reset();
        showRefusal(ComplementaryData::notFound());
        return;
    }
    m_admission = a;
    display();
}

void TfrmComplementaDadosInternacao::defineSearches()
{
    // Each search is built from the opposite of the patient's sex letter. The main CID restricts
    // the secondary CID and the procedure, the secondary CID restricts both death CIDs, and the
    // procedure also depends on competencia. The values are read from the fields as they are now,
    // so this must run again after any CID changes.
    const QString sexoOposto = DischargeLookups::oppositeSex(DischargeLookups::sexLetter(m_admission.detalhes.sexo));
    const QString cid1 = ScreenFields::text(m_cid1);
    const QString cid2 = ScreenFields::text(m_cid2);
    m_cid1->setDefinition(MovementLookups::cid(sexoOposto, {}, {}));
    m_cid2->setDefinition(MovementLookups::externalCauseCid(sexoOposto, cid1));
    m_cidObito->setDefinition(MovementLookups::cid(sexoOposto, cid2, {}));
    m_cidMorte->setDefinition(MovementLookups::cid(sexoOposto, cid2, {}));
    m_procedimento->setDefinition(MovementLookups::procedure(sexoOposto, cid1, m_admission.competencia));
}

void TfrmComplementaDadosInternacao::display()
{
    const auto text
        = [this](const char *coluna) { return m_internacao->resultValue(QString::fromLatin1(coluna)).toString(); };
    const auto par
        = [&](const char *codigo, const char *nome) { return QStringLiteral("%1 - %2").arg(text(codigo), text(nome)); };
    // The order matches the header fields built in buildScreen. The loop stops at the shorter
    // list, so a count mismatch leaves the trailing fields untouched instead of failing.
    const QStringList valores {
        par("CD_PACIENTE", "NM_PACIENTE"),
        par("CD_CONVENIO", "NM_CONVENIO"),
        par("CD_SETOR", "NM_SETOR"),
        par("CD_MEDICO", "NM_MEDICO"),
        par("CD_ESPECIALIDADE", "NM_ESPECIALIDADE"),
        text("SEXO"),
        m_internacao->resultValue(QStringLiteral("DT_NASCIMENTO")).toDate().toString(QStringLiteral("dd/MM/yyyy")),
        text("NM_TIPO_APOSENTO"),
        text("CD_QUARTO"),
        text("NM_QUARTO"),
        text("LEITO"),
        text("NM_LEITO"),
    };
    for (int i = 0; i < m_detalhes.size() && i < valores.size(); ++i)
        m_detalhes.at(i)->setText(valores.at(i));

    const ComplementaryRecord &r = m_admission.record;
    m_cidObito->setEnabled(m_admission.obito);
    m_cidMorte->setEnabled(m_admission.obito);
    edtNrDocObito->setEnabled(m_admission.obito);
    cbxObitoMulher->setEnabled(m_admission.obitoMulher);
    edtCartao->setEnabled(m_admission.cartao);
    edtValidade->setEnabled(m_admission.cartao);
    lblProcedimento->setText(m_admission.sus ? QStringLiteral("Procedimento SUS") : QStringLiteral("Procedimento CIH"));
    m_cid1->setCode(r.cid1);
    m_cid2->setCode(r.cid2);
    // Whether the secondary CID may be edited follows the stored main CID, the same rule cidExit
    // applies when the user types one.
    m_cid2->setEnabled(ComplementaryData::secondaryEnabled(r.cid1));
    m_cidObito->setCode(r.cidObitoAssociada);
    m_cidMorte->setCode(r.cidObitoMorte);
    m_procedimento->setCode(r.procedimento);
    edtNrDocObito->setText(r.docObito);
    cbxRegime->setCurrentIndex(ComplementaryData::indexOf(Lista::Regime, r.regime));
    cbxCarater->setCurrentIndex(ComplementaryData::indexOf(Lista::Carater, r.carater));
    cbxAcidente->setCurrentIndex(ComplementaryData::indexOf(Lista::Acidente, r.acidente));
    cbxObitoMulher->setCurrentIndex(ComplementaryData::indexOf(Lista::ObitoMulher, r.obitoMulher));
    edtCartao->setText(r.matricula);
    edtValidade->setText(r.validade.toString(QStringLiteral("dd/MM/yyyy")));
    lblGuias->setText(QStringLiteral("Número de guias: %1.").arg(m_admission.guias));
    // Runs after the stored codes are set, so the searches already take the stored main and
    // secondary CIDs.
    defineSearches();
    // The names of the codes stored, without their messages.
    for (TQXLockup *l : {m_cid1, m_cid2, m_cidObito, m_cidMorte, m_procedimento}) {
        // Blocking signals keeps found and notFound from reaching cidExit or procedureExit, so
        // stored codes are not revalidated or refused while they are displayed.
        const QSignalBlocker quiet(l);
        l->FindRecord(false);
    }
}

void TfrmComplementaDadosInternacao::cidExit(TQXLockup *campo)
{
    if (!m_admission.encontrada)
        return;
    const QString codigo = ScreenFields::text(campo);
    // Emptying the main CID also empties and disables the secondary one. Emptying any other CID
    // only refreshes the searches.
    if (codigo.isEmpty()) {
        if (campo == m_cid1) {
            m_cid2->clear();
            m_cid2->setEnabled(false);
        }
        defineSearches();
        return;
    }
    // Picks the refusal field and the code to exclude. The main CID excludes nothing, the
    // secondary CID is checked against the main one, and both death CIDs are checked against the
    // secondary one.
    Recusa::Campo qual = Recusa::Campo::Cid1;
    QString excluido;
    if (campo == m_cid2) {
        qual = Recusa::Campo::Cid2;
        excluido = ScreenFields::text(m_cid1);
    } else if (campo == m_cidObito || campo == m_cidMorte) {
        qual = campo == m_cidObito ? Recusa::Campo::CidObitoAssociada : Recusa::Campo::CidObitoMorte;
        excluido = ScreenFields::text(m_cid2);
    }
    const auto resposta = ComplementaryData(session().conecta().SQLCnPrincipal())
                              .cid(qual, codigo, m_admission.detalhes.sexo, excluido);
    if (resposta.recusa) {
        // Only refusals whose message starts with "CID não" drop the lookup's result. Any other
        // refusal keeps the code on screen and is only shown.
        if (resposta.recusa->mensagem.startsWith(QStringLiteral("CID não")))
            campo->ClearResult();
        showRefusal(*resposta.recusa);
        return;
    }
    if (campo == m_cid1) {
        // When the main CID allows a secondary one, the secondary field is enabled and receives
        // focus. Otherwise it is emptied and disabled, so request sends no secondary CID.
        if (resposta.habilitaSecundario) {
            m_cid2->setEnabled(true);
            CheckSequence::focus(m_cid2);
        } else {
            m_cid2->clear();
            m_cid2->setEnabled(false);
        }
    }
    defineSearches();
}

void TfrmComplementaDadosInternacao::procedureExit()
{
    const QString codigo = ScreenFields::text(m_procedimento);
    if (!m_admission.encontrada || codigo.isEmpty())
        return;
    const AdmissionDetails &d = m_admission.detalhes;
    const auto resposta = ComplementaryData(session().conecta().SQLCnPrincipal())
                              .procedure(codigo, ScreenFields::text(m_cid1), m_admission.competencia, d.nascimento,
                                         d.dtInternacao, d.sexo);
    // A refused procedure loses its result but the refusal still names the field.
    if (resposta.recusa) {
        m_procedimento->ClearResult();
        showRefusal(*resposta.recusa);
    }
}

void TfrmComplementaDadosInternacao::edtCartaoExit()
{
    // A disabled card field or an unloaded admission means no card check.
    if (!edtCartao->isEnabled() || !m_admission.encontrada)
        return;
    const auto recusa
        = ComplementaryData(session().conecta().SQLCnPrincipal())
              .cardRefusal(m_admission.detalhes.paciente, m_admission.detalhes.convenio, edtCartao->text());
    if (recusa)
        showRefusal(*recusa);
}

ComplementaryRecord TfrmComplementaDadosInternacao::request() const
{
    // Starts from the loaded record, so any field not overwritten below keeps its loaded value.
    ComplementaryRecord r = m_admission.record;
    // With no admission loaded the request carries code 0 for validate to judge.
    r.internacao = m_admission.encontrada ? m_admission.record.internacao : 0;
    r.cid1 = ScreenFields::text(m_cid1);
    // A disabled secondary CID is sent empty even if text remains in it.
    r.cid2 = m_cid2->isEnabled() ? ScreenFields::text(m_cid2) : QString();
    r.cidObitoAssociada = ScreenFields::text(m_cidObito);
    r.cidObitoMorte = ScreenFields::text(m_cidMorte);
    r.regime = ComplementaryData::codeAt(Lista::Regime, cbxRegime->currentIndex());
    r.carater = ComplementaryData::codeAt(Lista::Carater, cbxCarater->currentIndex());
    r.acidente = ComplementaryData::codeAt(Lista::Acidente, cbxAcidente->currentIndex());
    r.obitoMulher = ComplementaryData::codeAt(Lista::ObitoMulher, cbxObitoMulher->currentIndex());
    r.procedimento = ScreenFields::text(m_procedimento);
    r.docObito = edtNrDocObito->text().trimmed();
    r.matricula = edtCartao->text().trimmed();
    return r;
}

void TfrmComplementaDadosInternacao::btnConfirmarClick()
{
    ComplementaryData dados(session().conecta().SQLCnPrincipal());
    const ComplementaryRecord r = request();
    std::optional<Recusa> recusa;
    {
        // The first validation runs with both buttons busy and is used only to catch the two
        // required lists.
        ButtonsBusy busy({btnConfirmar, btnCancelar});
        recusa = dados.validate(r);
    }
    // The two required lists open themselves for the choice.
    if (recusa
        && (recusa->campo == Recusa::Campo::RegimeInternacao || recusa->campo == Recusa::Campo::CaraterInternacao)) {
        showRefusal(*recusa);
        // The cast holds because setFieldMap ties these two refusal fields to the regime and
        // character combos. Opening the popup lets the user choose at once.
        static_cast<QComboBox *>(fieldWidget(recusa->campo))->showPopup();
        return;
    }
    // Every other outcome goes through confirmStep, which runs dados.validate(r) again before
    // confirming.
    if (!confirmStep(
            {btnConfirmar, btnCancelar}, [&] { return dados.validate(r); },
            [&] {
                dados.confirm(r);
                return true;
            }))
        return;
    // Only a confirmed record resets the screen; a refusal leaves every field as typed.
    reset();
}

void TfrmComplementaDadosInternacao::btnCancelarClick()
{
    bool sim = false;
    {
        ButtonsBusy busy({btnConfirmar, btnCancelar});
        // No is the default answer, so accepting the default keeps what was typed.
        sim = Dialogs::question(ComplementaryData::PerguntaCancelar, QStringLiteral("Cancelamento!"), this,
                                Dialogs::Answer::No);
    }
    if (sim)
        reset();
}

} // namespace corvalis
