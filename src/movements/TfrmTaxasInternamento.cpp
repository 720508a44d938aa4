/*
 * Runs the screen that posts fees against an admission, writing each line to the database as it is
 * saved rather than collecting them in memory. The admission lookup's found and notFound signals
 * call load, which reads the admission through AdmissionFees, fills twelve detail fields from the
 * lookup's result columns, narrows the fee lookup to the admission's insurer and reloads the grid.
 * The fee lookup's signals run QXLkpCD_TAXAExit, which prices the fee for that insurer, while the
 * quantity field recomputes the total as it is typed. Saving and deleting go through confirmStep
 * and then reload the grid through entryReset. m_admission decides, through updateEnabled, whether
 * entry is possible.
 */
#include "TfrmTaxasInternamento.h"

#include "ScreenFields.h"

#include "AdmissionDataLookups.h"
#include "MovementLookups.h"
#include "TfrmPesquisaInternacao.h"
#include "db/TFrmConecta.h"
#include "services/DateTimeText.h"
#include "services/Session.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace corvalis {

using ScreenFields::lineEdit;

namespace {

QString dinheiro(double valor)
{
    // Uses the Brazilian Portuguese locale, so amounts get a comma for decimals, a dot for
    // thousands and the "R$" symbol.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toCurrencyString(valor, QStringLiteral("R$"));
}

} // namespace

