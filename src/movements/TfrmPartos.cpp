/*
 * Records the births of one admission. Typing or searching an admission code runs admissionExit.
 * It asks m_births to load that admission, fills the read-only header and, unless the load is
 * refused, stores the code in m_internacao, enables the entry panel and lists the admission's
 * births in the grid. Gravar reads the panel into a BirthEntry with entry(), has m_births validate
 * and save it, then resets the panel and reloads the admission. The grid's double click, Enter,
 * Delete and context menu edit or delete the selected birth. m_internacao is zero until an
 * admission is accepted, and saving and editing do nothing while it is zero.
 */
#include "TfrmPartos.h"

#include "CodeFieldKeys.h"
#include "ScreenFields.h"

#include "DischargeScreenQueries.h"
#include "TfrmPesquisaInternacao.h"
#include "db/TFrmConecta.h"
#include "services/DateTimeText.h"
#include "services/OperacaoRecusada.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXMaskEdit.h"
#include "ui/search/TfrmPesquisaClientesNovo.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvalis {

namespace {

using ScreenFields::lineEdit;

// Function-local static holding the newborn screening callable that every TfrmPartos shares. It is
// replaced through setNewbornScreening and called by the "Triagem Neonatal" menu action, which
// does nothing while it is empty.
TfrmPartos::NewbornScreening &newbornScreening()
{
    static TfrmPartos::NewbornScreening preview;
    return preview;
}

using Choices = QList<std::pair<QString, QString>>; // caption, code

// Builds a titled group box spanning four grid columns at the given row, with one radio per
// choice, numbered from 0 in list order. Each radio keeps its code in the "code" property, so for
// name "SEXO" and code "M" the radio is "rbSEXO_M" inside "grpSEXO". No radio starts checked. When
// box is given, it receives the group box.
QButtonGroup *radioGroup(QWidget *parent, QGridLayout *grid, int row, const QString &title, const Choices &choices,
                         const char *name, QWidget **box = nullptr)
{
    auto *group = new QGroupBox(title, parent);
    group->setObjectName(QStringLiteral("grp%1").arg(QString::fromLatin1(name)));
    auto *layout = new QHBoxLayout(group);
    auto *buttons = new QButtonGroup(group);
    int id = 0;
    for (const auto &[caption, code] : choices) {
        auto *radio = new QRadioButton(caption, group);
        radio->setObjectName(QStringLiteral("rb%1_%2").arg(QString::fromLatin1(name), code));
        radio->setProperty("code", code);
        buttons->addButton(radio, id++);
        layout->addWidget(radio);
    }
    grid->addWidget(group, row, 0, 1, 4);
    if (box)
        *box = group;
    return buttons;
}

// Code of the checked radio, or an empty string when none is checked. setDeathFieldsEnabled
// therefore treats "no choice" as not stillborn.
QString chosen(const QButtonGroup *group)
{
    const QAbstractButton *button = group->checkedButton();
    return button ? button->property("code").toString() : QString();
}

// Checks the radio whose code matches. An empty or unknown code leaves the current choice as it
// was, and setChecked emits no idClicked, so birthChanged does not run.
void choose(QButtonGroup *group, const QString &code)
{
    for (QAbstractButton *button : group->buttons())
        if (button->property("code").toString() == code)
            button->setChecked(true);
}

QVariant number(const QLineEdit *edit)
{
    const QString text = edit->text().trimmed().replace(u',', u'.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? QVariant(value) : QVariant();
}

// A null value shows as empty text. Other values show in Brazilian Portuguese with two decimals,
// so 3.25 shows as "3,25".
QString numberText(const QVariant &value)
{
    return value.isNull() ? QString()
                          : QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value.toDouble(), 'f', 2);
}

// Enter on the list edits, Delete deletes.
class ListKeys : public QObject
{
public:
    // Parented to the list, so the filter is deleted with it. Installing itself here is what makes
    // the list's keys reach eventFilter.
    ListKeys(QTableWidget *list, std::function<void()> edit, std::function<void()> remove)
        : QObject(list)
        , m_list(list)
        , m_edit(std::move(edit))
        , m_remove(std::move(remove))
    {
        list->installEventFilter(this);
    }

protected:
    // Return and Enter run the edit action and Delete runs the remove action, each through
    // ErrorBoundary::run with the list as parent. Returning true keeps the table from handling
    // those keys itself. Every other event goes on to the base filter.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ErrorBoundary::run(m_list, m_edit);
                return true;
            }
            if (key == Qt::Key_Delete) {
                ErrorBoundary::run(m_list, m_remove);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableWidget *m_list;
    std::function<void()> m_edit;
    std::function<void()> m_remove;
};

} // namespace

