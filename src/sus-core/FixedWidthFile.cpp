/*
 * Opens the file in the constructor and computes each field's offset from the column sizes, in
 * layout order. nextLine() skips blank lines and refuses any line whose width differs from the
 * layout's. next() converts every field of a line, while checkNext() only parses its numbers, so
 * that a bad number throws. Numbers are trimmed and strictly parsed; texts are cut first and
 * cleaned after.
 */
#include "FixedWidthFile.h"

#include "ImportRefused.h"
#include "TextCleanup.h"

#include <charconv>

namespace corvalis {

namespace {

bool isBlank(char c)
{
    // Only spaces and tabs are trimmed from number fields.
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && isBlank(bytes[begin]))
        ++begin;
    while (end > begin && isBlank(bytes[end - 1]))
        --end;
    return bytes.sliced(begin, end - begin);
}

// Digits, an optional sign before them and an optional decimal point
// between them: what the archive writes in its number fields.
bool isPlainNumber(QByteArrayView text)
{
    // Examples: "-12.5" and "+7" pass; "12.", ".5", "+" and "1.2.3" fail.
    qsizetype i = (text.startsWith('+') || text.startsWith('-')) ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && digits && !point) {
            point = true;
            // Resetting digits means a point must be followed by at least one digit.
            digits = false;
        } else {
            return false;
        }
    }
    return digits;
}

} // namespace

FixedWidthFile::FixedWidthFile(const QString &path, const QString &displayName, const TableLayout &layout)
    : m_file(path)
    , m_displayName(displayName)
    , m_width(layout.width())
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw ImportRefused::inFile(displayName, QStringLiteral("não foi possível ler o arquivo."));
    // The offsets add up full column sizes: sizes 10, 4 and 30 give offsets 0, 10 and 14. A
    // narrower kept count shortens the cut but never moves the next field.
    qsizetype offset = 0;
    for (int i = 0; i < layout.columns.size(); ++i) {
        const TableLayout::Column &c = layout.columns.at(i);
        m_fields << Field {c.name, offset, keptCharacters(layout, i), c.isNumber()};
        offset += c.size;
    }
}

int FixedWidthFile::keptCharacters(const TableLayout &layout, int column)
{
    // The TUSS names are kept to 149 characters, as the tables that read
    // them have always had them.
    if (layout.name.compare(u"tb_tuss", Qt::CaseInsensitive) == 0
        && layout.columns.at(column).name.compare(u"NO_TUSS", Qt::CaseInsensitive) == 0)
        return qMin(149, layout.columns.at(column).size);
    return layout.columns.at(column).size;
}

bool FixedWidthFile::nextLine()
{
    while (!m_file.atEnd()) {
        m_bytes = m_file.readLine();
        ++m_line;
        // Strips both LF and CR, so CRLF files read the same as LF files.
        while (m_bytes.endsWith('\n') || m_bytes.endsWith('\r'))
            m_bytes.chop(1);
        if (m_bytes.isEmpty())
            continue; // a blank line (the end of the file) holds no record
        // Checked after the line end is stripped: with a layout 250 wide, a 249-character line is
        // refused.
        if (m_bytes.size() != m_width) {
            throw ImportRefused::atLine(
                m_displayName, m_line,
                QStringLiteral("a linha tem %1 caracteres e o layout pede %2.").arg(m_bytes.size()).arg(m_width));
        }
        return true;
    }
    return false;
}

QVariant FixedWidthFile::number(const Field &field) const
{
    // The slice always fits, because the line width equals the layout width and kept never exceeds
    // the column size.
    const QByteArrayView text = trimmed(QByteArrayView(m_bytes).sliced(field.offset, field.kept));
    if (text.isEmpty())
        return QVariant(QMetaType::fromType<double>());
    double value = 0;
    if (!isPlainNumber(text)
        || std::from_chars(text.data() + (text.startsWith('+') ? 1 : 0), text.data() + text.size(), value).ec
            != std::errc()) {
        throw ImportRefused::atLine(
            m_displayName, m_line,
            QStringLiteral("o campo %1 (\"%2\") não é um número.").arg(field.name, QString::fromLatin1(text)));
    }
    return value;
}

bool FixedWidthFile::checkNext()
{
    if (!nextLine())
        return false;
    for (const Field &f : std::as_const(m_fields)) {
        // The result is discarded; the call only throws on a bad number.
        if (f.number)
            number(f);
    }
    return true;
}

bool FixedWidthFile::next(QVariantList &values)
{
    if (!nextLine())
        return false;
    values.clear();
    values.reserve(m_fields.size());
    const QByteArrayView line(m_bytes);
    for (const Field &f : std::as_const(m_fields))
        values << (f.number ? number(f) : QVariant(TextCleanup::unifiedTableFieldUtf8(line.sliced(f.offset, f.kept))));
    return true;
}

} // namespace corvalis
