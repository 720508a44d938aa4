/*
 * Parses comma-separated layout files whose lines describe columns as name, size, start, end and
 * type. readBlocks() splits a file into tables, each opened by a line naming it and closed by a
 * blank or header line; readTable() reads the whole file as the columns of one named table.
 * lines() decodes the file as code page 1252, column() validates one line and add() refuses
 * repeated columns. Every fault throws ImportRefused with the 1-based line number.
 */
#include "LayoutReader.h"

#include "AnsiText.h"
#include "ImportRefused.h"
#include "services/SqlIdentifier.h"

#include <QFile>

namespace corvalis {

const QString LayoutReader::Header = QStringLiteral("Coluna,Tamanho,Inicio,Fim,Tipo");

namespace {

bool namesTable(const QString &line)
{
    // Any line containing "tb_" or "rl_" anywhere counts as a table name, and this test runs
    // before any column parsing.
    return line.contains(u"tb_") || line.contains(u"rl_");
}

int wholeNumber(const QString &text, bool *ok)
{
    return text.trimmed().toInt(ok);
}

} // namespace

QStringList LayoutReader::lines(const QString &path, const QString &displayName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ImportRefused::inFile(displayName, QStringLiteral("não foi possível ler o arquivo."));
    QStringList out;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // Line ends are stripped before decoding, so CRLF and LF files give the same lines.
        out << AnsiText::decode(line);
    }
    return out;
}

TableLayout::Column LayoutReader::column(const QString &line, const QString &displayName, int lineNumber)
{
    const QStringList fields = line.split(u',');
    // Exactly five fields: a name or type containing a comma gives six and is refused.
    if (fields.size() != 5) {
        throw ImportRefused::atLine(displayName, lineNumber,
                                    QStringLiteral("a coluna deveria ter 5 campos (%1).").arg(Header));
    }
    TableLayout::Column c;
    c.name = fields.at(0).trimmed();
    // '$' is refused besides the SqlIdentifier check. The name is upper-cased only after the
    // check.
    if (!SqlIdentifier::isValid(c.name) || c.name.contains(u'$')) {
        throw ImportRefused::atLine(displayName, lineNumber,
                                    QStringLiteral("nome de coluna inválido: \"%1\".").arg(c.name));
    }
    c.name = c.name.toUpper();
    bool sizeOk = false;
    bool firstOk = false;
    bool lastOk = false;
    c.size = wholeNumber(fields.at(1), &sizeOk);
    c.first = wholeNumber(fields.at(2), &firstOk);
    c.last = wholeNumber(fields.at(3), &lastOk);
    // The size must be at least 1. Start and end only need to be integers; they are not checked
    // against the size or against each other.
    if (!sizeOk || c.size < 1) {
        throw ImportRefused::atLine(
            displayName, lineNumber,
            QStringLiteral("o tamanho da coluna %1 não é um número: \"%2\".").arg(c.name, fields.at(1).trimmed()));
    }
    if (!firstOk || !lastOk) {
        throw ImportRefused::atLine(displayName, lineNumber,
                                    QStringLiteral("as posições da coluna %1 não são números.").arg(c.name));
    }
    c.type = fields.at(4).trimmed().toUpper();
    return c;
}

void LayoutReader::add(TableLayout &layout, const TableLayout::Column &column, const QString &displayName,
                       int lineNumber)
{
    // FL_STATUS counts as already present, so a layout can never declare it. Names arrive
    // upper-cased from column(), so spellings that differ only in case collide.
    if (layout.columnIndex(column.name) >= 0 || column.name == u"FL_STATUS") {
        throw ImportRefused::atLine(displayName, lineNumber,
                                    QStringLiteral("a coluna %1 aparece mais de uma vez.").arg(column.name));
    }
    layout.columns << column;
}

QList<TableLayout> LayoutReader::readBlocks(const QString &path, const QString &displayName)
{
    QList<TableLayout> tables;
    TableLayout current;
    // An empty block is skipped, so consecutive blank lines or a header right after a blank line
    // add no empty table.
    auto close = [&] {
        if (current.columns.isEmpty())
            return;
        tables << current;
        current = TableLayout();
    };
    const QStringList all = lines(path, displayName);
    for (int i = 0; i < all.size(); ++i) {
        const QString line = all.at(i).trimmed();
        // A header line also closes the current block, whether or not a blank line came before it.
        if (line.isEmpty() || line.contains(Header)) {
            close();
        } else if (namesTable(line)) {
            // A new table name while the previous table still has columns means the blank line
            // between them is missing.
            if (!current.columns.isEmpty()) {
                throw ImportRefused::atLine(displayName, i + 1,
                                            QStringLiteral("a tabela anterior não foi encerrada por uma linha "
                                                           "em branco."));
            }
            // The name is validated as it would be with the "SUN_" prefix, but it is stored
            // without the prefix and without changing its case.
            if (!SqlIdentifier::isValid(QStringLiteral("SUN_") + line) || line.contains(u'$')) {
                throw ImportRefused::atLine(displayName, i + 1,
                                            QStringLiteral("nome de tabela inválido: \"%1\".").arg(line));
            }
            current.name = line;
        } else {
            // A column line before any table name is refused.
            if (current.name.isEmpty()) {
                throw ImportRefused::atLine(displayName, i + 1, QStringLiteral("coluna fora do bloco de uma tabela."));
            }
            add(current, column(line, displayName, i + 1), displayName, i + 1);
        }
    }
    // A last block that the file ends without a blank line still counts.
    close();
    return tables;
}

TableLayout LayoutReader::readTable(const QString &path, const QString &displayName, const QString &tableName)
{
    TableLayout layout;
    layout.name = tableName;
    const QStringList all = lines(path, displayName);
    for (int i = 0; i < all.size(); ++i) {
        const QString line = all.at(i).trimmed();
        // Table-name lines are not skipped here; such a line has one field and column() refuses
        // it.
        if (line.isEmpty() || line.contains(Header))
            continue;
        add(layout, column(line, displayName, i + 1), displayName, i + 1);
    }
    // A layout with no columns is refused rather than returned empty.
    if (layout.columns.isEmpty())
        throw ImportRefused::inFile(displayName, QStringLiteral("o layout não tem colunas."));
    return layout;
}

} // namespace corvalis