// Replaces the callable for every open and future screen, because the storage is one static.
void TfrmPartos::setNewbornScreening(NewbornScreening preview)
{
    newbornScreening() = std::move(preview);
}

// m_births is built from the session's connection and connected user before buildScreen, because
// admissionExit and the other handlers use it. The panel is filled with a new birth and then
// disabled until admissionExit accepts an admission.
TfrmPartos::TfrmPartos(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
    , m_births(session.conecta(), session.GetUserConnected())
{
    setObjectName(QStringLiteral("frmPartos"));
    setWindowTitle(QStringLiteral("Partos - [Normal / Cesárea]"));
    buildScreen();
    newBirth();
    setPanelEnabled(false);
}

void TfrmPartos::buildScreen()
{
    auto *layout = new QVBoxLayout(this);

    auto *cabecalho = new QGroupBox(this);
    auto *gc = new QGridLayout(cabecalho);
    QXDBEdtBtnCD_INTERNAMENTO = new QLineEdit(cabecalho);
    QXDBEdtBtnCD_INTERNAMENTO->setObjectName(QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    // The validator's upper bound keeps the typed code within int range, so the later toInt calls
    // cannot overflow.
    QXDBEdtBtnCD_INTERNAMENTO->setValidator(new QIntValidator(0, 999999999, QXDBEdtBtnCD_INTERNAMENTO));
    QXDBEdtBtnCD_INTERNAMENTO->setMaximumWidth(110);
    btnPesquisaInternacao = new QToolButton(cabecalho);
    btnPesquisaInternacao->setObjectName(QStringLiteral("btnPesquisaInternacao"));
    btnPesquisaInternacao->setText(QStringLiteral("..."));
    btnPesquisaInternacao->setFocusPolicy(Qt::NoFocus);
    auto *linha = new QHBoxLayout;
    linha->addWidget(QXDBEdtBtnCD_INTERNAMENTO);
    linha->addWidget(btnPesquisaInternacao);
    linha->addStretch();
    gc->addWidget(new QLabel(QStringLiteral("Internação:"), cabecalho), 0, 0);
    gc->addLayout(linha, 0, 1);
    const std::pair<const char *, QString> campos[] = {
        {"NM_PACIENTE", QStringLiteral("Cliente:")},
        {"SEXO", QStringLiteral("Sexo:")},
        {"DT_NASCIMENTO", QStringLiteral("Nascimento:")},
        {"DT_INTERNACAO", QStringLiteral("Dt. Internação:")},
        {"NM_CONVENIO", QStringLiteral("Convênio:")},
        {"NM_ESPECIALIDADE", QStringLiteral("Especialidade:")},
        {"CD_QUARTO", QStringLiteral("Quarto:")},
        {"LEITO", QStringLiteral("Leito:")},
        {"NM_TIPO_APOSENTO", QStringLiteral("Tipo Aposento:")},
        {"NM_QUARTO", QStringLiteral("Descrição do Quarto:")},
        {"NM_LEITO", QStringLiteral("Descrição do Leito:")},
    };
    // Header fields fill a two-pair grid starting at 1, so they sit beside "Internação:" on row 0.
    // For example, i=1 goes to row 0, columns 2–3, i=2 to row 1, columns 0–1, and i=3 to row 1,
    // columns 2–3.
    int i = 1;
    for (const auto &[coluna, rotulo] : campos) {
        // The object name is "edt" plus the column, for example "edtNM_PACIENTE". m_header keeps
        // the column name with its field so admissionExit can fill each field from the query row
        // by that name.
        QLineEdit *edit = lineEdit(cabecalho, QByteArray(QByteArray("edt") + coluna).constData());
        gc->addWidget(new QLabel(rotulo, cabecalho), i / 2, (i % 2) * 2);
        gc->addWidget(edit, i / 2, (i % 2) * 2 + 1);
        m_header.append({QString::fromLatin1(coluna), edit});
        ++i;
    }
    gc->setColumnStretch(1, 1);
    gc->setColumnStretch(3, 1);
    layout->addWidget(cabecalho);

    pnlEntrada = new QGroupBox(this);
    pnlEntrada->setObjectName(QStringLiteral("pnlEntrada"));
    auto *ge = new QGridLayout(pnlEntrada);
    int row = 0;
    edtDT_NASCIMENTO = new TQXMaskEdit(TQXMaskEdit::MascaraData, pnlEntrada);
    edtDT_NASCIMENTO->setObjectName(QStringLiteral("edtDT_NASCIMENTO"));
    edtHR_NASCIMENTO = new TQXMaskEdit(TQXMaskEdit::MascaraHora, pnlEntrada);
    edtHR_NASCIMENTO->setObjectName(QStringLiteral("edtHR_NASCIMENTO"));
    ge->addWidget(new QLabel(QStringLiteral("Data/Hora nascimento:"), pnlEntrada), row, 0);
    ge->addWidget(edtDT_NASCIMENTO, row, 1);
    ge->addWidget(edtHR_NASCIMENTO, row++, 2);
    edtPESO = new QLineEdit(pnlEntrada);
    edtPESO->setObjectName(QStringLiteral("edtPESO"));
    // Weight accepts 0 to 99999 with up to three decimals, and length and gestation period below
    // accept 0 to 9999 with two. entry() parses all three with number().
    edtPESO->setValidator(new QDoubleValidator(0, 99999, 3, edtPESO));
    cbxUND_PESO = new QComboBox(pnlEntrada);
    cbxUND_PESO->setObjectName(QStringLiteral("cbxUND_PESO"));
    // Index order matters: showEntry maps "KG" to index 1 and everything else to index 0 ("G").
    cbxUND_PESO->addItems({QStringLiteral("G"), QStringLiteral("KG")});
    ge->addWidget(new QLabel(QStringLiteral("Peso/Unidade:"), pnlEntrada), row, 0);
    ge->addWidget(edtPESO, row, 1);
    ge->addWidget(cbxUND_PESO, row++, 2);
    edtESTATURA = new QLineEdit(pnlEntrada);
    edtESTATURA->setObjectName(QStringLiteral("edtESTATURA"));
    edtESTATURA->setValidator(new QDoubleValidator(0, 9999, 2, edtESTATURA));
    ge->addWidget(new QLabel(QStringLiteral("Estatura (cm):"), pnlEntrada), row, 0);
    ge->addWidget(edtESTATURA, row++, 1);
    edtPERIODO_GESTACAO = new QLineEdit(pnlEntrada);
    edtPERIODO_GESTACAO->setObjectName(QStringLiteral("edtPERIODO_GESTACAO"));
    edtPERIODO_GESTACAO->setValidator(new QDoubleValidator(0, 9999, 2, edtPERIODO_GESTACAO));
    cbxUND_PERIODO_GESTACAO = new QComboBox(pnlEntrada);
    cbxUND_PERIODO_GESTACAO->setObjectName(QStringLiteral("cbxUND_PERIODO_GESTACAO"));
    // The chosen index, not the text, goes into BirthEntry::periodUnit, and showEntry sets the
    // index straight back. This order (days 0, weeks 1, months 2) is what those numbers mean.
    cbxUND_PERIODO_GESTACAO->addItems(
        {QStringLiteral("DIA(S)"), QStringLiteral("SEMANA(S)"), QStringLiteral("MES(ES)")});
    ge->addWidget(new QLabel(QStringLiteral("Período/Unidade:"), pnlEntrada), row, 0);
    ge->addWidget(edtPERIODO_GESTACAO, row, 1);
    ge->addWidget(cbxUND_PERIODO_GESTACAO, row++, 2);
    rgTP_PARTO = radioGroup(
        pnlEntrada, ge, row++, QStringLiteral(" Tipo do parto: "),
        {{QStringLiteral("Normal"), QStringLiteral("N")}, {QStringLiteral("Cesárea"), QStringLiteral("C")}},
        "TP_PARTO");
    // Code "F" marks a stillbirth for setDeathFieldsEnabled. grpNascimento receives the group box.
    rgNAT_VIVO = radioGroup(
        pnlEntrada, ge, row++, QStringLiteral(" Nascimento: "),
        {{QStringLiteral("Nativivo"), QStringLiteral("T")}, {QStringLiteral("Natimorto"), QStringLiteral("F")}},
        "NAT_VIVO", &grpNascimento);
    rgSEXO = radioGroup(pnlEntrada, ge, row++, QStringLiteral(" Sexo: "),
                        {{QStringLiteral("Masculino"), QStringLiteral("M")},
                         {QStringLiteral("Feminino"), QStringLiteral("F")},
                         {QStringLiteral("Não Identificado"), QStringLiteral("N")}},
                        "SEXO");
    rgIS_PREMATURO = radioGroup(
        pnlEntrada, ge, row++, QStringLiteral(" Prematuro: "),
        {{QStringLiteral("Não"), QStringLiteral("F")}, {QStringLiteral("Sim"), QStringLiteral("T")}}, "IS_PREMATURO");
    edtCD_DECLARACAO_NAT_VIVO = new QLineEdit(pnlEntrada);
    edtCD_DECLARACAO_NAT_VIVO->setObjectName(QStringLiteral("edtCD_DECLARACAO_NAT_VIVO"));
    // Up to 11 digits only. The validator also allows an empty field.
    edtCD_DECLARACAO_NAT_VIVO->setMaxLength(11);
    edtCD_DECLARACAO_NAT_VIVO->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,11}")), edtCD_DECLARACAO_NAT_VIVO));
    ge->addWidget(new QLabel(QStringLiteral("Nro. declaração de nascido vivo:"), pnlEntrada), row, 0);
    ge->addWidget(edtCD_DECLARACAO_NAT_VIVO, row++, 1, 1, 2);
    edtNM_RN = ScreenFields::textField(pnlEntrada, "edtNM_RN", 100);
    ge->addWidget(new QLabel(QStringLiteral("Nome do RN:"), pnlEntrada), row, 0);
    ge->addWidget(edtNM_RN, row++, 1, 1, 3);
    edtDT_OBITO = new TQXMaskEdit(TQXMaskEdit::MascaraData, pnlEntrada);
    edtDT_OBITO->setObjectName(QStringLiteral("edtDT_OBITO"));
    edtHR_OBITO = new TQXMaskEdit(TQXMaskEdit::MascaraHora, pnlEntrada);
    edtHR_OBITO->setObjectName(QStringLiteral("edtHR_OBITO"));
    ge->addWidget(new QLabel(QStringLiteral("Data/Hora óbito:"), pnlEntrada), row, 0);
    ge->addWidget(edtDT_OBITO, row, 1);
    ge->addWidget(edtHR_OBITO, row++, 2);
    edtCD_DOC_OBITO = ScreenFields::textField(pnlEntrada, "edtCD_DOC_OBITO", 20);
    ge->addWidget(new QLabel(QStringLiteral("Nro. doc. óbito:"), pnlEntrada), row, 0);
    ge->addWidget(edtCD_DOC_OBITO, row++, 1, 1, 2);
    memOBSERVACOES = new QPlainTextEdit(pnlEntrada);
    memOBSERVACOES->setObjectName(QStringLiteral("memOBSERVACOES"));
    memOBSERVACOES->setMaximumHeight(60);
    ge->addWidget(new QLabel(QStringLiteral("Observações do óbito:"), pnlEntrada), row, 0);
    ge->addWidget(memOBSERVACOES, row++, 1, 1, 3);
    btnGravar = new QToolButton(pnlEntrada);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnGravar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    btnGravar->setToolTip(QStringLiteral("Gravar"));
    ge->addWidget(btnGravar, row++, 3, Qt::AlignRight);
    ge->setColumnStretch(3, 1);
    layout->addWidget(pnlEntrada);

    // Ten columns, in the same order as the texts reloadList writes for each row.
    grdPartos = new QTableWidget(0, 10, this);
    grdPartos->setObjectName(QStringLiteral("grdPartos"));
    grdPartos->setHorizontalHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Data/Hora Nasc."), QStringLiteral("Peso"), QStringLiteral("Unid."),
         QStringLiteral("Estatura"), QStringLiteral("Período"), QStringLiteral("Unid."), QStringLiteral("Tipo Parto"),
         QStringLiteral("Sexo"), QStringLiteral("Nasc.")});
    // Rows are read-only and only one can be selected, so selectedId reads the one current row.
    grdPartos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPartos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPartos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPartos->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(grdPartos, 1);
    mnuPartos = new QMenu(this);
    QAction *editar = mnuPartos->addAction(QStringLiteral("Editar"));
    QAction *excluir = mnuPartos->addAction(QStringLiteral("Excluir"));
    QAction *triagem = mnuPartos->addAction(QStringLiteral("Triagem Neonatal"));

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Masculino"), this));
    rodape->addWidget(new QLabel(QStringLiteral("Feminino"), this));
    rodape->addStretch();
    btnFinalizar = new QPushButton(QStringLiteral("Finalizar"), this);
    btnFinalizar->setObjectName(QStringLiteral("btnFinalizar"));
    rodape->addWidget(btnFinalizar);
    layout->addLayout(rodape);

    ErrorBoundary::connect(btnPesquisaInternacao, &QToolButton::clicked, this, [this] { openSearch(); });
    // Gives the admission field the same search as the "..." button, and admissionExit as its exit
    // action.
    new CodeFieldKeys(
        QXDBEdtBtnCD_INTERNAMENTO, [this] { openSearch(); }, [this] { admissionExit(); });
    ErrorBoundary::connect(btnGravar, &QToolButton::clicked, this, [this] { btnGravarClick(); });
    ErrorBoundary::connect(btnFinalizar, &QPushButton::clicked, this, [this] { btnFinalizarClick(); });
    // idClicked fires only when a radio is clicked. Programmatic choices in showEntry do not
    // trigger it, which is why showEntry calls setDeathFieldsEnabled itself.
    ErrorBoundary::connect(rgNAT_VIVO, &QButtonGroup::idClicked, this, [this] { birthChanged(); });
    ErrorBoundary::connect(grdPartos, &QTableWidget::cellDoubleClicked, this, [this] { editSelected(); });
    new ListKeys(
        grdPartos, [this] { editSelected(); }, [this] { deleteSelected(); });
    // Edit and delete are enabled just before each popup, depending on whether the grid has rows.
    // "Triagem Neonatal" stays enabled.
    ErrorBoundary::connect(grdPartos, &QWidget::customContextMenuRequested, this, [=, this](const QPoint &at) {
        editar->setEnabled(grdPartos->rowCount() > 0);
        excluir->setEnabled(grdPartos->rowCount() > 0);
        mnuPartos->popup(grdPartos->viewport()->mapToGlobal(at));
    });
    ErrorBoundary::connect(editar, &QAction::triggered, this, [this] { editSelected(); });
    ErrorBoundary::connect(excluir, &QAction::triggered, this, [this] { deleteSelected(); });
    ErrorBoundary::connect(triagem, &QAction::triggered, this, [this] {
        // Uses the field's current text rather than m_internacao, so the code may not have been
        // accepted yet. Empty text gives 0.
        const int code = QXDBEdtBtnCD_INTERNAMENTO->text().trimmed().toInt();
        if (newbornScreening())
            newbornScreening()(session(), this, code);
    });
}

