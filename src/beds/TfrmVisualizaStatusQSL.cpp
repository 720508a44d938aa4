/*
 * Builds the bed board window and fills it from one BedBoard read at a time. The window has a
 * moment field and colour legends above three stacked grids: sectors, rooms and beds.
 * UpdateTabelas reads the whole board at the typed minute and redisplays each level with signals
 * blocked, putting back the remembered row and scroll. It then narrows the rooms to the current
 * sector and the beds to the current room. Clicking a sector or a room filters the lower grids
 * again from the stored m_board, with no new read. Database change events for beds, admissions and
 * discharges re-read the board.
 */
#include "TfrmVisualizaStatusQSL.h"

#include "BedBoardQuery.h"
#include "BedStatusDelegate.h"
#include "SectorBarDelegate.h"
#include "db/DatabaseEvents.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXGrid.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace corvalis {

namespace {

using F = GridColumn::Format;

// The five count columns shared by the sector and room grids. largura sizes the first three,
// inativos the fourth and total the last; the sector grid passes 150 for total, and the room grid
// keeps the default 50.
QList<GridColumn> contadores(int largura, int inativos, int total = 50)
{
    return {{QStringLiteral("NUM_DISPONIVEIS"), QStringLiteral("Disponíveis"), largura, F::Integer},
            {QStringLiteral("NUM_OCUPADOS"), QStringLiteral("Ocupados"), largura, F::Integer},
            {QStringLiteral("NUM_INTERDITADOS"), QStringLiteral("Interditados"), largura, F::Integer},
            {QStringLiteral("NUM_INATIVOS"), QStringLiteral("Inativos"), inativos, F::Integer},
            {QStringLiteral("NUM_TOTAL"), QStringLiteral("Total"), total, F::Integer}};
}

// Sorting is off because display passes an index into the row set to setCurrentRowIndex, which
// only points at the right row while the grid keeps the rows in the order given.
TQXGrid *grid(QWidget *parent, const char *nome, const QList<GridColumn> &colunas)
{
    auto *g = new TQXGrid(parent);
    g->setObjectName(QString::fromLatin1(nome));
    g->setColumns(colunas);
    g->setSortingEnabled(false);
    return g;
}

// What the clerk was looking at in a grid: the row's key and the scroll.
struct Posicao
{
    // Value of the key column on the row that was current, looked up again among the rows of the
    // next read.
    QVariant chave;
    // Raw vertical scroll bar value, restored as is; QScrollBar clamps it if the new rows are
    // fewer.
    int rolagem = 0;
};

// Must run before the grid's rows are replaced, since both values are read from the grid as it
// stands.
Posicao lembrar(TQXGrid *g, const QString &campo)
{
    return {g->currentValue(campo), g->verticalScrollBar()->value()};
}

// Shows the rows without drilling down on the way (the level below is
// shown by the caller), back on the row and scroll the clerk had.
void display(TQXGrid *g, const RowSet &rows, const QString &campo, const Posicao &p)
{
    // Without the blocker, setRows and setCurrentRowIndex would emit currentRowChanged, which runs
    // showRooms and showBeds and replaces the lower grids before UpdateTabelas restores their own
    // positions.
    const QSignalBlocker bloqueio(g);
    g->setRows(rows);
    // A negative position means the remembered key is gone from the new rows, and the current row
    // is left as setRows leaves it.
    const int linha = BedBoard::position(rows, campo, p.chave);
    if (linha >= 0)
        g->setCurrentRowIndex(linha);
    // Scroll is set after the row, so it overrides any scrolling that selecting the row may cause.
    g->verticalScrollBar()->setValue(p.rolagem);
}

// The swatch takes its colour from BedStatusDelegate::colorOf, so it matches the bed grid's status
// column. autoFillBackground is needed for the Window palette colour to be painted. The object
// name is "lblLegenda" plus the status, for example lblLegendaOCUPADO.
QLabel *legenda(QWidget *parent, const QString &status, const QString &texto)
{
    auto *l = new QLabel(texto, parent);
    l->setObjectName(QStringLiteral("lblLegenda") + status);
    l->setAutoFillBackground(true);
    l->setMargin(3);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, BedStatusDelegate::colorOf(status));
    l->setPalette(p);
    return l;
}

} // namespace

