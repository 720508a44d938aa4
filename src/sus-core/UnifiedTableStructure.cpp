/*
 * Works out the statements that bring the SUN_ tables up to an archive's layouts, without running
 * them. readCatalog caches the existing tables and columns from Firebird's system tables. plan
 * checks each layout block against that cache and collects CREATE TABLE and ALTER TABLE ADD
 * statements. missingColumn checks a layout against the cache together with what a plan will make.
 * readCatalog must run first, since the other methods read only the cached sets.
 */
#include "UnifiedTableStructure.h"

#include "db/Connection.h"

namespace corvalis {

// Appended to every table this class creates and added to any existing one that lacks it.
const QString UnifiedTableStructure::StatusColumn = QStringLiteral("FL_STATUS CHAR(1) DEFAULT 'F' NOT NULL");

UnifiedTableStructure::UnifiedTableStructure(Connection &connection)
    : m_c(connection)
{ }

void UnifiedTableStructure::readCatalog()
{
    m_tables.clear();
    m_columns.clear();
    // The system tables pad names with blanks, hence TRIM, so the keys match tableName() and the
    // column names exactly.
    const RowSet tables = m_c.select(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                    "WHERE RDB$RELATION_NAME STARTING WITH 'SUN_'"));
    for (const QVariantList &r : tables.rows())
        m_tables.insert(r.at(0).toString());
    const RowSet columns
        = m_c.select(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                    "WHERE RDB$RELATION_NAME STARTING WITH 'SUN_'"));
    for (const QVariantList &r : columns.rows())
        m_columns[r.at(0).toString()].insert(r.at(1).toString());
}

bool UnifiedTableStructure::hasColumn(const QString &table, const QString &column) const
{
    // Only the column is upper-cased; the table must already be spelled as tableName() gives it.
    return m_columns.value(table).contains(column.toUpper());
}

QString UnifiedTableStructure::createTable(const TableLayout &layout)
{
    QStringList columns;
    for (const TableLayout::Column &c : layout.columns)
        columns << c.name + u' ' + c.sqlType();
    columns << StatusColumn;
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(layout.tableName(), columns.join(QStringLiteral(", ")));
}

QString UnifiedTableStructure::AlterTableOfField(const QString &tableName, const QString &fieldName,
                                                 const TableLayout &tableLayout)
{
    // FL_STATUS is in no layout, so it is typed here before the layout lookup.
    if (fieldName.compare(u"FL_STATUS", Qt::CaseInsensitive) == 0)
        return QStringLiteral("ALTER TABLE %1 ADD %2").arg(tableName, StatusColumn);
    const int i = tableLayout.columnIndex(fieldName);
    // A column the block names but the table's own file lacks gets no statement, and plan skips
    // it.
    if (i < 0)
        return {};
    const TableLayout::Column &c = tableLayout.columns.at(i);
    return QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(tableName, c.name, c.sqlType());
}

UnifiedTableStructure::Plan UnifiedTableStructure::plan(const QList<TableLayout> &blocks,
                                                        const QHash<QString, TableLayout> &tableLayouts,
                                                        const std::function<void(int, int)> &step) const
{
    Plan p;
    for (int i = 0; i < blocks.size(); ++i) {
        if (step)
            step(i + 1, int(blocks.size()));
        const TableLayout &block = blocks.at(i);
        const QString table = block.tableName();
        // Duplicate blocks of an existing table need no such check: addedColumns keeps them from
        // adding a column twice.
        if (p.createdTables.contains(table))
            continue; // described twice: the first block made it
        if (!m_tables.contains(table)) {
            p.statements << createTable(block);
            p.createdTables << table;
            for (const TableLayout::Column &c : block.columns)
                p.newColumns[table].insert(c.name);
            p.newColumns[table].insert(QStringLiteral("FL_STATUS"));
            continue;
        }
        QStringList fields;
        for (const TableLayout::Column &c : block.columns)
            fields << c.name;
        fields << QStringLiteral("FL_STATUS");
        for (const QString &field : fields) {
            if (hasColumn(table, field) || p.addedColumns.contains(table + u'.' + field))
                continue;
            // Typed by the table's own layout, not by the block; with no such layout value()
            // yields an empty one, so only FL_STATUS can be added.
            const QString alter = AlterTableOfField(table, field, tableLayouts.value(table));
            if (alter.isEmpty())
                continue;
            p.statements << alter;
            p.addedColumns << table + u'.' + field;
            p.newColumns[table].insert(field);
        }
    }
    return p;
}

QString UnifiedTableStructure::missingColumn(const Plan &plan, const TableLayout &layout) const
{
    const QString table = layout.tableName();
    // A table neither present nor planned answers "*" before any column is checked.
    if (!m_tables.contains(table) && !plan.createdTables.contains(table))
        return QStringLiteral("*");
    QStringList needed;
    for (const TableLayout::Column &c : layout.columns)
        needed << c.name;
    needed << QStringLiteral("FL_STATUS");
    for (const QString &column : needed) {
        // Answers the first gap in layout order, FL_STATUS last; the cache is not refreshed, so
        // planned columns count only through plan.newColumns.
        if (!hasColumn(table, column) && !plan.newColumns.value(table).contains(column))
            return column;
    }
    return {};
}

} // namespace corvalis
