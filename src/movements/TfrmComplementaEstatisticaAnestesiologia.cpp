/*
 * Edits the surgical and anaesthesia statistics of one attendance. The clerk picks the kind of
 * attendance with the radio buttons and then types or searches for a code. edtAtendimentoExit
 * loads that attendance through SurgeryStatistics and displays its stored record. The chosen
 * surgery size and the loaded attendance feed applyRules, which enables the surgery date and each
 * answer group as SurgeryStatistics decides. btnGravarClick collects the choices into a request,
 * has SurgeryStatistics validate it and store it against the record first shown (m_shown), then
 * empties the screen through reset, which always ends by reapplying the rules.
 */
#include "TfrmComplementaEstatisticaAnestesiologia.h"

#include "ScreenFields.h"

#include "TfrmPesquisaInternacao.h"
#include "TfrmPesquisaProntoAtendimento.h"
#include "db/TFrmConecta.h"
#include "services/DateTimeText.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvalis {

using ScreenFields::lineEdit;
using S = SurgeryStatistics;

namespace {

// Clears an exclusive group's choice.
void clear(QButtonGroup *grupo)
{
    // An exclusive group will not let its checked button be unchecked, so exclusivity is switched
    // off while every button is unchecked and then switched back on. Afterwards checkedId is -1.
    grupo->setExclusive(false);
    for (QAbstractButton *b : grupo->buttons())
        b->setChecked(false);
    grupo->setExclusive(true);
}

} // namespace

