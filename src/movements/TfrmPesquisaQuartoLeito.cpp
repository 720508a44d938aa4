/*
 * Lists, for one search mode and moment, the sectors with their bed counts in a master grid and
 * the beds of the current sector in a detail grid. Choosing a bed writes it into the caller's
 * widgets and accepts the dialog. The static search runs the dialog modally. Its first show calls
 * loadList, which fills the sectors, picks the first and loads its beds, and each later move of
 * the sector row reloads the beds. Both lists come from a fresh BedSearchQueries over the
 * session's main connection.
 */
#include "TfrmPesquisaQuartoLeito.h"

#include "BedSearchQueries.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXGrid.h"
#include "ui/search/SearchTarget.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace corvalis {

TfrmPesquisaQuartoLeito::TfrmPesquisaQuartoLeito(Session &session, QWidget *owner, TQuartoLeitoPesquisa modo,
                                                 const QDateTime &momento, QWidget *nomeLeito, QWidget *nomeQuarto,
                                                 QWidget *leito, QWidget *quarto)
    : QDialog(owner)
    , m_session(session)
    , m_modo(modo)
    , m_momento(momento)
    , m_nomeLeito(nomeLeito)
    , m_nomeQuarto(nomeQuarto)
    , m_leito(leito)
    , m_quarto(quarto)
{
    setObjectName(QStringLiteral("frmPesquisaQuartoLeito"));
    setWindowTitle(QStringLiteral("Consulta de leitos -> Visualizando %1").arg(BedSearchQueries::modeName(modo)));
    auto *layout = new QVBoxLayout(this);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    m_master = new TQXGrid(splitter);
    m_master->setObjectName(QStringLiteral("QXDsMaster"));
    m_master->setColumns({{QStringLiteral("CD_SETOR"), QStringLiteral("Código"), 60},
                          {QStringLiteral("NM_SETOR"), QStringLiteral("Setor"), 220},
                          {QStringLiteral("NUM_DISPONIVEIS"), QStringLiteral("Leitos disponíveis"), 110},
                          {QStringLiteral("NUM_OCUPADOS"), QStringLiteral("Leitos ocupados"), 100},
                          {QStringLiteral("NUM_INTERDITADOS"), QStringLiteral("Leitos interditados"), 115},
                          {QStringLiteral("NUM_INATIVOS"), QStringLiteral("Leitos inativos"), 95},
                          {QStringLiteral("NUM_TOTAL"), QStringLiteral("Total de leitos"), 95}});
    m_detail = new TQXGrid(splitter);
    m_detail->setObjectName(QStringLiteral("QXDsDetail"));
    m_detail->setColumns({{QStringLiteral("CD_QUARTO"), QStringLiteral("Quarto"), 60},
                          {QStringLiteral("LEITO"), QStringLiteral("Leito"), 50},
                          {QStringLiteral("NM_QUARTO"), QStringLiteral("Desc. Quarto"), 180},
                          {QStringLiteral("NM_LEITO"), QStringLiteral("Desc. Leito"), 180},
                          {QStringLiteral("STATUS"), QStringLiteral("Status"), 120}});
    layout->addWidget(splitter);
    ErrorBoundary::connect(m_master, &TQXGrid::currentRowChanged, this, [this](int) { loadBeds(); });
    ErrorBoundary::connect(m_detail, &TQXGrid::chosenRow, this, [this](int row) { choose(row); });
    resize(820, 520);
}

bool TfrmPesquisaQuartoLeito::search(Session &session, QWidget *owner, TQuartoLeitoPesquisa modo,
                                     const QDateTime &momento, QWidget *leito, QWidget *quarto, QWidget *nomeLeito,
                                     QWidget *nomeQuarto)
{
    // The constructor takes the name widgets before the codes, while search takes the codes first,
    // so the arguments are reordered here.
    TfrmPesquisaQuartoLeito search(session, owner, modo, momento, nomeLeito, nomeQuarto, leito, quarto);
    return search.exec() == QDialog::Accepted;
}

void TfrmPesquisaQuartoLeito::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show loads. loadList sets m_aberta itself, so a list already loaded by a
    // direct call is not fetched again.
    if (!m_aberta)
        loadList();
}

void TfrmPesquisaQuartoLeito::loadList()
{
    m_aberta = true;
    ButtonsBusy busy({});
    m_master->setRows(BedSearchQueries(m_session.conecta().SQLCnPrincipal()).sectors(m_modo, m_momento));
    if (!m_master->isEmpty())
        m_master->setCurrentRowIndex(0);
    // Called directly rather than left to the row-change signal, so the bed grid is refreshed even
    // when the sector list comes back empty.
    loadBeds();
    m_master->setFocus();
}

void TfrmPesquisaQuartoLeito::loadBeds()
{
    const int setor = m_master->currentValue(QStringLiteral("CD_SETOR")).toInt();
    // A missing or non-numeric code converts to 0, so an empty current value clears the beds
    // instead of querying sector 0.
    if (setor <= 0) {
        m_detail->clear();
        return;
    }
    m_detail->setRows(BedSearchQueries(m_session.conecta().SQLCnPrincipal()).sectorBeds(m_modo, m_momento, setor));
    if (!m_detail->isEmpty())
        m_detail->setCurrentRowIndex(0);
}

bool TfrmPesquisaQuartoLeito::choose(int row)
{
    // A negative row or an empty grid writes nothing and leaves the dialog open.
    if (row < 0 || m_detail->isEmpty())
        return false;
    // Each target is a QPointer, so a widget the caller did not pass, or one destroyed meanwhile,
    // is skipped. Names are written before the codes, as in the admission bed search.
    if (m_nomeQuarto)
        SearchTarget::write(m_nomeQuarto, m_detail->value(row, QStringLiteral("NM_QUARTO")));
    if (m_nomeLeito)
        SearchTarget::write(m_nomeLeito, m_detail->value(row, QStringLiteral("NM_LEITO")));
    if (m_leito)
        SearchTarget::write(m_leito, m_detail->value(row, QStringLiteral("LEITO")));
    if (m_quarto)
        SearchTarget::write(m_quarto, m_detail->value(row, QStringLiteral("CD_QUARTO")));
    // accept makes exec return Accepted, which search reports as true.
    accept();
    return true;
}

} // namespace corvalis