// Fixes the screen to one admission: loads it like a typed code, then locks the code field and its
// search button so it cannot be changed. A locked field also makes BirthField::FirstControl focus
// the birth date.
void TfrmPartos::setCD_INTERNACAO(int internacao)
{
    m_fcdInternacao = internacao;
    QXDBEdtBtnCD_INTERNAMENTO->setText(QString::number(internacao));
    admissionExit();
    QXDBEdtBtnCD_INTERNAMENTO->setEnabled(false);
    btnPesquisaInternacao->setEnabled(false);
    CheckSequence::focus(edtDT_NASCIMENTO);
}

void TfrmPartos::setPanelEnabled(bool enabled)
{
    pnlEntrada->setEnabled(enabled);
}

// The declaration field is enabled only for a live birth, and the four death fields only for a
// stillbirth (code "F").
void TfrmPartos::setDeathFieldsEnabled()
{
    const bool stillborn = chosen(rgNAT_VIVO) == u"F";
    edtCD_DECLARACAO_NAT_VIVO->setEnabled(!stillborn);
    for (QWidget *w : {static_cast<QWidget *>(edtDT_OBITO), static_cast<QWidget *>(edtHR_OBITO),
                       static_cast<QWidget *>(edtCD_DOC_OBITO), static_cast<QWidget *>(memOBSERVACOES)})
        w->setEnabled(stillborn);
}

