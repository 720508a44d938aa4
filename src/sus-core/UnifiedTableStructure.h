#pragma once

#include "TableLayout.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace corvalis {

class Connection;

// What the database needs so that an archive's tables can be loaded: each
// table of "layout.txt" that is missing is created, and each column that an
// existing table lacks is added (typed by the table's own layout file).
// Nothing is ever dropped or changed, so columns other modules added to
// these tables (CD_PROC_INTERNO...) stay.
class UnifiedTableStructure
{
public:
    struct Plan
    {
        QStringList statements; // in order, to run in one transaction
        QStringList createdTables;
        QStringList addedColumns; // "TABLE.COLUMN"
        QHash<QString, QSet<QString>> newColumns; // by table: the columns the statements make
    };

    explicit UnifiedTableStructure(Connection &connection);

    // Reads which SUN_ tables and columns exist.
    void readCatalog();

    // The statements for the blocks of "layout.txt"; `tableLayouts` are the
    // layouts of the tables' own files (by table name), which type the
    // columns to add. `step` is told each table's number, counted from 1.
    Plan plan(const QList<TableLayout> &blocks, const QHash<QString, TableLayout> &tableLayouts,
              const std::function<void(int number, int count)> &step = {}) const;

    // Whether a table (after the plan) has every column of a layout;
    // answers the first missing column ("*" for a missing table), or empty.
    QString missingColumn(const Plan &plan, const TableLayout &layout) const;

    static QString createTable(const TableLayout &layout);
    // The statement that adds one column to an existing table, typed by the
    // table's own layout; empty when that layout does not have the column.
    static QString AlterTableOfField(const QString &tableName, const QString &fieldName,
                                     const TableLayout &tableLayout);

    static const QString StatusColumn; // "FL_STATUS CHAR(1) DEFAULT 'F' NOT NULL"

private:
    bool hasColumn(const QString &table, const QString &column) const;

    Connection &m_c;
    QSet<QString> m_tables;
    QHash<QString, QSet<QString>> m_columns;
};

} // namespace corvalis
