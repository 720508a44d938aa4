/*
 * Runs the patient search dialog. The caller's Opcoes decide which patients are listed (everyone,
 * those in hospital, or recent discharges), the grid's columns, and which widgets receive the
 * chosen codes. queryOptions turns Opcoes into the query's options before anything else is built,
 * filling in the discharge window from the settings. search runs m_query on the session's
 * connection with the chosen field, the text and the "anywhere" flag. choose reads REGISTRO and
 * CD_INTERNAMENTO from the current row, writes them into the target widgets through
 * SearchTarget::write, and accepts. The static search shows the dialog and reports whether a
 * patient was chosen.
 */
#include "TfrmPesquisaClientesNovo.h"

#include "SearchTarget.h"
#include "services/BaseServices.h"
#include "services/Session.h"
#include "services/SystemSettings.h"
#include "ui/controls/TQXGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// Runs in the constructor's initializer list, before m_query exists. A negative diasAltas becomes
// the ReturnAfterDischargeDays setting plus 20: a setting of 10 gives 30.
PesquisaClientesQuery::Opcoes queryOptions(Session &session, const TfrmPesquisaClientesNovo::Opcoes &o)
{
    PesquisaClientesQuery::Opcoes q;
    q.filtro = o.filtro;
    q.sexo = o.sexo;
    q.status = o.status;
    q.diasAltas = o.diasAltas >= 0 ? o.diasAltas
                                   : session.services().config.number(SystemSettings::ReturnAfterDischargeDays) + 20;
    return q;
}

} // namespace