void TfrmPartos::birthChanged()
{
    // Death fields left disabled are emptied first: a change to stillborn
    // starts with none, a change back keeps what was typed, disabled.
    if (!edtDT_OBITO->isEnabled()) {
        edtDT_OBITO->clear();
        edtHR_OBITO->clear();
        memOBSERVACOES->clear();
        edtCD_DOC_OBITO->clear();
    }
    setDeathFieldsEnabled();
}

// m_editingId goes back to 0, so the next entry() carries id 0 rather than the last edited birth.
// Birth defaults to now and weight unit to grams. The other fields come from BirthEntry's own
// defaults.
void TfrmPartos::newBirth()
{
    m_editingId = 0;
    BirthEntry e;
    e.admission = m_internacao;
    e.born = TypedMoment(QDateTime(QDate::currentDate(), QTime::currentTime()));
    e.weightUnit = QStringLiteral("G");
    showEntry(e);
    edtDT_OBITO->clear();
    edtHR_OBITO->clear();
}

// Empty delivery, sex and premature codes fall back to "N", "M" and "F". alive has no fallback, so
// an empty code keeps the previous live/stillborn choice. An invalid death moment empties both
// death fields.
void TfrmPartos::showEntry(const BirthEntry &e)
{
    const QDateTime born = e.born.value();
    edtDT_NASCIMENTO->setDate(born.date());
    edtHR_NASCIMENTO->setTime(born.time());
    edtPESO->setText(numberText(e.weight));
    cbxUND_PESO->setCurrentIndex(e.weightUnit == u"KG" ? 1 : 0);
    edtESTATURA->setText(numberText(e.length));
    edtPERIODO_GESTACAO->setText(numberText(e.period));
    cbxUND_PERIODO_GESTACAO->setCurrentIndex(e.periodUnit);
    choose(rgTP_PARTO, e.delivery.isEmpty() ? QStringLiteral("N") : e.delivery);
    choose(rgNAT_VIVO, e.alive);
    choose(rgSEXO, e.sex.isEmpty() ? QStringLiteral("M") : e.sex);
    choose(rgIS_PREMATURO, e.premature.isEmpty() ? QStringLiteral("F") : e.premature);
    edtCD_DECLARACAO_NAT_VIVO->setText(e.declaration);
    edtNM_RN->setText(e.name);
    const QDateTime death = e.death.value();
    if (death.isValid()) {
        edtDT_OBITO->setDate(death.date());
        edtHR_OBITO->setTime(death.time());
    } else {
        edtDT_OBITO->clear();
        edtHR_OBITO->clear();
    }
    edtCD_DOC_OBITO->setText(e.deathDocument);
    memOBSERVACOES->setPlainText(e.deathNotes);
    // Needed because choose() does not emit idClicked. Without this call, the enabled state would
    // follow the previous entry.
    setDeathFieldsEnabled();
}