TfrmTaxasInternamento::TfrmTaxasInternamento(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
{
    setObjectName(QStringLiteral("frmTaxasInternamento"));
    setWindowTitle(QStringLiteral("Lançamento de taxas do internamento"));
    buildScreen();
    // The map ties the refusal fields to the admission lookup, the fee lookup and the quantity
    // field.
    setFieldMap({{Recusa::Campo::Internacao, m_internacao},
                 {Recusa::Campo::Taxa, m_taxa},
                 {Recusa::Campo::Quantidade, edtQuantidade}});
    reset();
    // Focus goes to the admission only after reset has locked the entry widgets.
    CheckSequence::focus(m_internacao);
}

void TfrmTaxasInternamento::buildScreen()
{
    Connection &c = session().conecta().SQLCnPrincipal();
    auto *layout = new QVBoxLayout(this);

    auto *cabecalho = new QGroupBox(this);
    auto *grid = new QGridLayout(cabecalho);
    m_internacao = ScreenFields::lookup(c, MovementLookups::admission(), cabecalho, "QXDBEdtBtnCD_INTERNAMENTO");
    m_internacao->setMessagesEnabled(false);
    // The search writes the chosen admission into the lookup itself.
    m_internacao->setSearchHandler([this] {
        TfrmPesquisaInternacao::search(session(), this, TTipoResult::trInternacao, m_internacao,
                                       TPesquisaInternadoTF::tpiTodos);
    });
    grid->addWidget(new QLabel(QStringLiteral("Internação:"), cabecalho), 0, 0);
    grid->addWidget(m_internacao, 0, 1, 1, 3);
    const std::pair<const char *, QString> campos[] = {
        {"edtCliente", QStringLiteral("Cliente:")},
        {"edtDtNascimento", QStringLiteral("Data de nascimento:")},
        {"edtSexo", QStringLiteral("Sexo:")},
        {"edtConvenio", QStringLiteral("Convênio:")},
        {"edtEspecialidade", QStringLiteral("Especialidade:")},
        {"edtDtInternacao", QStringLiteral("Data de internação:")},
        {"edtSetor", QStringLiteral("Setor:")},
        {"edtQuarto", QStringLiteral("Quarto:")},
        {"edtLeito", QStringLiteral("Leito:")},
        {"edtTipoAposento", QStringLiteral("Tipo do Aposento:")},
        {"edtDescQuarto", QStringLiteral("Descrição do Quarto:")},
        {"edtDescLeito", QStringLiteral("Descrição do Leito:")},
    };
    // Each field goes into row 1 + i/2 and column (i%2)*2. For example, i = 5 gives row 3, with
    // the label in column 2 and the edit in column 3. showDetails fills m_detalhes by index, so
    // this order must match its values.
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

    auto *entrada = new QGroupBox(this);
    auto *linha = new QGridLayout(entrada);
    // Insurer 0 is used until load sets the definition for the admission's insurer.
    m_taxa = ScreenFields::lookup(c, AdmissionDataLookups::fee(0), entrada, "QXLkpCD_TAXA");
    m_taxa->setMessagesEnabled(false);
    edtVlUnitario = lineEdit(entrada, "edtVlUnitario");
    edtQuantidade = ScreenFields::textField(entrada, "edtQuantidade", 15);
    edtVlTotal = lineEdit(entrada, "edtVlTotal");
    btnGravar = new QPushButton(entrada);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnGravar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    btnGravar->setToolTip(QStringLiteral("Gravar"));
    linha->addWidget(new QLabel(QStringLiteral("Taxa:"), entrada), 0, 0);
    linha->addWidget(m_taxa, 0, 1, 1, 5);
    linha->addWidget(new QLabel(QStringLiteral("Valor unitário:"), entrada), 1, 0);
    linha->addWidget(edtVlUnitario, 1, 1);
    linha->addWidget(new QLabel(QStringLiteral("Quantidade:"), entrada), 1, 2);
    linha->addWidget(edtQuantidade, 1, 3);
    linha->addWidget(new QLabel(QStringLiteral("Valor Total:"), entrada), 1, 4);
    linha->addWidget(edtVlTotal, 1, 5);
    linha->addWidget(btnGravar, 1, 6);
    layout->addWidget(entrada);

    m_lista = new TQXGrid(this);
    m_lista->setObjectName(QStringLiteral("grdTaxas"));
    m_lista->setColumns({{QStringLiteral("CD_TAXA"), QStringLiteral("Código"), 70, GridColumn::Format::Integer},
                         {QStringLiteral("NM_TAXA"), QStringLiteral("Taxa"), 300, GridColumn::Format::Text},
                         {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), 90, GridColumn::Format::Decimal},
                         {QStringLiteral("VL_UNITARIO"), QStringLiteral("Vl. Unit."), 100, GridColumn::Format::Money},
                         {QStringLiteral("VL_TOTAL"), QStringLiteral("Total"), 100, GridColumn::Format::Money}});
    m_lista->setContextMenuPolicy(Qt::ActionsContextMenu);
    actEditar = new QAction(QStringLiteral("Editar"), m_lista);
    actEditar->setObjectName(QStringLiteral("actEditar"));
    actExcluir = new QAction(QStringLiteral("Excluir"), m_lista);
    actExcluir->setObjectName(QStringLiteral("actExcluir"));
    m_lista->addAction(actEditar);
    m_lista->addAction(actExcluir);
    layout->addWidget(m_lista, 1);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(lblStatus);

    // Both signals call load, which checks the code again through AdmissionFees.
    ErrorBoundary::connect(m_internacao, &TQXLockup::found, this, [this] { load(); });
    ErrorBoundary::connect(m_internacao, &TQXLockup::notFound, this, [this] { load(); });
    ErrorBoundary::connect(m_taxa, &TQXLockup::found, this, [this] { QXLkpCD_TAXAExit(); });
    ErrorBoundary::connect(m_taxa, &TQXLockup::notFound, this, [this] { QXLkpCD_TAXAExit(); });
    // textEdited fires only for typing. Code that calls setText on the quantity updates the total
    // itself.
    ErrorBoundary::connect(edtQuantidade, &QLineEdit::textEdited, this, [this] { updateTotal(); });
    ErrorBoundary::connect(edtQuantidade, &QLineEdit::editingFinished, this, [this] { edtQuantidadeExit(); });
    ErrorBoundary::connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    ErrorBoundary::connect(actEditar, &QAction::triggered, this, [this] { actEditarClick(); });
    ErrorBoundary::connect(actExcluir, &QAction::triggered, this, [this] { actExcluirClick(); });
}

int TfrmTaxasInternamento::admission() const
{
    return m_internacao->intCode();
}

double TfrmTaxasInternamento::quantity() const
{
    QString texto = edtQuantidade->text().trimmed();
    // A comma decimal is read as a dot: "2,5" gives 2.5, while empty or unreadable text gives 0.
    texto.replace(u',', u'.');
    bool ok = false;
    const double q = texto.toDouble(&ok);
    return ok ? q : 0.0;
}