// buildScreen must run first, because it creates m_dataHora. The field gets the current minute
// before the first UpdateTabelas, which does nothing while the typed moment is invalid. The event
// listener is parented to the window, so it lives as long as the form.
TfrmVisualizaStatusQSL::TfrmVisualizaStatusQSL(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
{
    setObjectName(QStringLiteral("frmVisualizaStatusQSL"));
    setWindowTitle(QStringLiteral("Visualiza status [ Setor - Quarto - Leito ]"));
    buildScreen();
    m_dataHora->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    UpdateTabelas();
    auto *eventos
        = new DatabaseEvents(session.conecta().SQLCnPrincipal(),
                             {DatabaseEvents::Leitos, DatabaseEvents::Internamentos, DatabaseEvents::Altas}, this);
    ErrorBoundary::connect(eventos, &DatabaseEvents::changed, this, [this] { refreshLive(); });
}

void TfrmVisualizaStatusQSL::refreshLive()
{
    // A board showing the present follows the clock; one showing a moment
    // typed in the past stays there (what changed may be in its past too).
    if (m_mostraAgora)
        m_dataHora->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    // This re-read keeps the clerk's sector, room and bed and the scroll of each grid, like every
    // call to UpdateTabelas.
    UpdateTabelas();
}

void TfrmVisualizaStatusQSL::buildScreen()
{
    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Data e hora:"), this));
    m_dataHora = new QLineEdit(this);
    m_dataHora->setObjectName(QStringLiteral("edtDataHora"));
    // The mask only fixes where the digits go. Whether they form a real date and time is left to
    // BedBoardQuery. 16 is the length of "dd/MM/yyyy HH:mm".
    m_dataHora->setInputMask(QStringLiteral("99/99/9999 99:99;_"));
    m_dataHora->setMaxLength(16);
    topo->addWidget(m_dataHora);
    m_visualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    m_visualizar->setObjectName(QStringLiteral("btnVisualizar"));
    topo->addWidget(m_visualizar);
    topo->addStretch();
    topo->addWidget(legenda(this, QStringLiteral("DISPONIVEL"), QStringLiteral("Disponível")));
    topo->addWidget(legenda(this, QStringLiteral("OCUPADO"), QStringLiteral("Ocupado")));
    topo->addWidget(legenda(this, QStringLiteral("INTERDITADO"), QStringLiteral("Interditado")));
    topo->addWidget(legenda(this, QStringLiteral("INATIVO"), QStringLiteral("Inativo")));
    layout->addLayout(topo);

    auto *niveis = new QSplitter(Qt::Vertical, this);
    m_setores = grid(niveis, "grdSetores",
                     QList<GridColumn> {{QStringLiteral("CD_SETOR"), QStringLiteral("Setor"), 47, F::Integer},
                                        {QStringLiteral("NM_SETOR"), QStringLiteral("Descrição"), 271, F::Text}}
                         + contadores(61, 50, 150));
    // The sector's counters at a glance, beside its total.
    m_setores->setItemDelegateForColumn(6, new SectorBarDelegate(m_setores));
    m_quartos
        = grid(niveis, "grdQuartos",
               QList<GridColumn> {{QStringLiteral("CD_QUARTO"), QStringLiteral("Quarto"), 50, F::Integer},
                                  {QStringLiteral("NM_QUARTO"), QStringLiteral("Desc. Quarto"), 180, F::Text},
                                  {QStringLiteral("NM_TIPO_QUARTO"), QStringLiteral("Tipo"), 180, F::Text},
                                  {QStringLiteral("NM_ESPECIALIDADE"), QStringLiteral("Especialidade"), 100, F::Text}}
                   + contadores(60, 50));
    m_leitos = grid(niveis, "grdLeitos",
                    {{QStringLiteral("LEITO"), QStringLiteral("Leito"), 64, F::Integer},
                     {QStringLiteral("NM_LEITO"), QStringLiteral("Desc. Leito"), 180, F::Text},
                     {QStringLiteral("STATUS"), QStringLiteral("Status do leito"), 244, F::Text},
                     {QStringLiteral("TIPO"), QStringLiteral("Tipo do leito"), 94, F::Text}});
    // Column 2 is STATUS, painted in the same colours as the legends.
    m_leitos->setItemDelegateForColumn(2, new BedStatusDelegate(m_leitos));
    niveis->addWidget(m_setores);
    niveis->addWidget(m_quartos);
    niveis->addWidget(m_leitos);
    layout->addWidget(niveis, 1);

    // Only the sector and room grids drive the drill-down; changing the current bed triggers
    // nothing.
    ErrorBoundary::connect(m_visualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });
    ErrorBoundary::connect(m_setores, &TQXGrid::currentRowChanged, this, [this] { showRooms(); });
    ErrorBoundary::connect(m_quartos, &TQXGrid::currentRowChanged, this, [this] { showBeds(); });
}

