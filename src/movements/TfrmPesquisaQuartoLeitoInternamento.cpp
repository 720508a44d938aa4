/*
 * Lists the beds returned as free at a given moment, with their specialty and type, in one grid
 * with a count below it. Choosing a bed writes its room and bed names and codes into the caller's
 * widgets and accepts the dialog. The static search runs it modally, the first show fills the
 * grid, and the grid's chosenRow signal leads to choose. Unlike the sector search, it takes no
 * mode and has no master list.
 */
#include "TfrmPesquisaQuartoLeitoInternamento.h"

#include "BedSearchQueries.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXGrid.h"
#include "ui/search/SearchTarget.h"

#include <QLabel>
#include <QVBoxLayout>

namespace corvalis {

TfrmPesquisaQuartoLeitoInternamento::TfrmPesquisaQuartoLeitoInternamento(Session &session, QWidget *owner,
                                                                         QWidget *nomeLeito, QWidget *nomeQuarto,
                                                                         QWidget *leito, QWidget *quarto,
                                                                         const QDateTime &momento)
    : QDialog(owner)
    , m_session(session)
    , m_nomeLeito(nomeLeito)
    , m_nomeQuarto(nomeQuarto)
    , m_leito(leito)
    , m_quarto(quarto)
    , m_momento(momento)
{
    setObjectName(QStringLiteral("frmPesquisaQuartoLeitoInternamento"));
    setWindowTitle(QStringLiteral("Pesquisa de leitos"));
    auto *layout = new QVBoxLayout(this);
    m_grid = new TQXGrid(this);
    m_grid->setObjectName(QStringLiteral("QXDsPesquisa"));
    m_grid->setColumns({{QStringLiteral("NM_ESPECIALIDADE"), QStringLiteral("Especialidade do Leito"), 180},
                        {QStringLiteral("NM_TIPO_QUARTO"), QStringLiteral("Tipo do leito"), 130},
                        {QStringLiteral("CD_QUARTO"), QStringLiteral("Quarto"), 60},
                        {QStringLiteral("NM_QUARTO"), QStringLiteral("Desc. Quarto"), 150},
                        {QStringLiteral("LEITO"), QStringLiteral("Leito"), 50},
                        {QStringLiteral("NM_LEITO"), QStringLiteral("Desc. Leito"), 150}});
    layout->addWidget(m_grid);
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("lblTotal"));
    layout->addWidget(m_total);
    ErrorBoundary::connect(m_grid, &TQXGrid::chosenRow, this, [this](int row) { choose(row); });
    resize(780, 420);
}

bool TfrmPesquisaQuartoLeitoInternamento::search(Session &session, QWidget *owner, QWidget *nomeLeito,
                                                 QWidget *nomeQuarto, QWidget *leito, QWidget *quarto,
                                                 const QDateTime &momento)
{
    // Constructor and search share one argument order, names first, unlike the sector search,
    // whose search takes the codes first.
    TfrmPesquisaQuartoLeitoInternamento search(session, owner, nomeLeito, nomeQuarto, leito, quarto, momento);
    return search.exec() == QDialog::Accepted;
}

void TfrmPesquisaQuartoLeitoInternamento::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show loads. loadList sets m_aberta, so a list already loaded by a direct call
    // is not repeated.
    if (!m_aberta)
        loadList();
}

void TfrmPesquisaQuartoLeitoInternamento::loadList()
{
    m_aberta = true;
    ButtonsBusy busy({});
    m_grid->setRows(BedSearchQueries(m_session.conecta().SQLCnPrincipal()).freeBeds(m_momento));
    // Counted after setRows, so it reflects the rows just loaded; 12 rows give "Total de registros
    // localizados: 12."
    m_total->setText(QStringLiteral("Total de registros localizados: %1.").arg(m_grid->rowCountShown()));
    if (!m_grid->isEmpty())
        m_grid->setCurrentRowIndex(0);
    m_grid->setFocus();
}

bool TfrmPesquisaQuartoLeitoInternamento::choose(int row)
{
    // Leaves the targets untouched and the dialog open, returning false.
    if (row < 0 || m_grid->isEmpty())
        return false;
    // Names first: writing the room into a lookup runs its look-up.
    if (m_nomeQuarto)
        SearchTarget::write(m_nomeQuarto, m_grid->value(row, QStringLiteral("NM_QUARTO")));
    if (m_nomeLeito)
        SearchTarget::write(m_nomeLeito, m_grid->value(row, QStringLiteral("NM_LEITO")));
    // Null or destroyed targets are skipped by their QPointer test. The bed code goes before the
    // room code.
    if (m_leito)
        SearchTarget::write(m_leito, m_grid->value(row, QStringLiteral("LEITO")));
    if (m_quarto)
        SearchTarget::write(m_quarto, m_grid->value(row, QStringLiteral("CD_QUARTO")));
    // accept ends the modal exec with Accepted, so search returns true.
    accept();
    return true;
}

} // namespace corvalis