// Reads the panel back into a BirthEntry that carries m_editingId and m_internacao. Death moment,
// document and notes are read only when the entry counts as stillborn, so text left in disabled
// death fields is not sent.
BirthEntry TfrmPartos::entry() const
{
    BirthEntry e;
    e.id = m_editingId;
    e.admission = m_internacao;
    e.born = TypedMoment::read(edtDT_NASCIMENTO->text(), edtHR_NASCIMENTO->text());
    e.weight = number(edtPESO);
    e.weightUnit = cbxUND_PESO->currentText();
    e.length = number(edtESTATURA);
    e.period = number(edtPERIODO_GESTACAO);
    e.periodUnit = cbxUND_PERIODO_GESTACAO->currentIndex();
    e.delivery = chosen(rgTP_PARTO);
    e.alive = chosen(rgNAT_VIVO);
    e.sex = chosen(rgSEXO);
    e.premature = chosen(rgIS_PREMATURO);
    e.declaration = edtCD_DECLARACAO_NAT_VIVO->text();
    e.name = edtNM_RN->text();
    if (e.stillborn()) {
        e.death = TypedMoment::read(edtDT_OBITO->text(), edtHR_OBITO->text());
        e.deathDocument = edtCD_DOC_OBITO->text();
        e.deathNotes = memOBSERVACOES->toPlainText();
    }
    return e;
}

