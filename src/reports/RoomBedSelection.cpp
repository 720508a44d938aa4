/*
 * Implements the rooms-and-beds picker. A radio group enables the editing panel only on its second
 * item. add() checks the codes in the room and bed fields and appends each unique pair to a
 * two-column grid, and pairs() turns the grid back into a comma list. The search button opens
 * TfrmPesquisaQuartoLeito at the moment the owner's callback returns. settle() moves the radio
 * back to its first item when no pair was chosen.
 */
#include "RoomBedSelection.h"

#include "ReportRadioGroup.h"
#include "TfrmPesquisaQuartoLeito.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace corvalis {

RoomBedSelection::RoomBedSelection(Session &session, const QString &caption, const QStringList &items,
                                   std::function<QDateTime()> searchMoment, bool withDescriptions, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_searchMoment(std::move(searchMoment))
    , m_withDescriptions(withDescriptions)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_radio = new ReportRadioGroup(caption, items, this, Qt::Horizontal);
    m_radio->setObjectName(QStringLiteral("rgQuartosLeitos"));
    layout->addWidget(m_radio);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("pnlQuartosLeitos"));
    auto *panel = new QVBoxLayout(m_panel);
    auto *row = new QHBoxLayout;
    m_room = new QLineEdit(m_panel);
    m_room->setObjectName(QStringLiteral("edtQuarto"));
    m_bed = new QLineEdit(m_panel);
    m_bed->setObjectName(QStringLiteral("edtLeito"));
    // Without descriptions the fields hold bare codes and accept only integers from 0 to
    // 999999999. With descriptions they must also accept the "code | description" text.
    if (!m_withDescriptions) {
        m_room->setValidator(new QIntValidator(0, 999999999, m_room));
        m_bed->setValidator(new QIntValidator(0, 999999999, m_bed));
    }
    m_search = new QPushButton(QStringLiteral("..."), m_panel);
    m_search->setObjectName(QStringLiteral("btnPesquisaQuarto"));
    m_ok = new QPushButton(QStringLiteral("OK"), m_panel);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    row->addWidget(new QLabel(QStringLiteral("Quarto:"), m_panel));
    row->addWidget(m_room);
    row->addWidget(m_search);
    row->addWidget(new QLabel(QStringLiteral("Leito:"), m_panel));
    row->addWidget(m_bed);
    row->addWidget(m_ok);
    panel->addLayout(row);
    m_grid = new QTableWidget(0, 2, m_panel);
    m_grid->setObjectName(QStringLiteral("grdQuartosLeitos"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Quarto"), QStringLiteral("Leito")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *remove = new QAction(QStringLiteral("Excluir"), m_grid);
    remove->setObjectName(QStringLiteral("actExcluir"));
    m_grid->addAction(remove);
    panel->addWidget(m_grid);
    layout->addWidget(m_panel);

    ErrorBoundary::connect(remove, &QAction::triggered, this, &RoomBedSelection::removeCurrent);
    // Excluir stays enabled only while the grid has rows; the state is rechecked after every
    // insert and every removal.
    connect(m_grid->model(), &QAbstractItemModel::rowsInserted, remove,
            [this, remove] { remove->setEnabled(m_grid->rowCount() > 0); });
    connect(m_grid->model(), &QAbstractItemModel::rowsRemoved, remove,
            [this, remove] { remove->setEnabled(m_grid->rowCount() > 0); });
    remove->setEnabled(false);
    ErrorBoundary::connect(m_ok, &QPushButton::clicked, this, [this] { add(); });
    ErrorBoundary::connect(m_search, &QPushButton::clicked, this, &RoomBedSelection::search);
    ErrorBoundary::connect(m_radio, &ReportRadioGroup::changed, this,
                           [this](int index) { setPanelEnabled(index == 1); });
    // The panel starts disabled; only a change of the radio to index 1 enables it.
    setPanelEnabled(false);
}

// Enabling clears both fields and focuses the room, so a fresh pair is typed each time the panel
// opens. Disabling moves focus to the radio.
void RoomBedSelection::setPanelEnabled(bool enabled)
{
    m_panel->setEnabled(enabled);
    if (enabled) {
        m_room->clear();
        m_bed->clear();
        m_room->setFocus();
    } else {
        m_radio->setFocus();
    }
}

// Returns the code in a field, or 0 when there is none. With descriptions only the text before the
// first '|' counts, so "101 | Suite" gives 101 while a bare "101" gives 0. Without descriptions, "
// 101 " gives 101. Text that is not a number, or a number of 0 or less, also gives 0.
int RoomBedSelection::codeOf(const QLineEdit *field) const
{
    QString text = field->text();
    if (m_withDescriptions) {
        const qsizetype bar = text.indexOf(u'|');
        if (bar < 0)
            return 0;
        text = text.left(bar);
    }
    bool ok = false;
    const int code = text.trimmed().toInt(&ok);
    return ok && code > 0 ? code : 0;
}

bool RoomBedSelection::add()
{
    const int room = codeOf(m_room);
    const int bed = codeOf(m_bed);
    if (room == 0) {
        Dialogs::warning(QStringLiteral("É necessário informar um quarto, verifique!"), {}, this);
        m_room->setFocus();
        return false;
    }
    if (bed == 0) {
        Dialogs::warning(QStringLiteral("É necessário informar um leito, verifique!"), {}, this);
        m_room->setFocus();
        return false;
    }
    // Rejects a pair already in the grid, comparing the stored codes as integers.
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        if (m_grid->item(r, 0)->text().toInt() == room && m_grid->item(r, 1)->text().toInt() == bed) {
            Dialogs::warning(QStringLiteral("Quarto e leito já selecionados, verifique!"), {}, this);
            m_room->setFocus();
            return false;
        }
    }
    const int r = m_grid->rowCount();
    m_grid->insertRow(r);
    m_grid->setItem(r, 0, new QTableWidgetItem(QString::number(room)));
    m_grid->setItem(r, 1, new QTableWidgetItem(QString::number(bed)));
    // The new row becomes current, so Excluir removes it without a click on the grid.
    m_grid->setCurrentCell(r, 0);
    m_room->clear();
    m_bed->clear();
    m_room->setFocus();
    return true;
}

