/*
 * Declares the MDI child form that shows the items furnishing a room, built on TfrmModeloMdiChild
 * and holding its own RoomItems model. Its public slots respond to a room being found or cleared,
 * an item being found, the OK button and the delete action. Its read-only accessors hand out the
 * room and item lookups, the quantity edit, the grid and the delete action, so outside code can
 * drive the screen directly.
 */
#pragma once

#include "ui/TfrmModeloMdiChild.h"

#include <memory>

class QAction;
class QLineEdit;
class QPushButton;

namespace corvalis {

class RoomItems;
class TQXGrid;
class TQXLockup;
class TQXNumberEdit;

// "Configura itens por quarto": the items that furnish a room, with their
// quantities, unit values and totals. Only users with the right to
// configure rooms see it.
class TfrmConfigItensPorQuarto : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    explicit TfrmConfigItensPorQuarto(Session &session, QWidget *parent = nullptr);
    ~TfrmConfigItensPorQuarto() override;

    // Reports the m_refused flag, which starts false.
    bool refusedOnOpening() const { return m_refused; }
    TQXLockup *room() const { return QXLkpCD_QUARTO; }
    TQXLockup *item() const { return QXLkpCD_ITEM_QUARTO; }
    TQXNumberEdit *quantity() const { return edtQUANTIDADE; }
    TQXGrid *grid() const { return grdItens; }
    QAction *deleteAction() const { return actExcluirItem; }
    QString shown(const char *objectName) const;

public slots:
    void roomFound();
    void roomCleared();
    void itemFound();
    void btnOKClick();
    void actExcluirItemExecute();

private:
    void loadItems();
    void clearRoom();
    QWidget *focusFor(int campo) const;

    RoomItems &items() const;

    bool m_refused = false;
    // The destructor is declared out of line, so RoomItems can stay forward-declared here while
    // unique_ptr still deletes a complete type.
    std::unique_ptr<RoomItems> m_items;
    TQXLockup *QXLkpCD_QUARTO = nullptr;
    TQXLockup *QXLkpCD_ITEM_QUARTO = nullptr;
    TQXNumberEdit *edtQUANTIDADE = nullptr;
    QLineEdit *edtCD_SETOR = nullptr;
    QLineEdit *edtSETOR = nullptr;
    QLineEdit *edtCD_TIPO_QUARTO = nullptr;
    QLineEdit *edtNM_TIPO_QUARTO = nullptr;
    QLineEdit *edtNM_QUARTO = nullptr;
    QPushButton *btnOK = nullptr;
    TQXGrid *grdItens = nullptr;
    QAction *actExcluirItem = nullptr;
};

} // namespace corvalis