// Empties every header field and every grid row, but keeps the panel's contents.
void TfrmPartos::clearHeader()
{
    for (const auto &[coluna, edit] : m_header)
        edit->clear();
    grdPartos->setRowCount(0);
}

// A code of 0 or less, or non-numeric text, only moves focus: the header, list and m_internacao
// stay as they were. Otherwise m_internacao is set to 0 before the load, so if the load is refused
// no admission remains accepted.
void TfrmPartos::admissionExit()
{
    const int codigo = QXDBEdtBtnCD_INTERNAMENTO->text().trimmed().toInt();
    if (codigo <= 0) {
        CheckSequence::focus(edtDT_NASCIMENTO);
        return;
    }
    m_internacao = 0;
    clearHeader();
    setPanelEnabled(true);
    const BirthAdmission l = m_births.load(codigo);
    // The header is filled whenever the admission is found, even if the load is then refused, so
    // the user sees whose admission it is. Values come from row 0 of the details query, looked up
    // by each header column name.
    if (l.details.encontrada) {
        const RowSet d = DischargeScreenQueries(session().conecta().SQLCnPrincipal()).details(codigo);
        for (const auto &[coluna, edit] : m_header) {
            const QVariant valor = d.value(0, coluna);
            if (coluna == u"DT_INTERNACAO")
                edit->setText(DateTimeText::formatDateTime(valor.toDateTime()));
            else if (coluna == u"DT_NASCIMENTO")
                edit->setText(DateTimeText::formatDate(valor.toDate()));
            else
                edit->setText(valor.toString().trimmed());
        }
    }
    // On refusal the panel is disabled again (it was enabled above), the message is shown and
    // focus goes to the field the refusal names. m_internacao stays 0.
    if (l.refusal) {
        setPanelEnabled(false);
        Dialogs::warning(l.refusal->refusal.mensagem, {}, this);
        focus(l.refusal->field);
        return;
    }
    m_internacao = codigo;
    setDeathFieldsEnabled();
    reloadList();
    CheckSequence::focus(edtDT_NASCIMENTO);
}

