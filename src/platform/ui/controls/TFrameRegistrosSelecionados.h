#pragma once

#include "data/LookupDefinition.h"
#include "data/SqlCondition.h"

#include <QFrame>

class QPushButton;

namespace corvalis {

class Connection;
class TQXGrid;
class TQXLockup;

// The "only the selected records" half of a report filter: a lookup for one
// code (with its search), "Adicionar", and the list of chosen records
// ("Código" and the description). GetSQLCondition turns the chosen codes
// into a condition with bound values.
class TFrameRegistrosSelecionados : public QFrame
{
    Q_OBJECT
public:
    TFrameRegistrosSelecionados(Connection &connection, const LookupDefinition &lookup, const QString &descricaoCaption,
                                QWidget *parent = nullptr);

    // Enables the frame, opens its list (when not open) and focuses the lookup.
    void FrameAtivado();
    void FrameDesativado();
    void SetFrameEnabled(bool enabled);

    // The list of chosen records exists from the first activation on.
    bool isListOpen() const { return m_open; }
    bool isListEmpty() const;
    void openList();
    QVariantList codes() const;

    // Adds the lookup's code (checked like any lookup: not found, inactive,
    // already chosen); false when refused.
    bool add();
    bool add(const QVariant &code);
    void removeCurrent();
    void clear();

    // "QUALIFIER.COLUMN IN (?, ...)" with the chosen codes as values.
    SqlCondition GetSQLCondition(const QString &qualifier, const QString &column) const;

    TQXLockup *lookup() const { return m_lookup; }
    TQXGrid *grid() const { return m_grid; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TQXLockup *m_lookup = nullptr;
    QPushButton *m_add = nullptr;
    TQXGrid *m_grid = nullptr;
    bool m_open = false;
};

} // namespace corvalis
