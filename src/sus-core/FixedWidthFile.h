#pragma once

#include "TableLayout.h"

#include <QFile>
#include <QString>
#include <QVariantList>

namespace corvalis {

// Reads a data file of the unified procedure table one record at a time,
// cutting each line by the sizes of its layout. Text fields are cleaned
// (TextCleanup) after they are cut, so a character the clean-up removes
// never shifts the fields after it; numbers must read as numbers and a
// blank one is null. A line of the wrong width or with a bad number refuses
// the file (ImportRefused naming the file and the line).
class FixedWidthFile
{
public:
    FixedWidthFile(const QString &path, const QString &displayName, const TableLayout &layout);

    // The next record's values, in layout order: numbers as doubles, texts
    // as UTF-8 bytes (QByteArray), as the client API takes them. False at
    // the end.
    bool next(QVariantList &values);
    // Checks the next record (width and numbers) without converting it.
    // False at the end.
    bool checkNext();

    qint64 lineNumber() const { return m_line; }
    qint64 bytesRead() const { return m_file.pos(); }
    qint64 size() const { return m_file.size(); }

    // How many characters of a column a record keeps (all, unless a
    // narrower limit applies to that column).
    static int keptCharacters(const TableLayout &layout, int column);

private:
    struct Field
    {
        QString name;
        qsizetype offset;
        qsizetype kept;
        bool number;
    };

    // The next line that holds a record, checked; false at the end.
    bool nextLine();
    // The number in a field; null when blank. Throws when it is no number.
    QVariant number(const Field &field) const;

    QFile m_file;
    QString m_displayName;
    QList<Field> m_fields;
    int m_width = 0;
    qint64 m_line = 0;
    QByteArray m_bytes; // the current line, without its line end
};

} // namespace corvalis
