/*
 * Builds and runs the modal emergency-care movement search. The patient lookup, both dates, the
 * not-finished box and the Pesquisar button all call refresh. refresh builds a Filtro from the
 * current controls, runs the query and rebuilds the grid with the first row current. The
 * constructor seeds the dates from filtroInicial for today and runs a first refresh, so the list
 * is filled before the dialog shows. choose writes the chosen COD_ID into the target widget and
 * accepts; search reports whether a code above zero was picked.
 */
#include "TfrmPesquisaProntoAtendimento.h"

#include "services/BaseServices.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXMaskEdit.h"
#include "ui/search/SearchTarget.h"
#include "ui/search/TfrmPesquisaClientesNovo.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// These names are shared by the grid's columns and by the RowSet that refresh builds. COD_ID has
// no grid column defined, yet choose can still read it from the rows.
const QString CodId = QStringLiteral("COD_ID");
const QString DtAtendimento = QStringLiteral("DT_ATENDIMENTO");
const QString NrCartaoSus = QStringLiteral("NR_CARTAO_SUS");
const QString NmCliente = QStringLiteral("NM_CLIENTE");

} // namespace

TfrmPesquisaProntoAtendimento::TfrmPesquisaProntoAtendimento(Session &session, QWidget *owner, QWidget *alvo)
    : QDialog(owner)
    , m_session(session)
    , m_query(session.services().connection)
    , m_alvo(alvo)
{
    setObjectName(QStringLiteral("frmPesquisaProntoAtendimento"));
    setWindowTitle(QStringLiteral("Pesquisa movimentos do Pronto Atendimento"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    auto *cabecalho = new QGridLayout;
    auto *rotuloCliente = new QLabel(QStringLiteral("Cliente:"), this);
    m_lkpCliente = new TQXLockup(session.services().connection, EmergencyCareSearchQuery::patientLookup(), this);
    m_lkpCliente->setObjectName(QStringLiteral("QXLkpREGISTRO"));
    m_lkpCliente->setSearchHandler([this] { searchPatient(); });
    rotuloCliente->setBuddy(m_lkpCliente->codeEdit());
    cabecalho->addWidget(rotuloCliente, 0, 0);
    cabecalho->addWidget(m_lkpCliente, 0, 1, 1, 5);

    m_dtInicial = new TQXMaskEdit(TQXMaskEdit::MascaraData, this);
    m_dtInicial->setObjectName(QStringLiteral("edtDtInicial"));
    m_dtFinal = new TQXMaskEdit(TQXMaskEdit::MascaraData, this);
    m_dtFinal->setObjectName(QStringLiteral("edtDtFinal"));
    auto *rotuloInicial = new QLabel(QStringLiteral("Dt. Inicial:"), this);
    rotuloInicial->setBuddy(m_dtInicial);
    auto *rotuloFinal = new QLabel(QStringLiteral("Dt. Final:"), this);
    rotuloFinal->setBuddy(m_dtFinal);
    m_naoFinalizados = new QCheckBox(QStringLiteral("Somente não finalizados"), this);
    m_naoFinalizados->setObjectName(QStringLiteral("chkSomenteNaoFinalizados"));
    m_pesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    m_pesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    // Turning autoDefault off keeps this button from becoming the dialog's default, so Enter in a
    // field does not also press it.
    m_pesquisar->setAutoDefault(false);
    cabecalho->addWidget(rotuloInicial, 1, 0);
    cabecalho->addWidget(m_dtInicial, 1, 1);
    cabecalho->addWidget(rotuloFinal, 1, 2);
    cabecalho->addWidget(m_dtFinal, 1, 3);
    cabecalho->addWidget(m_naoFinalizados, 1, 4);
    cabecalho->addWidget(m_pesquisar, 1, 5);
    cabecalho->setColumnStretch(4, 1);
    layout->addLayout(cabecalho);

    using F = GridColumn::Format;
    m_lista = new TQXGrid(this);
    m_lista->setObjectName(QStringLiteral("grdAtendimentos"));
    m_lista->setColumns({{DtAtendimento, QStringLiteral("Data"), 115, F::DateTime},
                         {NrCartaoSus, QStringLiteral("Nr. Cartão SUS"), 150, F::Text},
                         {NmCliente, QStringLiteral("Cliente"), 320, F::Text}});
    layout->addWidget(m_lista, 1);

    // Any change of filter reruns the query at once.
    ErrorBoundary::connect(m_lkpCliente, &TQXLockup::found, this, &TfrmPesquisaProntoAtendimento::refresh);
    ErrorBoundary::connect(m_dtInicial, &QLineEdit::editingFinished, this, &TfrmPesquisaProntoAtendimento::refresh);
    ErrorBoundary::connect(m_dtFinal, &QLineEdit::editingFinished, this, &TfrmPesquisaProntoAtendimento::refresh);
    ErrorBoundary::connect(m_naoFinalizados, &QCheckBox::toggled, this, &TfrmPesquisaProntoAtendimento::refresh);
    ErrorBoundary::connect(m_pesquisar, &QPushButton::clicked, this, [this] {
        ButtonsBusy ocupado({m_pesquisar});
        refresh();
    });
    ErrorBoundary::connect(m_lista, &TQXGrid::chosenRow, this, &TfrmPesquisaProntoAtendimento::choose);

    setTabOrder(m_lkpCliente, m_dtInicial);
    setTabOrder(m_dtInicial, m_dtFinal);
    setTabOrder(m_dtFinal, m_naoFinalizados);
    setTabOrder(m_naoFinalizados, m_pesquisar);
    setTabOrder(m_pesquisar, m_lista);

    // The initial period comes from the query for today's date. The refresh after it fills the
    // list before exec shows the dialog.
    const EmergencyCareSearchQuery::Filtro inicial = EmergencyCareSearchQuery::filtroInicial(QDate::currentDate());
    m_dtInicial->setDate(inicial.inicio);
    m_dtFinal->setDate(inicial.fim);
    refresh();

    resize(640, 480);
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    // Focus starts on the list, which already holds the rows from the first refresh.
    m_lista->setFocus();
}

TfrmPesquisaProntoAtendimento::~TfrmPesquisaProntoAtendimento() = default;

bool TfrmPesquisaProntoAtendimento::search(Session &session, QWidget *owner, QWidget *alvo)
{
    TfrmPesquisaProntoAtendimento pesquisa(session, owner, alvo);
    pesquisa.exec();
    // chosenAttendance stays 0 when the dialog closes without a choice, so the result is false.
    return pesquisa.chosenAttendance() > 0;
}

EmergencyCareSearchQuery::Filtro TfrmPesquisaProntoAtendimento::filter() const
{
    EmergencyCareSearchQuery::Filtro f;
    f.paciente = m_lkpCliente->intCode();
    // A date that is not a real day lists nothing for the period.
    f.inicio = m_dtInicial->date();
    f.fim = m_dtFinal->date();
    f.somenteNaoFinalizados = m_naoFinalizados->isChecked();
    return f;
}

void TfrmPesquisaProntoAtendimento::refresh()
{
    // Each refresh replaces every row in the grid with the query result.
    const QList<EmergencyCareSearchQuery::Linha> linhas = m_query.search(filter());
    QList<QVariantList> valores;
    valores.reserve(linhas.size());
    for (const EmergencyCareSearchQuery::Linha &l : linhas)
        valores << QVariantList {l.codId, l.momento, l.nrCartaoSus, l.nmCliente};
    m_lista->setRows(RowSet({CodId, DtAtendimento, NrCartaoSus, NmCliente}, valores));
    // The first row becomes current, so Enter can choose at once.
    if (!m_lista->isEmpty())
        m_lista->setCurrentRowIndex(0);
}

void TfrmPesquisaProntoAtendimento::searchPatient()
{
    TfrmPesquisaClientesNovo::Opcoes opcoes;
    opcoes.alvoCliente = m_lkpCliente;
    opcoes.filtro = TFiltroPesquisaCliente::Todos;
    TfrmPesquisaClientesNovo::search(m_session, this, opcoes);
    // After the patient search, a code of 0 or below returns the focus to the code field.
    if (m_lkpCliente->intCode() <= 0)
        CheckSequence::focus(m_lkpCliente->codeEdit());
}

void TfrmPesquisaProntoAtendimento::choose()
{
    const int linha = m_lista->currentRowIndex();
    // When the list is empty or has no current row, nothing is chosen and the dialog stays open.
    if (m_lista->isEmpty() || linha < 0)
        return;
    // Reads COD_ID, which has no grid column, from the current row.
    m_escolhido = m_lista->value(linha, CodId).toInt();
    SearchTarget::write(m_alvo, m_escolhido);
    accept();
}

} // namespace corvalis