void TfrmTaxasInternamento::reset()
{
    m_admission = {};
    for (QLineEdit *edit : m_detalhes)
        edit->clear();
    // statusText is given the emptied admission.
    lblStatus->setText(AdmissionFees::statusText(m_admission));
    lblStatus->setStyleSheet(QStringLiteral("color: black"));
    // This locks the entry before entryReset, which calls it again after the grid is filled.
    updateEnabled();
    entryReset();
}

void TfrmTaxasInternamento::entryReset()
{
    m_taxa->clear();
    edtQuantidade->clear();
    m_unitario = 0;
    edtVlUnitario->clear();
    edtVlTotal->clear();
    // This empty row set is built only to supply the column list.
    RowSet rows({QStringLiteral("CD_TAXA"), QStringLiteral("NM_TAXA"), QStringLiteral("QUANTIDADE"),
                 QStringLiteral("VL_UNITARIO"), QStringLiteral("VL_TOTAL")},
                {});
    QList<QVariantList> linhas;
    if (m_admission.encontrada)
        for (const FeeLine &l : AdmissionFees(session().conecta().SQLCnPrincipal()).lines(m_admission.internacao))
            linhas << QVariantList {l.taxa, l.nome, l.quantidade, l.unitario, l.total};
    m_lista->setRows(RowSet(rows.columns(), linhas));
    updateEnabled();
}

void TfrmTaxasInternamento::updateEnabled()
{
    // Entry is possible only for an admission that was found and is not yet billed.
    const bool editavel = m_admission.encontrada && !m_admission.faturada;
    m_taxa->setEnabled(editavel);
    edtQuantidade->setEnabled(editavel);
    btnGravar->setEnabled(editavel);
    // Editing and deleting also need at least one row. This is why updateEnabled runs after the
    // grid is filled.
    const bool menu = editavel && !m_lista->isEmpty();
    actEditar->setEnabled(menu);
    actExcluir->setEnabled(menu);
}

void TfrmTaxasInternamento::QXDBEdtBtnCD_INTERNAMENTOExit()
{
    // Looking the code up loads the admission (see the field's signals).
    m_internacao->FindRecord();
}

void TfrmTaxasInternamento::load()
{
    const int codigo = admission();
    // A code of zero or less returns at once and leaves whatever is shown.
    if (codigo <= 0)
        return;
    AdmissionFees fees(session().conecta().SQLCnPrincipal());
    const AdmissionFees::Admission a = fees.load(codigo);
    if (!a.encontrada) {
        showRefusal(AdmissionFees::admissionNotFound());
        // The lookup is cleared and the screen reset, so no half-loaded admission stays.
        m_internacao->clear();
        reset();
        CheckSequence::focus(m_internacao);
        return;
    }
    m_admission = a;
    showDetails();
    // From here on, fee searches show only the fees of this admission's insurer.
    m_taxa->setDefinition(AdmissionDataLookups::fee(a.convenio));
    lblStatus->setText(AdmissionFees::statusText(a));
    // Red marks a billed admission and green an open one. Focus moves to the fee only when it is
    // open.
    lblStatus->setStyleSheet(a.faturada ? QStringLiteral("color: red") : QStringLiteral("color: green"));
    entryReset();
    if (!a.faturada)
        CheckSequence::focus(m_taxa);
}

void TfrmTaxasInternamento::showDetails()
{
    // The values come from the lookup's result columns, not from the loaded admission.
    const auto text
        = [this](const char *coluna) { return m_internacao->resultValue(QString::fromLatin1(coluna)).toString(); };
    const QStringList valores {
        QStringLiteral("%1 - %2").arg(text("CD_PACIENTE"), text("NM_PACIENTE")),
        m_internacao->resultValue(QStringLiteral("DT_NASCIMENTO")).toDate().toString(QStringLiteral("dd/MM/yyyy")),
        text("SEXO"),
        QStringLiteral("%1 - %2").arg(text("CD_CONVENIO"), text("NM_CONVENIO")),
        text("NM_ESPECIALIDADE"),
        DateTimeText::formatDateTime(m_internacao->resultValue(QStringLiteral("DT_INTERNACAO")).toDateTime()),
        text("NM_SETOR"),
        text("CD_QUARTO"),
        text("LEITO"),
        text("NM_TIPO_APOSENTO"),
        text("NM_QUARTO"),
        text("NM_LEITO"),
    };
    // The loop stops at the shorter of the two lists.
    for (int i = 0; i < m_detalhes.size() && i < valores.size(); ++i)
        m_detalhes.at(i)->setText(valores.at(i));
}

