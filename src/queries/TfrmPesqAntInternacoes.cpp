/*
 * Looks up a patient, fills a read-only header from m_query, lists that patient's admissions from
 * the same query, and prints one of four reports through a local TfrmModeloRelatorioImpressos
 * subclass. The four print buttons are enabled only while the admissions grid has rows; reset and
 * loadPatient keep them in step through setButtons. Each button creates its report from
 * ReportRegistry by form name and passes a single code to preview: the patient's, or the selected
 * admission's.
 */
#include "TfrmPesqAntInternacoes.h"

#include "ReportRegistry.h"
#include "TfrmModeloRelatorioImpressos.h"
#include "services/BaseServices.h"
#include "services/Session.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"
#include "ui/search/TfrmPesquisaClientesNovo.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

TfrmPesqAntInternacoes::TfrmPesqAntInternacoes(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
    , m_query(session.services().connection)
{
    setObjectName(QStringLiteral("frmPesqAntInternacoes"));
    setWindowTitle(QStringLiteral("Pesquisar internações"));
    auto *layout = new QVBoxLayout(this);

    auto *group = new QGroupBox(QStringLiteral("Pesquisar cliente: "), this);
    auto *grid = new QGridLayout(group);
    m_patient = new TQXLockup(session.services().connection, OldAdmissionSearchQuery::patientLookup(), group);
    m_patient->setObjectName(QStringLiteral("QXLkpREGISTRO"));
    m_patient->setMessagesEnabled(false);
    m_patient->setSearchHandler([this] {
        TfrmPesquisaClientesNovo::Opcoes options;
        options.alvoCliente = m_patient;
        options.filtro = TFiltroPesquisaCliente::Todos;
        TfrmPesquisaClientesNovo::search(this->session(), this, options);
    });
    grid->addWidget(new QLabel(QStringLiteral("Cliente:"), group), 0, 0);
    grid->addWidget(m_patient, 0, 1, 1, 5);
    // There are thirteen header fields. Each is stored in m_header under its column name so that
    // loadPatient can fill it from the header row by key.
    const struct
    {
        const char16_t *caption;
        const char *column;
    } fields[] = {{u"End.:", "ENDERECO"},
                  {u"N°:", "NUMERO"},
                  {u"Bairro:", "BAIRRO"},
                  {u"Cidade:", "CIDADE"},
                  {u"CEP:", "CEP"},
                  {u"Sexo:", "SEXO"},
                  {u"Dt. nasc.:", "NASCIMENTO"},
                  {u"Telefone:", "TELEFONE"},
                  {u"Pront.:", "PRONTUARIO"},
                  {u"CPF:", "CPF_CLI"},
                  {u"Doc.:", "CGC"},
                  {u"Mãe:", "MAE"},
                  {u"Responsável:", "RESPONSAVEL"}};
    int i = 0;
    for (const auto &f : fields) {
        auto *field = new QLineEdit(group);
        const QString column = QString::fromLatin1(f.column);
        field->setObjectName(QStringLiteral("edt") + column);
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        m_header.insert(column, field);
        // Three caption/edit pairs per row sit below the lookup: field i goes to grid row 1 + i/3
        // at columns 2*(i%3) and 2*(i%3)+1. For example, i = 4 (CEP) lands in row 2, columns 2 and
        // 3.
        grid->addWidget(new QLabel(QStringView(f.caption).toString(), group), 1 + i / 3, (i % 3) * 2);
        grid->addWidget(field, 1 + i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    layout->addWidget(group);

    auto *list = new QGroupBox(QStringLiteral("Internações: "), this);
    auto *listLayout = new QVBoxLayout(list);
    using F = GridColumn::Format;
    m_admissions = new TQXGrid(list);
    m_admissions->setObjectName(QStringLiteral("grdInternacoes"));
    m_admissions->setColumns({{QStringLiteral("DT_INTERNACAO"), QStringLiteral("Dt. internação"), 115, F::DateTime},
                              {QStringLiteral("DT_ALTA"), QStringLiteral("Dt. alta"), 115, F::DateTime},
                              {QStringLiteral("CD_QUARTO"), QStringLiteral("Quarto"), 60, F::Integer},
                              {QStringLiteral("CD_LEITO"), QStringLiteral("Leito"), 50, F::Integer},
                              {QStringLiteral("NM_CONVENIO"), QStringLiteral("Convênio"), 150, F::Text},
                              {QStringLiteral("NM_MEDICO"), QStringLiteral("Médico"), 170, F::Text},
                              {QStringLiteral("NM_ESPECIALIDADE"), QStringLiteral("Especialidade"), 150, F::Text},
                              {QStringLiteral("NM_TP_ALTA"), QStringLiteral("Tipo de alta"), 150, F::Text}});
    listLayout->addWidget(m_admissions);
    layout->addWidget(list, 1);

    auto *buttons = new QHBoxLayout;
    // Buttons are added left to right in call order, and the stretch after them keeps them to the
    // left.
    auto button = [&](const char16_t *caption, const char *name) {
        auto *b = new QPushButton(QStringView(caption).toString(), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    m_printAdmissions = button(u"Imprimir internações", "btnImprimirInternacoes");
    m_printBill = button(u"Imprimir consumo", "btnImprimirConsumo");
    m_sheet = button(u"Ficha de int. e alta", "btnFichaInternacaoAlta");
    m_susReport = button(u"Laudo SUS", "btnLaudoSus");
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // The found code is loaded as the patient. When that fails, loadPatient has already shown its
    // message and reset the form, and focus returns to the lookup.
    ErrorBoundary::connect(m_patient, &TQXLockup::found, this, [this](const QVariant &code) {
        if (!loadPatient(code.toInt()))
            m_patient->setFocus();
    });
    ErrorBoundary::connect(m_patient, &TQXLockup::notFound, this, [this] {
        Dialogs::warning(QStringLiteral("Registro não localizado, verifique!"), {}, this);
        reset();
        m_patient->setFocus();
    });
    ErrorBoundary::connect(m_printAdmissions, &QPushButton::clicked, this, &TfrmPesqAntInternacoes::printAdmissions);
    ErrorBoundary::connect(m_printBill, &QPushButton::clicked, this, &TfrmPesqAntInternacoes::printBill);
    ErrorBoundary::connect(m_sheet, &QPushButton::clicked, this, &TfrmPesqAntInternacoes::printSheet);
    ErrorBoundary::connect(m_susReport, &QPushButton::clicked, this, &TfrmPesqAntInternacoes::printSusReport);
    resize(900, 600);
    // reset at the end leaves the print buttons disabled until a patient with admissions is
    // loaded.
    reset();
}

void TfrmPesqAntInternacoes::reset()
{
    for (QLineEdit *field : std::as_const(m_header))
        field->clear();
    // An empty RowSet clears the grid, and setButtons then disables every button.
    m_admissions->setRows(RowSet());
    setButtons();
}

void TfrmPesqAntInternacoes::setButtons()
{
    // All four buttons share one state: enabled when the grid has at least one row.
    const bool any = !m_admissions->isEmpty();
    for (QPushButton *b : {m_printAdmissions, m_printBill, m_sheet, m_susReport})
        b->setEnabled(any);
}

bool TfrmPesqAntInternacoes::loadPatient(int registro)
{
    const RowSet header = m_query.header(registro);
    // No header row means no such registro. The form is cleared, and false tells the found handler
    // to refocus the lookup.
    if (header.isEmpty()) {
        Dialogs::information(QStringLiteral("Registro não localizado, verifique!"), {}, this);
        reset();
        return false;
    }
    for (auto it = m_header.cbegin(); it != m_header.cend(); ++it) {
        const QVariant value = header.value(0, it.key());
        // NASCIMENTO is shown as a day-first date and every other column as trimmed text, all read
        // from the first header row.
        it.value()->setText(it.key() == u"NASCIMENTO" ? value.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                      : value.toString().trimmed());
    }
    m_admissions->setRows(m_query.admissions(registro));
    setButtons();
    return true;
}

int TfrmPesqAntInternacoes::selectedAdmission() const
{
    // With no rows the selected admission is 0, which preview treats as nothing to print.
    return m_admissions->isEmpty() ? 0 : m_admissions->currentValue(QStringLiteral("CD_INTERNACAO")).toInt();
}

void TfrmPesqAntInternacoes::preview(std::unique_ptr<ReportType> reportType, const QString &name, int code)
{
    // Nothing runs when the registry returned no report type or when the code is zero or below.
    if (!reportType || code <= 0)
        return;
    // The printouts of one code run as the forms of an admission do: the
    // code reaches the report under its value name.
    class OneValue : public TfrmModeloRelatorioImpressos
    {
    public:
        OneValue(Session &session, std::unique_ptr<ReportType> type, QString name, int code)
            : TfrmModeloRelatorioImpressos(session, std::move(type))
            , m_name(std::move(name))
            , m_code(code)
        { }
        // The base form's values are kept and the code is added as text under the given name. For
        // example, name CD_INTERNAMENTO and code 1234 give the value "1234".
        ReportValues values() const override
        {
            ReportValues v = TfrmModeloRelatorioImpressos::values();
            v.set(m_name, QString::number(m_code));
            return v;
        }

    private:
        QString m_name;
        int m_code;
    };
    OneValue form(session(), std::move(reportType), name, code);
    // A std::exception thrown during report generation is shown in an error dialog titled with
    // this window's title instead of leaving the slot.
    try {
        form.GeraRelatorio(code, false, 1);
    } catch (const std::exception &error) {
        Dialogs::error(QString::fromUtf8(error.what()), windowTitle(), this);
    }
}

void TfrmPesqAntInternacoes::printAdmissions()
{
    // This report takes the lookup's patient code, not the selected admission.
    preview(ReportRegistry::instance().create(QStringLiteral("TfrmRelAntInternacoesCliente")),
            QStringLiteral("CLIENTE"), m_patient->intCode());
}

void TfrmPesqAntInternacoes::printBill()
{
    preview(ReportRegistry::instance().create(QStringLiteral("TfrmRelAntConsumo")), QStringLiteral("INTERNACAO"),
            selectedAdmission());
}

void TfrmPesqAntInternacoes::printSheet()
{
    // The value of cadastros.GetQXCODCLIENTE() picks the sheet form: 6 selects TfrmRel216Antigo
    // and any other value selects TfrmRel69Antigo.
    const QString form = session().services().cadastros.GetQXCODCLIENTE() == 6 ? QStringLiteral("TfrmRel216Antigo")
                                                                               : QStringLiteral("TfrmRel69Antigo");
    preview(ReportRegistry::instance().create(form), QStringLiteral("CD_INTERNAMENTO"), selectedAdmission());
}

void TfrmPesqAntInternacoes::printSusReport()
{
    // The SUS report reads the current admission tables: an old code there
    // may be another patient's admission, which is never printed for this one.
    if (!m_query.isAdmissionOf(selectedAdmission(), m_patient->intCode())) {
        Dialogs::information(QStringLiteral("Internação não localizada, verifique!"), {}, this);
        return;
    }
    preview(ReportRegistry::instance().create(QStringLiteral("TfrmRelLaudoSus")), QStringLiteral("CD_INTERNAMENTO"),
            selectedAdmission());
}

} // namespace corvalis