// Each row stores the birth id in column 0 under Qt::UserRole, and selectedId reads it back. Sex
// "M" and "F" show as words and any other code shows blank. A null period shows empty, and any
// other period shows unformatted.
void TfrmPartos::reloadList()
{
    const QList<BirthListRow> rows = m_births.list(m_internacao);
    grdPartos->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const BirthListRow &r = rows.at(i);
        const QStringList texts = {QString::number(r.id),
                                   DateTimeText::formatDateTime(r.born),
                                   numberText(r.weight),
                                   r.weightUnit,
                                   numberText(r.length),
                                   r.period.isNull() ? QString() : r.period.toString(),
                                   r.periodUnit,
                                   r.delivery,
                                   r.sex == u"M"       ? QStringLiteral("Masculino")
                                       : r.sex == u"F" ? QStringLiteral("Feminino")
                                                       : QString(),
                                   r.alive};
        for (int c = 0; c < texts.size(); ++c) {
            auto *item = new QTableWidgetItem(texts.at(c));
            if (c == 0)
                item->setData(Qt::UserRole, r.id);
            grdPartos->setItem(i, c, item);
        }
    }
}

// Moves focus to the control for a refusal's field. Alive focuses the checked radio, so with no
// radio checked nothing gets focus. FirstControl picks the admission field unless setCD_INTERNACAO
// locked it, and the birth date otherwise.
void TfrmPartos::focus(BirthField field)
{
    QWidget *target = nullptr;
    switch (field) {
    case BirthField::Admission:
        target = QXDBEdtBtnCD_INTERNAMENTO;
        break;
    case BirthField::BirthDate:
        target = edtDT_NASCIMENTO;
        break;
    case BirthField::Length:
        target = edtESTATURA;
        break;
    case BirthField::PeriodUnit:
        target = cbxUND_PERIODO_GESTACAO;
        break;
    case BirthField::DeathDate:
        target = edtDT_OBITO;
        break;
    case BirthField::Alive:
        target = rgNAT_VIVO->checkedButton();
        break;
    case BirthField::FirstControl:
        target = QXDBEdtBtnCD_INTERNAMENTO->isEnabled() ? static_cast<QWidget *>(QXDBEdtBtnCD_INTERNAMENTO)
                                                        : static_cast<QWidget *>(edtDT_NASCIMENTO);
        break;
    }
    if (target)
        CheckSequence::focus(target);
}