void RoomBedSelection::removeCurrent()
{
    if (m_grid->rowCount() == 0)
        return;
    // With no current row, currentRow() is -1, and the first row is removed instead.
    m_grid->removeRow(std::max(0, m_grid->currentRow()));
    m_room->setFocus();
}

void RoomBedSelection::search()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // These local fields receive the descriptions from the search. They are passed only when
    // descriptions are shown, and they are discarded once their texts are merged.
    QLineEdit bedName;
    QLineEdit roomName;
    const bool chosen = TfrmPesquisaQuartoLeito::search(m_session, this, TQuartoLeitoPesquisa::Todos, m_searchMoment(),
                                                        m_bed, m_room, m_withDescriptions ? &bedName : nullptr,
                                                        m_withDescriptions ? &roomName : nullptr);
    // After a choice, each non-empty code field gets " | " and its description appended, the form
    // codeOf reads back. For example, room 101 with description Suite becomes "101 | Suite".
    if (chosen && m_withDescriptions) {
        if (!m_room->text().isEmpty())
            m_room->setText(m_room->text() + QStringLiteral(" | ") + roomName.text());
        if (!m_bed->text().isEmpty())
            m_bed->setText(m_bed->text() + QStringLiteral(" | ") + bedName.text());
    }
    m_room->setFocus();
    QGuiApplication::restoreOverrideCursor();
}

void RoomBedSelection::settle()
{
    // Only the second radio item combined with an empty grid is reset to the first, so a filter on
    // no pairs becomes "all".
    if (m_radio->itemIndex() == 1 && m_grid->rowCount() == 0)
        m_radio->setItemIndex(0);
}

QString RoomBedSelection::pairs() const
{
    // Any radio item other than the second yields an empty string, which stands for all rooms and
    // beds.
    if (m_radio->itemIndex() != 1)
        return {};
    QStringList list;
    // Rows are written as room/bed in grid order and joined by commas. For example, rows (101, 1)
    // and (102, 2) give "101/1,102/2".
    for (int r = 0; r < m_grid->rowCount(); ++r)
        list << m_grid->item(r, 0)->text() + u'/' + m_grid->item(r, 1)->text();
    return list.join(u',');
}

} // namespace corvalis
