#pragma once

#include "SearchDefinition.h"
#include "db/RowSet.h"

#include <QMetaType>

namespace corvalis {

class Connection;

// The statements of a search list. The source is read as a derived table,
// so any SELECT (a procedure's rows included) can be searched: the typed text
// is looked for in the chosen column, active rows only where asked, ordered
// by the search column. When the source does not list the active column,
// the column is added to its select list.
class SearchQuery
{
public:
    SearchQuery(Connection &connection, const SearchDefinition &definition);

    // Rows whose column contains the text (every row for an empty text).
    // The column defaults to the definition's search column.
    RowSet run(const QString &text, const QString &column = {});
    // Columns of the source, upper case.
    QStringList sourceColumns();
    // The statement run() executes and its values (for tests and logs).
    QString statement(const QString &text, const QString &column, QVariantList *values);

    // Columns and types of a statement, read without fetching its rows.
    static QList<QPair<QString, QMetaType::Type>> describe(Connection &connection, const QString &sql,
                                                           const QVariantList &values);

private:
    void prepare();

    Connection &m_connection;
    SearchDefinition m_definition;
    QString m_source;
    QList<QPair<QString, QMetaType::Type>> m_columns;
    bool m_prepared = false;
};

} // namespace corvalis
