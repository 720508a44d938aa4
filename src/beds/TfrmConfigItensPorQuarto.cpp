/*
 * MDI screen listing a room's items with quantity and value, saved through RoomItems. The
 * constructor first asks RoomItems for an access refusal; on one, it builds no widgets and closes
 * the screen. Otherwise choosing a room fills read-only fields with its sector and type and loads
 * its items. Choosing an item preloads its stored quantity, OK saves the pair, and the grid's
 * context action removes the selected item. After each change the grid is reloaded.
 */
#include "TfrmConfigItensPorQuarto.h"

#include "RoomItems.h"
#include "db/Connection.h"
#include "services/BaseServices.h"
#include "services/OperacaoRecusada.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXNumberEdit.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// Read-only and outside the tab chain, so focus moves only between the editable controls.
QLineEdit *displayField(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

TfrmConfigItensPorQuarto::TfrmConfigItensPorQuarto(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
    , m_items(std::make_unique<RoomItems>(services().connection, session.GetUserConnected()))
{
    setObjectName(QStringLiteral("frmConfigItensPorQuarto"));
    setWindowTitle(QStringLiteral("Configura itens por quarto"));
    // On a refusal, m_refused is set and every widget pointer stays null. The close is queued to
    // the event loop, so it runs only after construction has finished.
    if (const auto recusa = items().accessRefusal()) {
        m_refused = true;
        Dialogs::recusa(*recusa, this);
        QTimer::singleShot(0, this, [this] { closeScreen(); });
        return;
    }
    Connection &c = services().connection;
    auto *layout = new QVBoxLayout(this);
    auto *campos = new QGridLayout;
    QXLkpCD_QUARTO = new TQXLockup(c, RoomItems::roomLookup(), this);
    QXLkpCD_QUARTO->setObjectName(QStringLiteral("QXLkpCD_QUARTO"));
    QXLkpCD_QUARTO->setSearchOnEmptyEnter(true);
    edtCD_SETOR = displayField(this, "edtCD_SETOR");
    edtSETOR = displayField(this, "edtSETOR");
    edtCD_TIPO_QUARTO = displayField(this, "edtCD_TIPO_QUARTO");
    edtNM_TIPO_QUARTO = displayField(this, "edtNM_TIPO_QUARTO");
    edtNM_QUARTO = displayField(this, "edtNM_QUARTO");
    QXLkpCD_ITEM_QUARTO = new TQXLockup(c, RoomItems::itemLookup(), this);
    QXLkpCD_ITEM_QUARTO->setObjectName(QStringLiteral("QXLkpCD_ITEM_QUARTO"));
    edtQUANTIDADE = new TQXNumberEdit(this, 6);
    edtQUANTIDADE->setObjectName(QStringLiteral("edtQUANTIDADE"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);

    // row advances after the last widget of each form line, so each line's label and fields share
    // one grid row.
    int row = 0;
    campos->addWidget(new QLabel(QStringLiteral("Quarto:"), this), row, 0);
    campos->addWidget(QXLkpCD_QUARTO, row++, 1, 1, 3);
    campos->addWidget(new QLabel(QStringLiteral("Descrição do Quarto:"), this), row, 0);
    campos->addWidget(edtNM_QUARTO, row++, 1, 1, 3);
    campos->addWidget(new QLabel(QStringLiteral("Setor:"), this), row, 0);
    campos->addWidget(edtCD_SETOR, row, 1);
    campos->addWidget(new QLabel(QStringLiteral("Nome do Setor:"), this), row, 2);
    campos->addWidget(edtSETOR, row++, 3);
    campos->addWidget(new QLabel(QStringLiteral("Tipo:"), this), row, 0);
    campos->addWidget(edtCD_TIPO_QUARTO, row, 1);
    campos->addWidget(new QLabel(QStringLiteral("Descrição do Tipo:"), this), row, 2);
    campos->addWidget(edtNM_TIPO_QUARTO, row++, 3);
    campos->addWidget(new QLabel(QStringLiteral("Item:"), this), row, 0);
    campos->addWidget(QXLkpCD_ITEM_QUARTO, row++, 1, 1, 3);
    campos->addWidget(new QLabel(QStringLiteral("Quantidade:"), this), row, 0);
    auto *linhaQuantidade = new QHBoxLayout;
    linhaQuantidade->addWidget(edtQUANTIDADE);
    linhaQuantidade->addWidget(btnOK);
    linhaQuantidade->addStretch(1);
    campos->addLayout(linhaQuantidade, row++, 1, 1, 3);
    campos->setColumnStretch(3, 1);
    layout->addLayout(campos);

    grdItens = new TQXGrid(this);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    grdItens->setColumns(
        {{QStringLiteral("CD_ITEM_QUARTO"), QStringLiteral("Item"), 65, GridColumn::Format::Integer},
         {QStringLiteral("NM_ITEM_QUARTO"), QStringLiteral("Descrição"), 228, GridColumn::Format::Text},
         {QStringLiteral("QUANTIDADE"), QStringLiteral("Qtde"), 48, GridColumn::Format::Integer},
         {QStringLiteral("VL_ITEM_QUARTO"), QStringLiteral("Vl. Unitário"), 78, GridColumn::Format::Money},
         {QStringLiteral("VL_TOTAL"), QStringLiteral("Vl. Total"), 90, GridColumn::Format::Money}});
    actExcluirItem = new QAction(QStringLiteral("Excluir item"), grdItens);
    actExcluirItem->setObjectName(QStringLiteral("actExcluirItem"));
    grdItens->addAction(actExcluirItem);
    grdItens->setContextMenuPolicy(Qt::ActionsContextMenu);
    layout->addWidget(grdItens, 1);

    setTabOrder(QXLkpCD_QUARTO, QXLkpCD_ITEM_QUARTO);
    setTabOrder(QXLkpCD_ITEM_QUARTO, edtQUANTIDADE);
    setTabOrder(edtQUANTIDADE, btnOK);
    setTabOrder(btnOK, grdItens);

    ErrorBoundary::connect(QXLkpCD_QUARTO, &TQXLockup::found, this, [this] { roomFound(); });
    ErrorBoundary::connect(QXLkpCD_QUARTO, &TQXLockup::cleared, this, [this] { roomCleared(); });
    ErrorBoundary::connect(QXLkpCD_ITEM_QUARTO, &TQXLockup::found, this, [this] { itemFound(); });
    ErrorBoundary::connect(btnOK, &QPushButton::clicked, this, &TfrmConfigItensPorQuarto::btnOKClick);
    ErrorBoundary::connect(actExcluirItem, &QAction::triggered, this, &TfrmConfigItensPorQuarto::actExcluirItemExecute);

    resize(560, 460);
    // No room is chosen yet, so the grid is cleared and its action disabled.
    loadItems();
    CheckSequence::focus(QXLkpCD_QUARTO);
}

TfrmConfigItensPorQuarto::~TfrmConfigItensPorQuarto() = default;

RoomItems &TfrmConfigItensPorQuarto::items() const
{
    // m_items is set in the constructor's initialiser list, before any refusal check, so this
    // dereference holds for the screen's whole life.
    return *m_items;
}

QString TfrmConfigItensPorQuarto::shown(const char *objectName) const
{
    // Finds a line edit by object name among the children; gives an empty string when there is
    // none, as on a refused screen.
    const auto *e = findChild<QLineEdit *>(QString::fromLatin1(objectName));
    return e ? e->text() : QString();
}

void TfrmConfigItensPorQuarto::clearRoom()
{
    // Clears only the room's display fields; the lookups keep their codes.
    for (QLineEdit *e : {edtCD_SETOR, edtSETOR, edtCD_TIPO_QUARTO, edtNM_TIPO_QUARTO, edtNM_QUARTO})
        e->clear();
}

void TfrmConfigItensPorQuarto::loadItems()
{
    const int roomCode = QXLkpCD_QUARTO->intCode();
    // Only a positive room code lists items; unlike the rate screen, it does not check whether the
    // lookup found the room.
    if (roomCode > 0)
        grdItens->setRows(items().items(roomCode));
    else
        grdItens->clear();
    actExcluirItem->setEnabled(!grdItens->isEmpty());
}

void TfrmConfigItensPorQuarto::roomFound()
{
    clearRoom();
    // The fields are read from the first row; an empty result leaves them blank, but the items are
    // still reloaded.
    const RowSet info = items().room(QXLkpCD_QUARTO->intCode());
    if (!info.isEmpty()) {
        edtNM_QUARTO->setText(info.value(0, QStringLiteral("NM_QUARTO")).toString());
        edtCD_SETOR->setText(info.value(0, QStringLiteral("CD_SETOR")).toString());
        edtSETOR->setText(info.value(0, QStringLiteral("SETOR")).toString());
        edtCD_TIPO_QUARTO->setText(info.value(0, QStringLiteral("CD_TIPO_QUARTO")).toString());
        edtNM_TIPO_QUARTO->setText(info.value(0, QStringLiteral("NM_TIPO_QUARTO")).toString());
    }
    loadItems();
}

void TfrmConfigItensPorQuarto::roomCleared()
{
    clearRoom();
    loadItems();
    // Clearing the room empties the grid, warns that a room is needed and returns focus to the
    // room code.
    Dialogs::warning(RoomItems::InformeQuarto, {}, this);
    CheckSequence::focus(QXLkpCD_QUARTO->codeEdit());
}

void TfrmConfigItensPorQuarto::itemFound()
{
    // An item already in the room shows its quantity, so choosing it again edits it.
    const auto stored = items().quantity(QXLkpCD_QUARTO->intCode(), QXLkpCD_ITEM_QUARTO->intCode());
    // An item not yet in the room leaves the quantity empty instead of showing 0.
    edtQUANTIDADE->setText(stored ? QString::number(*stored) : QString());
}

QWidget *TfrmConfigItensPorQuarto::focusFor(int campo) const
{
    // Any field not listed, such as Nenhum, sends focus to the OK button.
    switch (static_cast<Recusa::Campo>(campo)) {
    case Recusa::Campo::Quarto:
        return QXLkpCD_QUARTO->codeEdit();
    case Recusa::Campo::Item:
        return QXLkpCD_ITEM_QUARTO->codeEdit();
    case Recusa::Campo::Quantidade:
        return edtQUANTIDADE;
    default:
        return btnOK;
    }
}

void TfrmConfigItensPorQuarto::btnOKClick()
{
    ButtonsBusy ocupado({btnOK});
    try {
        items().save(QXLkpCD_QUARTO->intCode(), QXLkpCD_ITEM_QUARTO->intCode(),
                     static_cast<int>(edtQUANTIDADE->number()));
    } catch (const OperacaoRecusada &recusada) {
        Dialogs::recusa(recusada.recusa(), this);
        CheckSequence::focus(focusFor(static_cast<int>(recusada.recusa().campo)));
        return;
    }
    // Only the item and quantity are reset; the room stays, so several items can be entered in a
    // row.
    QXLkpCD_ITEM_QUARTO->clear();
    edtQUANTIDADE->clear();
    loadItems();
    CheckSequence::focus(QXLkpCD_ITEM_QUARTO->codeEdit());
}

void TfrmConfigItensPorQuarto::actExcluirItemExecute()
{
    if (grdItens->isEmpty() || grdItens->currentRowIndex() < 0)
        return;
    // Asks for confirmation before deleting.
    if (!Dialogs::question(RoomItems::PerguntaExcluir, {}, this))
        return;
    // A refusal is shown, but the grid is reloaded either way.
    try {
        items().remove(QXLkpCD_QUARTO->intCode(), grdItens->currentValue(QStringLiteral("CD_ITEM_QUARTO")).toInt());
    } catch (const OperacaoRecusada &recusada) {
        Dialogs::recusa(recusada.recusa(), this);
    }
    loadItems();
}

} // namespace corvalis