// When validate returns a refusal, it is shown and focus goes back to the field; the grids keep
// their rows and no read happens.
void TfrmVisualizaStatusQSL::btnVisualizarClick()
{
    ButtonsBusy busy({m_visualizar});
    if (const auto recusa = BedBoardQuery::validate(m_dataHora->text())) {
        Dialogs::recusa(*recusa, this);
        m_dataHora->setFocus();
        return;
    }
    UpdateTabelas();
}

void TfrmVisualizaStatusQSL::UpdateTabelas()
{
    const QDateTime agora = QDateTime::currentDateTime();
    // An invalid result from typedMoment leaves every grid and m_board as they were.
    const QDateTime momento = BedBoardQuery::typedMoment(m_dataHora->text(), agora);
    if (!momento.isValid())
        return;
    // A moment less than a minute before now counts as the present. For example, 14:05:00 read at
    // 14:05:40 gives 40 seconds, which is live; 14:04:00 gives 100, which is not. A future moment
    // gives a negative count and also counts as live.
    m_mostraAgora = momento.secsTo(agora) < 60;
    // Positions are taken before m_board is replaced and before any grid is refilled.
    const Posicao setor = lembrar(m_setores, QStringLiteral("CD_SETOR"));
    const Posicao quarto = lembrar(m_quartos, QStringLiteral("CD_QUARTO"));
    const Posicao leito = lembrar(m_leitos, QStringLiteral("LEITO"));
    m_board = BedBoardQuery(session().conecta().SQLCnPrincipal()).read(momento);
    display(m_setores, m_board.setores, QStringLiteral("CD_SETOR"), setor);
    // Rooms follow the sector that is current after the restore. That is the remembered sector
    // when it still exists; beds follow the current room in the same way.
    const RowSet quartos = m_board.roomsOfSector(m_setores->currentValue(QStringLiteral("CD_SETOR")).toInt());
    display(m_quartos, quartos, QStringLiteral("CD_QUARTO"), quarto);
    const RowSet leitos = m_board.bedsOfRoom(m_quartos->currentValue(QStringLiteral("CD_QUARTO")).toInt());
    display(m_leitos, leitos, QStringLiteral("LEITO"), leito);
}

// Reached when the clerk changes sector. It filters the stored m_board with no database read and
// restores no position, then refreshes the beds for whichever room is now current.
void TfrmVisualizaStatusQSL::showRooms()
{
    m_quartos->setRows(m_board.roomsOfSector(m_setores->currentValue(QStringLiteral("CD_SETOR")).toInt()));
    showBeds();
}

void TfrmVisualizaStatusQSL::showBeds()
{
    m_leitos->setRows(m_board.bedsOfRoom(m_quartos->currentValue(QStringLiteral("CD_QUARTO")).toInt()));
}

} // namespace corvalis