void TfrmTaxasInternamento::QXLkpCD_TAXAExit()
{
    const int taxa = m_taxa->intCode();
    // A fee is only priced once an admission is loaded.
    if (taxa <= 0 || !m_admission.encontrada)
        return;
    AdmissionFees fees(session().conecta().SQLCnPrincipal());
    const AdmissionFees::Fee fee = fees.fee(m_admission.convenio, taxa);
    if (const auto recusa = AdmissionFees::feeRefusal(fee)) {
        // For a refused fee the unit price falls to 0, and the total is recomputed from it.
        m_taxa->ClearResult();
        m_unitario = 0;
        edtVlUnitario->clear();
        updateTotal();
        showRefusal(*recusa);
        return;
    }
    // An existing line is edited rather than duplicated; the price is the
    // fee table's of now.
    if (const auto line = fees.line(m_admission.internacao, taxa); line && edtQuantidade->text().trimmed().isEmpty())
        edtQuantidade->setText(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(line->quantidade));
    m_unitario = fee.valor;
    edtVlUnitario->setText(dinheiro(m_unitario));
    updateTotal();
}

void TfrmTaxasInternamento::updateTotal()
{
    const double q = quantity();
    // The total is blank when the quantity is 0 or less. Otherwise AdmissionFees::total computes
    // it from the quantity and the current unit price.
    edtVlTotal->setText(q > 0 ? dinheiro(AdmissionFees::total(q, m_unitario)) : QString());
}

void TfrmTaxasInternamento::edtQuantidadeExit()
{
    updateTotal();
}

void TfrmTaxasInternamento::btnGravarClick()
{
    AdmissionFees fees(session().conecta().SQLCnPrincipal());
    // The values are read before confirmStep, so validate and store see the same admission, fee
    // and quantity.
    const int codigo = m_admission.internacao;
    const int taxa = m_taxa->intCode();
    const double q = quantity();
    if (!confirmStep(
            {btnGravar}, [&] { return fees.validate(codigo, taxa, q); },
            [&] {
                fees.store(codigo, taxa, q);
                return true;
            }))
        return;
    entryReset();
    CheckSequence::focus(m_taxa);
}

void TfrmTaxasInternamento::actEditarClick()
{
    // The enabled check makes a direct call do nothing on a billed admission or an empty grid.
    if (!actEditar->isEnabled() || m_lista->currentRowIndex() < 0)
        return;
    const int taxa = m_lista->currentValue(QStringLiteral("CD_TAXA")).toInt();
    // The quantity is set before the lookup runs, so QXLkpCD_TAXAExit keeps this row's quantity
    // instead of the stored one.
    edtQuantidade->setText(QLocale(QLocale::Portuguese, QLocale::Brazil)
                               .toString(m_lista->currentValue(QStringLiteral("QUANTIDADE")).toDouble()));
    m_taxa->setCode(taxa);
    m_taxa->FindRecord(false); // runs the fee's check
    CheckSequence::focus(m_taxa);
}

void TfrmTaxasInternamento::actExcluirClick()
{
    if (!actExcluir->isEnabled() || m_lista->currentRowIndex() < 0)
        return;
    // The fee is read from the current row before the question, and the default answer is No.
    const int taxa = m_lista->currentValue(QStringLiteral("CD_TAXA")).toInt();
    if (!Dialogs::question(AdmissionFees::PerguntaExcluir, AdmissionFees::Titulo, this, Dialogs::Answer::No))
        return;
    AdmissionFees fees(session().conecta().SQLCnPrincipal());
    const int codigo = m_admission.internacao;
    // Deletion has no validation step. btnGravar is given as the button to keep busy during the
    // removal.
    if (!confirmStep(
            {btnGravar}, [] { return std::optional<Recusa>(); },
            [&] {
                fees.remove(codigo, taxa);
                return true;
            }))
        return;
    // The grid is reloaded, so the deleted line disappears and the menu actions follow the new row
    // count.
    entryReset();
    CheckSequence::focus(m_taxa);
}

} // namespace corvalis
