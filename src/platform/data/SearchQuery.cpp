/*
 * Searches any SELECT by wrapping it as the derived table S. prepare() runs once, on the first
 * call to sourceColumns() or statement(). In it, describe() learns the source's column names and
 * types without fetching rows. When only active rows are wanted and the source lacks the active
 * column, prepare() splices that column into the source under ActiveAlias. statement() then adds
 * the row limit, the active filter, a case- and accent-folded CONTAINING on the searched column
 * and the ORDER BY, binding the typed text after the definition's own parameters; run() sends the
 * result to the connection.
 */
#include "SearchQuery.h"

#include "SelectText.h"
#include "SqlCondition.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "services/SqlIdentifier.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace corvalis {

namespace {

// Alias of the active column when prepare() has to add it; statement() then filters on this alias
// instead of the field name.
const QString ActiveAlias = QStringLiteral("QX_ATIVO");

bool isText(QMetaType::Type type)
{
    // Only QString counts as text; every other column type is cast to VARCHAR before CONTAINING.
    return type == QMetaType::QString;
}

} // namespace

SearchQuery::SearchQuery(Connection &connection, const SearchDefinition &definition)
    : m_connection(connection)
    , m_definition(definition)
{ }

QList<QPair<QString, QMetaType::Type>> SearchQuery::describe(Connection &connection, const QString &sql,
                                                             const QVariantList &values)
{
    QList<QPair<QString, QMetaType::Type>> columns;
    {
        QSqlQuery query(connection.database());
        query.setForwardOnly(true);
        // WHERE 1 = 0 makes the engine answer the column structure with no rows; the source's own
        // placeholders are still bound by position.
        const QString text = QStringLiteral("SELECT S.* FROM (") + sql + QStringLiteral(") S WHERE 1 = 0");
        if (!query.prepare(text))
            throw DatabaseError::fromSqlError(query.lastError(), text);
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        if (!query.exec())
            throw DatabaseError::fromSqlError(query.lastError(), text);
        const QSqlRecord record = query.record();
        // Names are trimmed and upper-cased; the column lookups in prepare() and statement()
        // compare them by exact string equality.
        for (int i = 0; i < record.count(); ++i)
            columns << qMakePair(record.fieldName(i).trimmed().toUpper(),
                                 QMetaType::Type(record.field(i).metaType().id()));
    } // the query and its transaction end here
    return columns;
}

void SearchQuery::prepare()
{
    if (m_prepared)
        return;
    m_source = m_definition.sql;
    m_columns = describe(m_connection, m_source, m_definition.params);
    if (m_definition.onlyActive) {
        const QString active = SqlIdentifier::checked(m_definition.activeField);
        bool present = false;
        for (const auto &column : std::as_const(m_columns))
            present = present || column.first == active;
        if (!present) {
            // The added column is recorded as text, and statement() filters on its alias from then
            // on.
            m_source = SelectText::withColumn(m_source, active, ActiveAlias);
            m_columns << qMakePair(ActiveAlias, QMetaType::QString);
        }
    }
    // Set only after describe() succeeds, so a prepare that threw is tried again on the next call.
    m_prepared = true;
}

QStringList SearchQuery::sourceColumns()
{
    prepare();
    QStringList names;
    for (const auto &column : std::as_const(m_columns))
        names << column.first;
    return names;
}

QString SearchQuery::statement(const QString &text, const QString &column, QVariantList *values)
{
    prepare();
    *values = m_definition.params;
    // A maxRows below 1 becomes 1, so maxRows 0 gives FIRST 1; WHERE 1 = 1 lets every filter below
    // start with AND.
    QString sql = QStringLiteral("SELECT FIRST %1 S.* FROM (").arg(std::max(1, m_definition.maxRows)) + m_source
        + QStringLiteral(") S WHERE 1 = 1");
    if (m_definition.onlyActive) {
        const QString active = SqlIdentifier::checked(m_definition.activeField);
        bool present = false;
        for (const auto &c : std::as_const(m_columns))
            present = present || c.first == active;
        sql += QStringLiteral(" AND S.%1 = 'T'").arg(present ? active : ActiveAlias);
    }
    const QString searched = SqlIdentifier::checked(column.isEmpty() ? m_definition.searchField : column);
    const QString typed = text.trimmed();
    // An empty typed text, or no searched column, adds no filter, so every row up to the limit is
    // answered.
    if (!typed.isEmpty() && !searched.isEmpty()) {
        // A column not found among the source's columns is treated as text. Searching a numeric
        // column for "12" gives CAST(S.col AS VARCHAR(60)) CONTAINING ?, which matches 12, 120 and
        // 512.
        QMetaType::Type type = QMetaType::QString;
        for (const auto &c : std::as_const(m_columns)) {
            if (c.first == searched)
                type = c.second;
        }
        const QString expression = isText(type) ? QStringLiteral("S.") + searched
                                                : QStringLiteral("CAST(S.%1 AS VARCHAR(60))").arg(searched);
        sql += QStringLiteral(" AND ") + SqlCondition::folded(expression) + QStringLiteral(" CONTAINING ?");
        *values << typed;
    }
    // Without a search column the rows are ordered by the first column.
    const QString order = m_definition.searchField.isEmpty()
        ? QStringLiteral("1")
        : QStringLiteral("S.") + SqlIdentifier::checked(m_definition.searchField);
    sql += QStringLiteral(" ORDER BY ") + order;
    return sql;
}

RowSet SearchQuery::run(const QString &text, const QString &column)
{
    QVariantList values;
    const QString sql = statement(text, column, &values);
    return m_connection.select(sql, values);
}

} // namespace corvalis