TfrmPesquisaClientesNovo::TfrmPesquisaClientesNovo(Session &session, QWidget *owner, const Opcoes &opcoes)
    : QDialog(owner)
    , m_session(session)
    , m_opcoes(opcoes)
    , m_query(queryOptions(session, opcoes))
{
    setObjectName(QStringLiteral("frmPesquisaClientesNovo"));
    setWindowTitle(QStringLiteral("Pesquisa de clientes"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    QString filtro;
    switch (opcoes.filtro) {
    case TFiltroPesquisaCliente::Todos:
        filtro = QStringLiteral("Todos os clientes");
        break;
    case TFiltroPesquisaCliente::Internados:
        filtro = QStringLiteral("Clientes internados");
        break;
    case TFiltroPesquisaCliente::Altas:
        filtro = QStringLiteral("Clientes com alta nos últimos %1 dias").arg(m_query.opcoes().diasAltas);
        break;
    }
    if (opcoes.sexo == TSexoPesquisa::Feminino)
        filtro += QStringLiteral(" (somente sexo feminino)");
    else if (opcoes.sexo == TSexoPesquisa::Masculino)
        filtro += QStringLiteral(" (somente sexo masculino)");
    if (opcoes.status == TStatusClientePesquisa::Todos)
        filtro += QStringLiteral(", ativos e inativos");
    else if (opcoes.status == TStatusClientePesquisa::Inativos)
        filtro += QStringLiteral(", somente inativos");
    auto *filterLabel = new QLabel(filtro, this);
    filterLabel->setObjectName(QStringLiteral("lblFiltro"));
    QFont bold = filterLabel->font();
    bold.setBold(true);
    filterLabel->setFont(bold);
    layout->addWidget(filterLabel);

    auto *message = new QLabel(opcoes.mensagem, this);
    message->setObjectName(QStringLiteral("lblMensagem"));
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("color: #8a1c1c;"));
    // The message line takes no space when the caller gave no message.
    message->setVisible(!opcoes.mensagem.isEmpty());
    layout->addWidget(message);

    auto *top = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Pesquisar &por:"), this);
    m_field = new QComboBox(this);
    m_field->setObjectName(QStringLiteral("cmbCampo"));
    // Each item's data is the TCampoPesquisaCliente value as an int; search casts it back, and the
    // field-change handler compares it with Nome.
    m_field->addItem(QStringLiteral("Nome"), int(TCampoPesquisaCliente::Nome));
    m_field->addItem(QStringLiteral("Código"), int(TCampoPesquisaCliente::Codigo));
    m_field->addItem(QStringLiteral("Prontuário"), int(TCampoPesquisaCliente::Prontuario));
    m_field->addItem(QStringLiteral("CPF"), int(TCampoPesquisaCliente::Cpf));
    m_field->addItem(QStringLiteral("Data de nascimento"), int(TCampoPesquisaCliente::Nascimento));
    m_field->addItem(QStringLiteral("Nome da mãe"), int(TCampoPesquisaCliente::Mae));
    label->setBuddy(m_field);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("edtPesquisa"));
    m_text->setPlaceholderText(QStringLiteral("Digite e tecle Enter"));
    m_text->installEventFilter(this);
    auto *searchButton = new QPushButton(QStringLiteral("P&esquisar"), this);
    searchButton->setObjectName(QStringLiteral("btnPesquisar"));
    searchButton->setAutoDefault(false);
    top->addWidget(label);
    top->addWidget(m_field);
    top->addWidget(m_text, 1);
    top->addWidget(searchButton);
    layout->addLayout(top);
    // The box starts enabled, which suits the first item, Nome. The handler connected later only
    // updates it when the field changes.
    m_anywhere = new QCheckBox(QStringLiteral("Procurar em &qualquer parte do nome"), this);
    m_anywhere->setObjectName(QStringLiteral("chkQualquerParte"));
    layout->addWidget(m_anywhere);

    m_grid = new TQXGrid(this);
    m_grid->setObjectName(QStringLiteral("grdClientes"));
    // setUpColumns reads m_opcoes.filtro and needs m_grid, so it must run after the grid is
    // created.
    setUpColumns();
    layout->addWidget(m_grid, 1);

    auto *bottom = new QHBoxLayout;
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblTotal"));
    auto *choose = new QPushButton(QStringLiteral("&Selecionar"), this);
    choose->setObjectName(QStringLiteral("btnSelecionar"));
    choose->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    cancel->setAutoDefault(false);
    bottom->addWidget(m_count, 1);
    bottom->addWidget(choose);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);

    connect(searchButton, &QPushButton::clicked, this, [this] { search(); });
    connect(choose, &QPushButton::clicked, this, &TfrmPesquisaClientesNovo::choose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &TQXGrid::chosenRow, this, &TfrmPesquisaClientesNovo::choose);
    // Changing the field does not search again; it only enables "anywhere" for Nome and puts focus
    // back in the text.
    connect(m_field, &QComboBox::currentIndexChanged, this, [this] {
        const bool name = m_field->currentData().toInt() == int(TCampoPesquisaCliente::Nome);
        m_anywhere->setEnabled(name);
        m_text->setFocus();
    });

    int width = 0;
    for (const GridColumn &column : m_grid->rowModel()->columns())
        width += column.width;
    resize(std::max(640, width + 70), 480);
    m_text->setFocus();
    // The lists of patients in hospital and of recent discharges are short:
    // they show at once. The whole register waits for a name.
    if (opcoes.filtro != TFiltroPesquisaCliente::Todos)
        search();
    else
        m_count->setText(QStringLiteral("Digite o início do nome e tecle Enter."));
}