// Returns 0 when no row is current or column 0 has no item. Callers take any id of 0 or less to
// mean "nothing selected".
int TfrmPartos::selectedId() const
{
    const int row = grdPartos->currentRow();
    if (row < 0 || !grdPartos->item(row, 0))
        return 0;
    return grdPartos->item(row, 0)->data(Qt::UserRole).toInt();
}

// Does nothing until an admission is accepted. btnGravar is held by ButtonsBusy for the rest of
// the method. Validation runs first and its refusal names the field to focus. The stillbirth
// question comes next, and declining it returns focus to the live/stillborn choice without saving.
void TfrmPartos::btnGravarClick()
{
    if (m_internacao <= 0)
        return;
    ButtonsBusy busy({btnGravar});
    const BirthEntry e = entry();
    if (const auto refusal = m_births.validate(e)) {
        Dialogs::warning(refusal->refusal.mensagem, {}, this);
        focus(refusal->field);
        return;
    }
    if (m_births.asksStillbirthChange(e) && !Dialogs::question(BirthRecords::StillbirthQuestion, {}, this)) {
        focus(BirthField::Alive);
        return;
    }
    try {
        m_births.save(e);
    } catch (const OperacaoRecusada &refused) {
        // What was typed stays on the screen.
        Dialogs::recusa(refused.recusa(), this);
        return;
    }
    // The code is copied because admissionExit sets m_internacao to 0 before it reloads. Writing
    // the code back and running admissionExit refreshes the header and list after the save.
    const int admission = m_internacao;
    newBirth();
    QXDBEdtBtnCD_INTERNAMENTO->setText(QString::number(admission));
    admissionExit();
}

// m_births.edit returns an entry with id 0 or less when the birth cannot be edited, and then only
// the list is reloaded. Otherwise m_editingId is set, so the next save carries this id.
void TfrmPartos::editSelected()
{
    const int id = selectedId();
    if (id <= 0 || m_internacao <= 0)
        return;
    const BirthEntry e = m_births.edit(id, m_internacao);
    if (e.id <= 0) {
        reloadList();
        return;
    }
    m_editingId = id;
    showEntry(e);
    CheckSequence::focus(edtDT_NASCIMENTO);
}

// If the deleted birth is the one open in the panel, the panel resets to a new birth so a later
// save does not carry the deleted id.
void TfrmPartos::deleteSelected()
{
    const int id = selectedId();
    if (id <= 0 || !Dialogs::question(BirthRecords::DeleteQuestion, {}, this))
        return;
    m_births.remove(id, m_internacao);
    if (m_editingId == id)
        newBirth();
    reloadList();
}

// finish runs only for an accepted admission. The message and the closing happen in every case.
void TfrmPartos::btnFinalizarClick()
{
    if (m_internacao > 0)
        m_births.finish(m_internacao);
    Dialogs::information(BirthRecords::FinishedMessage, {}, this);
    closeScreen();
}

void TfrmPartos::openSearch()
{
    // When births may be recorded after discharge, the admission search writes its result into the
    // code field and focus returns there. Otherwise the client search, limited to admitted female
    // patients, writes the admission code into the field, and admissionExit runs only when that
    // search reports a choice.
    if (m_births.birthsAfterDischarge()) {
        TfrmPesquisaInternacao::search(session(), this, TTipoResult::trInternacao, QXDBEdtBtnCD_INTERNAMENTO,
                                       TPesquisaInternadoTF::tpiInternado);
        CheckSequence::focus(QXDBEdtBtnCD_INTERNAMENTO);
        return;
    }
    TfrmPesquisaClientesNovo::Opcoes opcoes;
    opcoes.alvoInternacao = QXDBEdtBtnCD_INTERNAMENTO;
    opcoes.filtro = TFiltroPesquisaCliente::Internados;
    opcoes.sexo = TSexoPesquisa::Feminino;
    if (TfrmPesquisaClientesNovo::search(session(), this, opcoes))
        admissionExit();
}

} // namespace corvalis
