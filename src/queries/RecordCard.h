#pragma once

#include "db/RowSet.h"

#include <QList>
#include <QWidget>

class QLineEdit;

namespace corvalis {

// The card of the row chosen in a list: one read-only field per column,
// captioned, in two columns. Cleared when the row has no card.
class RecordCard : public QWidget
{
    Q_OBJECT
public:
    struct Field
    {
        QString column;
        QString caption;
    };

    RecordCard(const QList<Field> &fields, QWidget *parent = nullptr);

    // Shows the row of `rows` whose `keyColumn` equals `key`; clears when none does.
    void showRow(const RowSet &rows, const QString &keyColumn, const QVariant &key);
    void showRow(const RowSet &rows, qsizetype row);
    void clear();
    // The text shown for a column ("" when the column is not on the card).
    QString text(const QString &column) const;

private:
    QList<Field> m_fields;
    QList<QLineEdit *> m_edits;
};

} // namespace corvalis