// Only the Internados and Altas sets have CD_INTERNAMENTO, the value choose writes into the
// admission target. REGISTRO is in all three sets.
void TfrmPesquisaClientesNovo::setUpColumns()
{
    using F = GridColumn::Format;
    QList<GridColumn> columns;
    switch (m_opcoes.filtro) {
    case TFiltroPesquisaCliente::Todos:
        columns = {{QStringLiteral("REGISTRO"), QStringLiteral("Código"), 70, F::Integer},
                   {QStringLiteral("NOME"), QStringLiteral("Nome"), 280, F::Text},
                   {QStringLiteral("NASCIMENTO"), QStringLiteral("Nascimento"), 90, F::Date},
                   {QStringLiteral("MAE"), QStringLiteral("Mãe"), 220, F::Text},
                   {QStringLiteral("CPF_CLI"), QStringLiteral("CPF"), 110, F::Text},
                   {QStringLiteral("PRONTUARIO"), QStringLiteral("Prontuário"), 80, F::Text}};
        break;
    case TFiltroPesquisaCliente::Internados:
        columns = {{QStringLiteral("CD_INTERNAMENTO"), QStringLiteral("Internação"), 80, F::Integer},
                   {QStringLiteral("REGISTRO"), QStringLiteral("Código"), 70, F::Integer},
                   {QStringLiteral("NOME"), QStringLiteral("Nome"), 260, F::Text},
                   {QStringLiteral("DT_INTERNACAO"), QStringLiteral("Internado em"), 115, F::DateTime},
                   {QStringLiteral("NM_SETOR"), QStringLiteral("Setor"), 150, F::Text},
                   {QStringLiteral("CD_QUARTO"), QStringLiteral("Quarto"), 60, F::Integer},
                   {QStringLiteral("LEITO"), QStringLiteral("Leito"), 50, F::Integer}};
        break;
    case TFiltroPesquisaCliente::Altas:
        columns = {{QStringLiteral("CD_INTERNAMENTO"), QStringLiteral("Internação"), 80, F::Integer},
                   {QStringLiteral("REGISTRO"), QStringLiteral("Código"), 70, F::Integer},
                   {QStringLiteral("NOME"), QStringLiteral("Nome"), 260, F::Text},
                   {QStringLiteral("DT_INTERNACAO"), QStringLiteral("Internado em"), 115, F::DateTime},
                   {QStringLiteral("DT_ALTA"), QStringLiteral("Alta em"), 115, F::DateTime},
                   {QStringLiteral("PODE_RETORNAR"), QStringLiteral("Pode retornar"), 90, F::Text}};
        break;
    }
    m_grid->setColumns(columns);
}

void TfrmPesquisaClientesNovo::search()
{
    // Turns the combo's int data back into the field enum for the query.
    const auto field = TCampoPesquisaCliente(m_field->currentData().toInt());
    // The raw text goes to the query untrimmed, together with whether "anywhere" is checked.
    const RowSet rows = m_query.run(m_session.services().connection, field, m_text->text(), m_anywhere->isChecked());
    m_grid->setRows(rows);
    // The count comes from the row set itself. Reaching maxRows means the query's cap was hit, so
    // the "refine" message shows.
    const int n = int(rows.size());
    if (n == 0)
        m_count->setText(QStringLiteral("Nenhum cliente encontrado."));
    else if (n >= m_query.opcoes().maxRows)
        m_count->setText(QStringLiteral("Mostrando os primeiros %1 clientes: refine a pesquisa.").arg(n));
    else
        m_count->setText(QStringLiteral("%1 cliente(s) encontrado(s).").arg(n));
}

bool TfrmPesquisaClientesNovo::choose()
{
    const int row = m_grid->currentRowIndex();
    if (row < 0)
        return false;
    // The codes are kept so that chosenRecord and chosenAdmission can report them after the dialog
    // closes.
    m_registro = m_grid->value(row, QStringLiteral("REGISTRO")).toInt();
    m_internacao = m_grid->value(row, QStringLiteral("CD_INTERNAMENTO")).toInt();
    // The patient target is written whenever one was given. The admission target is written only
    // for a code above 0, so a row with no admission code leaves it untouched.
    if (m_opcoes.alvoCliente)
        SearchTarget::write(m_opcoes.alvoCliente, m_registro);
    if (m_opcoes.alvoInternacao && m_internacao > 0)
        SearchTarget::write(m_opcoes.alvoInternacao, m_internacao);
    accept();
    return true;
}

bool TfrmPesquisaClientesNovo::search(Session &session, QWidget *owner, const Opcoes &opcoes)
{
    TfrmPesquisaClientesNovo dialog(session, owner, opcoes);
    // The dialog lives on the stack; true only when choose accepted it, and by then the targets
    // have already been written.
    return dialog.exec() == QDialog::Accepted;
}

bool TfrmPesquisaClientesNovo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Here Enter always searches again; a row is picked from the grid with a double click
            // or Selecionar. Focus moves to the grid only when rows were found.
            search();
            if (!m_grid->isEmpty())
                m_grid->setFocus();
            return true;
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            m_grid->setFocus();
            // Down or PageDown selects the first row when none is current, so the list is at once
            // usable from the keyboard.
            m_grid->setCurrentRowIndex(std::max(0, m_grid->currentRowIndex()));
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace corvalis
