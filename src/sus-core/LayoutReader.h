#pragma once

#include "TableLayout.h"

#include <QList>
#include <QString>

namespace corvalis {

// Reads the layouts of the unified procedure table: "layout.txt", which
// describes every table in blocks (a line naming the table, the header
// "Coluna,Tamanho,Inicio,Fim,Tipo", one line per column, a blank line), and
// NAME_layout.txt, the header and columns of one table.
//
// Names reach statement text, so they must be plain identifiers; sizes and
// positions must be whole numbers. Anything else refuses the file
// (ImportRefused), naming it and the line.
class LayoutReader
{
public:
    static QList<TableLayout> readBlocks(const QString &path, const QString &displayName);
    static TableLayout readTable(const QString &path, const QString &displayName, const QString &tableName);

    static const QString Header; // "Coluna,Tamanho,Inicio,Fim,Tipo"

private:
    static TableLayout::Column column(const QString &line, const QString &displayName, int lineNumber);
    static void add(TableLayout &layout, const TableLayout::Column &column, const QString &displayName, int lineNumber);
    static QStringList lines(const QString &path, const QString &displayName);
};

} // namespace corvalis