TfrmComplementaEstatisticaAnestesiologia::TfrmComplementaEstatisticaAnestesiologia(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
{
    setObjectName(QStringLiteral("frmComplementaEstatisticaAnestesiologia"));
    setWindowTitle(QStringLiteral("Estatística - Anestesiologia"));
    buildScreen();
    // Pairs Recusa's date and admission fields with the surgery date and attendance code edits.
    setFieldMap({{Recusa::Campo::Data, edtDataCirurgia}, {Recusa::Campo::Internacao, edtAtendimento}});
    // The toggled handler is already connected at this point, so checking this button runs
    // setAttendanceType(1) and m_tipo becomes Admission before reset clears the rest.
    rbInternacao->setChecked(true);
    reset();
}

void TfrmComplementaEstatisticaAnestesiologia::buildScreen()
{
    auto *layout = new QVBoxLayout(this);

    auto *tipo = new QGroupBox(QStringLiteral(" Tipo de atendimento: "), this);
    tipo->setObjectName(QStringLiteral("rgTipoAtendimento"));
    auto *tipoLayout = new QHBoxLayout(tipo);
    rbInternacao = new QRadioButton(QStringLiteral("Internação"), tipo);
    rbInternacao->setObjectName(QStringLiteral("rbInternacao"));
    rbProntoAtendimento = new QRadioButton(QStringLiteral("Pronto Atendimento"), tipo);
    rbProntoAtendimento->setObjectName(QStringLiteral("rbProntoAtendimento"));
    tipoLayout->addWidget(rbInternacao);
    tipoLayout->addWidget(rbProntoAtendimento);
    layout->addWidget(tipo);

    auto *cabecalho = new QGroupBox(this);
    auto *grid = new QGridLayout(cabecalho);
    // The validator admits only digits, so typed codes hold no other characters.
    edtAtendimento = ScreenFields::textField(cabecalho, "edtAtendimento", 10);
    edtAtendimento->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtAtendimento));
    btnPesquisa = new QToolButton(cabecalho);
    btnPesquisa->setObjectName(QStringLiteral("btnPesquisa"));
    btnPesquisa->setText(QStringLiteral("..."));
    btnPesquisa->setFocusPolicy(Qt::NoFocus);
    edtCliente = lineEdit(cabecalho, "edtCliente");
    edtDtAtendimento = lineEdit(cabecalho, "edtDtAtendimento");
    edtConvenio = lineEdit(cabecalho, "edtConvenio");
    edtMedico = lineEdit(cabecalho, "edtMedico");
    grid->addWidget(new QLabel(QStringLiteral("Atendimento:"), cabecalho), 0, 0);
    auto *codigo = new QHBoxLayout;
    codigo->addWidget(edtAtendimento);
    codigo->addWidget(btnPesquisa);
    grid->addLayout(codigo, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Cliente:"), cabecalho), 1, 0);
    grid->addWidget(edtCliente, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Data do Atendimento:"), cabecalho), 2, 0);
    grid->addWidget(edtDtAtendimento, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Convênio:"), cabecalho), 3, 0);
    grid->addWidget(edtConvenio, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Médico:"), cabecalho), 4, 0);
    grid->addWidget(edtMedico, 4, 1);
    layout->addWidget(cabecalho);

    auto *cirurgia = new QGroupBox(QStringLiteral(" Tipo de cirurgia: "), this);
    cirurgia->setObjectName(QStringLiteral("rgTipoCirurgia"));
    auto *cirurgiaLayout = new QHBoxLayout(cirurgia);
    // The ids of m_porte are the size indexes 0 to 3 (none, small, medium, large). checkedId -1
    // means no size was chosen, and surgerySize returns that value unchanged.
    m_porte = new QButtonGroup(this);
    const QString portes[]
        = {QStringLiteral("Não houve"), QStringLiteral("Pequena"), QStringLiteral("Média"), QStringLiteral("Grande")};
    for (int i = 0; i < 4; ++i) {
        auto *rb = new QRadioButton(portes[i], cirurgia);
        rb->setObjectName(QStringLiteral("rbPorte%1").arg(i));
        m_porte->addButton(rb, i);
        cirurgiaLayout->addWidget(rb);
    }
    layout->addWidget(cirurgia);
    auto *linhaData = new QHBoxLayout;
    edtDataCirurgia = new TQXMaskEdit(QStringLiteral("!99/99/0000;1;_"), this);
    edtDataCirurgia->setObjectName(QStringLiteral("edtDataCirurgia"));
    linhaData->addWidget(new QLabel(QStringLiteral("Data da cirurgia:"), this));
    linhaData->addWidget(edtDataCirurgia);
    linhaData->addStretch();
    layout->addLayout(linhaData);

    // Tab order of the groups.
    const std::pair<S::Group, QString> grupos[] = {
        {S::Geral, QStringLiteral(" Anestesia Geral: ")},
        {S::Epidural, QStringLiteral(" Anestesia Epidural: ")},
        {S::Analgesia, QStringLiteral(" Analgesia: ")},
        {S::Raquidiana, QStringLiteral(" Anestesia Raquidiana: ")},
        {S::Local, QStringLiteral(" Anestesia Local: ")},
        {S::Regional, QStringLiteral(" Anestesia Regional: ")},
        {S::Caudal, QStringLiteral(" Anestesia Caudal: ")},
        {S::Curetagem, QStringLiteral(" Curetagem: ")},
        {S::PartoNormal, QStringLiteral(" Parto normal: ")},
        {S::Amniocentese, QStringLiteral(" Amniocentese: ")},
        {S::Cesarea, QStringLiteral(" Cesárea: ")},
        {S::PartoDomiciliar, QStringLiteral(" Parto domiciliar: ")},
        {S::Gemelar, QStringLiteral(" Parto gemelar: ")},
    };
    // The thirteen groups are laid out four to a row: position n goes to row n/4, column n%4. For
    // example, Regional at n=5 lands in row 1, column 1.
    auto *respostas = new QGridLayout;
    int n = 0;
    for (const auto &[grupo, titulo] : grupos) {
        auto *box = new QGroupBox(titulo, this);
        box->setObjectName(QStringLiteral("rg%1").arg(int(grupo)));
        auto *boxLayout = new QHBoxLayout(box);
        auto *botoes = new QButtonGroup(box);
        auto *sim = new QRadioButton(QStringLiteral("Sim"), box);
        auto *nao = new QRadioButton(QStringLiteral("Não"), box);
        // Sim has id 1 and Não has id 0, so checkedId reads back 1, 0, or -1 when the group is
        // unanswered.
        botoes->addButton(sim, 1);
        botoes->addButton(nao, 0);
        boxLayout->addWidget(sim);
        boxLayout->addWidget(nao);
        // Boxes and button groups are stored by the group's enum value, not by their position in
        // the list. applyRules, display and btnGravarClick loop g from 0 to GroupCount and find
        // each group whatever its place in the tab order.
        m_grupos[grupo] = box;
        m_respostas[grupo] = botoes;
        respostas->addWidget(box, n / 4, n % 4);
        ++n;
    }
    layout->addLayout(respostas);
    layout->addLayout(
        ScreenFields::buttons(this, btnGravar, btnCancelar, QStringLiteral("Gravar"), QStringLiteral("Cancelar")));

    // Only the button being turned on calls setAttendanceType, so one change of kind makes exactly
    // one call: 1 for admission, 2 for emergency care.
    ErrorBoundary::connect(rbInternacao, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setAttendanceType(1);
    });
    ErrorBoundary::connect(rbProntoAtendimento, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setAttendanceType(2);
    });
    ErrorBoundary::connect(edtAtendimento, &QLineEdit::editingFinished, this, [this] { edtAtendimentoExit(); });
    ErrorBoundary::connect(btnPesquisa, &QToolButton::clicked, this, [this] { search(); });
    // Every click on a size reapplies the rules, because the date and the groups depend on the
    // size.
    ErrorBoundary::connect(m_porte, &QButtonGroup::idClicked, this, [this] { applyRules(); });
    ErrorBoundary::connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    ErrorBoundary::connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

void TfrmComplementaEstatisticaAnestesiologia::keyPressEvent(QKeyEvent *event)
{
    // Esc does not close this screen.
    if (event->key() == Qt::Key_Escape) {
        // Esc is consumed here and never reaches the base form.
        event->accept();
        return;
    }
    // F6 opens the search only while the code field has focus. Every other key goes to the base
    // form.
    if (event->key() == Qt::Key_F6 && edtAtendimento->hasFocus()) {
        search();
        return;
    }
    TfrmModeloFormInternacao::keyPressEvent(event);
}

void TfrmComplementaEstatisticaAnestesiologia::setAttendanceType(int tipo)
{
    // Any value other than 2 is treated as admission. The radios are set under signal blockers so
    // that a call made from their own toggled handlers does not re-enter this method.
    m_tipo = tipo == 2 ? S::Kind::EmergencyCare : S::Kind::Admission;
    const QSignalBlocker a(rbInternacao), b(rbProntoAtendimento);
    rbInternacao->setChecked(tipo != 2);
    rbProntoAtendimento->setChecked(tipo == 2);
}

void TfrmComplementaEstatisticaAnestesiologia::setSurgerySize(int valor)
{
    // Any negative value clears the size; otherwise the value is used as button id 0 to 3. The
    // rules are reapplied in both cases, just as a click would do.
    if (valor < 0)
        clear(m_porte);
    else
        m_porte->button(valor)->setChecked(true);
    applyRules();
}

void TfrmComplementaEstatisticaAnestesiologia::setAnswer(S::Group group, std::optional<bool> sim)
{
    // An empty optional clears the group; true checks Sim (id 1) and false checks Não (id 0). The
    // rules are not reapplied, because applyRules reads only the size and the attendance.
    if (!sim)
        clear(m_respostas[group]);
    else
        m_respostas[group]->button(*sim ? 1 : 0)->setChecked(true);
}

int TfrmComplementaEstatisticaAnestesiologia::surgerySize() const
{
    return m_porte->checkedId();
}

void TfrmComplementaEstatisticaAnestesiologia::reset()
{
    // Drops the loaded attendance and the shown record together with every field. The code field
    // is left alone, so callers that need it empty clear it themselves.
    m_atendimento = {};
    m_shown = {};
    for (QLineEdit *e : {edtCliente, edtDtAtendimento, edtConvenio, edtMedico})
        e->clear();
    clear(m_porte);
    for (QButtonGroup *g : m_respostas)
        clear(g);
    edtDataCirurgia->clear();
    applyRules();
}

void TfrmComplementaEstatisticaAnestesiologia::applyRules()
{
    // The date depends only on the size, and each group on its own rule for the size and the
    // loaded attendance. A field that becomes disabled keeps whatever value it holds.
    edtDataCirurgia->setEnabled(S::dateEnabled(surgerySize()));
    for (int g = 0; g < S::GroupCount; ++g)
        m_grupos[g]->setEnabled(S::groupEnabled(S::Group(g), surgerySize(), m_atendimento));
}

void TfrmComplementaEstatisticaAnestesiologia::search()
{
    // Chooses the admitted-patient search or the emergency-care search according to the current
    // kind. Both are handed edtAtendimento to fill. When a choice is made, focus goes back to that
    // field.
    const bool escolhido = m_tipo == S::Kind::Admission
        ? TfrmPesquisaInternacao::search(session(), this, TTipoResult::trInternacao, edtAtendimento,
                                         TPesquisaInternadoTF::tpiInternado)
        : TfrmPesquisaProntoAtendimento::search(session(), this, edtAtendimento);
    if (escolhido)
        CheckSequence::focus(edtAtendimento);
}

void TfrmComplementaEstatisticaAnestesiologia::edtAtendimentoExit()
{
    // Only digits are kept, so any stray character is ignored; for example, "12a3" becomes 123.
    // With no digits at all, the screen is emptied.
    QString digitos;
    for (const QChar ch : edtAtendimento->text())
        if (ch.isDigit())
            digitos += ch;
    if (digitos.isEmpty()) {
        reset();
        return;
    }
    // toInt returns 0 for a run of digits too long for int. Such a code, like 0 itself, is ignored
    // and the screen is left as it was.
    const int codigo = digitos.toInt();
    if (codigo <= 0)
        return;
    // Resetting before the lookup means nothing from a previous attendance stays on screen if this
    // one is not found.
    reset();
    SurgeryStatistics stats(session().conecta().SQLCnPrincipal());
    const S::Attendance a = stats.load(codigo, m_tipo);
    // An unknown code empties the field and moves focus to the radio of the current kind, so the
    // clerk can switch kinds or type the code again.
    if (!a.encontrado) {
        edtAtendimento->clear();
        CheckSequence::focus(rbInternacao->isChecked() ? static_cast<QWidget *>(rbInternacao) : rbProntoAtendimento);
        return;
    }
    m_atendimento = a;
    edtCliente->setText(a.cdNmCliente);
    edtDtAtendimento->setText(DateTimeText::formatDateTime(a.dtAtendimento));
    edtConvenio->setText(a.cdNmConvenio);
    edtMedico->setText(a.cdNmMedico);
    // The stored record is read under a.kind, the kind the attendance came back as. It is kept in
    // m_shown so btnGravarClick can store against it.
    m_shown = stats.getEstatCirurgia(codigo, a.kind);
    display(m_shown);
}

void TfrmComplementaEstatisticaAnestesiologia::display(const TEstatCirurgia &e)
{
    // A code above 0 means a stored record exists. Without one, only the rules are reapplied and
    // the cleared screen stays blank. A size text that porteIndex does not know gives -1, which
    // leaves the size unchosen.
    if (e.CD_ATENDIMENTO > 0) {
        const int indice = S::porteIndex(e.TP_CIRURGIA);
        if (indice >= 0)
            m_porte->button(indice)->setChecked(true);
        // The flags must be listed in the enum order of the groups, so that position g matches
        // S::Group(g). Each flag becomes a definite Sim or Não, so a loaded record never shows an
        // unanswered group.
        const bool valores[S::GroupCount] = {e.IS_ANESTESIA_GERAL,
                                             e.IS_ANESTESIA_EPIDURAL,
                                             e.IS_ANESTESIA_ANALGESIA,
                                             e.IS_ANESTESIA_RAQUIDIANA,
                                             e.IS_ANESTESIA_LOCAL,
                                             e.IS_ANESTESIA_REGIONAL,
                                             e.IS_ANESTESIA_CAUDAL,
                                             e.IS_CURETAGEM,
                                             e.IS_PARTO_NORMAL,
                                             e.IS_AMNIOCENTESE,
                                             e.IS_CESAREA,
                                             e.IS_PARTO_DOMICILIAR,
                                             e.IS_GEMELAR};
        for (int g = 0; g < S::GroupCount; ++g)
            setAnswer(S::Group(g), valores[g]);
        if (e.DT_CIRURGIA.isValid())
            edtDataCirurgia->setDate(e.DT_CIRURGIA);
    }
    // Runs last so that the enabled states match the size just displayed.
    applyRules();
}

void TfrmComplementaEstatisticaAnestesiologia::btnGravarClick()
{
    S::Request r;
    // Without a found attendance, the request carries code 0 for validate to judge.
    r.codigo = m_atendimento.encontrado ? m_atendimento.codigo : 0;
    r.kind = m_atendimento.kind;
    r.porte = surgerySize();
    // A blank date is sent as an empty string instead of the mask's placeholder text.
    r.data = edtDataCirurgia->isBlank() ? QString() : edtDataCirurgia->text();
    for (int g = 0; g < S::GroupCount; ++g) {
        // An unanswered group (-1) leaves its entry in the request unset. Id 1 sets true and id 0
        // sets false.
        const int id = m_respostas[g]->checkedId();
        if (id >= 0)
            r.groups[g] = id == 1;
    }
    SurgeryStatistics stats(session().conecta().SQLCnPrincipal());
    // confirmStep receives the button to hold, the validation and the store. A false result
    // returns here and leaves every field as typed so the clerk can correct it. store also
    // receives m_shown, the record as it was loaded.
    if (!confirmStep(
            {btnGravar}, [&] { return S::validate(r, m_atendimento); },
            [&] {
                stats.store(r, m_atendimento, m_shown);
                return true;
            }))
        return;
    // The code is cleared here because reset leaves it alone.
    edtAtendimento->clear();
    reset();
}

void TfrmComplementaEstatisticaAnestesiologia::btnCancelarClick()
{
    {
        // The busy guard covers only the clearing of the code and ends before reset runs.
        ButtonsBusy busy({btnCancelar});
        edtAtendimento->clear();
    }
    reset();
}

} // namespace corvalis
