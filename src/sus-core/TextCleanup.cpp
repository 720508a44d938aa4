#include "TextCleanup.h"

#include "AnsiText.h"

#include <algorithm>
#include <array>

namespace corvalis {

namespace {

// Base letters of U+00C0-U+00FF: what canonical decomposition leaves of
// each accented letter; the others (Æ, Ø, ß, ×...) map to themselves.
const std::array<char16_t, 64> &baseLetters()
{
    static const std::array<char16_t, 64> table = [] {
        std::array<char16_t, 64> t {};
        for (char16_t u = 0xC0; u <= 0xFF; ++u) {
            const QString decomposed = QString(QChar(u)).normalized(QString::NormalizationForm_D);
            t[u - 0xC0] = decomposed.size() > 1 && decomposed.at(0).unicode() < 0x80 ? decomposed.at(0).unicode() : u;
        }
        return t;
    }();
    return table;
}

QChar baseLetter(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0xC0 && u <= 0xFF)
        return QChar(baseLetters()[u - 0xC0]);
    if (u == 0x178) // Ÿ, the one accented capital of code page 1252 outside Latin-1
        return QLatin1Char('Y');
    return c;
}

bool droppedFromUnifiedTable(QChar c)
{
    switch (c.unicode()) {
    case u'\'':
    case u'^':
    case u'`':
    case u'~':
    case 0xAA: // ª
    case 0xB4: // ´
    case 0xBA: // º
        return true;
    default:
        return false;
    }
}

// What each byte of a code page 1252 field becomes once cleaned, as UTF-8:
// nothing, one character or (ß upper-cased) two; and whether a field's
// ends skip it (a blank, or a character the clean-up drops).
struct ByteTable
{
    struct Entry
    {
        char utf8[8] {};
        qsizetype length = 0;
        bool skippedAtEnds = false;
    };
    std::array<Entry, 256> entries;

    ByteTable()
    {
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString decoded = AnsiText::decode(QByteArrayView(&byte, 1));
            const QByteArray cleaned = TextCleanup::unifiedTableField(decoded).toUtf8();
            Entry &e = entries[size_t(b)];
            e.length = cleaned.size();
            std::copy(cleaned.cbegin(), cleaned.cend(), e.utf8);
            e.skippedAtEnds = cleaned.isEmpty() || decoded.at(0).isSpace();
        }
    }
};

} // namespace

QByteArray TextCleanup::unifiedTableFieldUtf8(QByteArrayView ansiBytes)
{
    static const ByteTable table;
    qsizetype begin = 0;
    qsizetype end = ansiBytes.size();
    while (begin < end && table.entries[uchar(ansiBytes[begin])].skippedAtEnds)
        ++begin;
    while (end > begin && table.entries[uchar(ansiBytes[end - 1])].skippedAtEnds)
        --end;
    QByteArray out;
    out.reserve(end - begin);
    for (qsizetype i = begin; i < end; ++i) {
        const ByteTable::Entry &e = table.entries[uchar(ansiBytes[i])];
        out.append(e.utf8, e.length);
    }
    return out;
}

QString TextCleanup::withoutAccents(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = baseLetter(c);
    return out;
}

QString TextCleanup::unifiedTableField(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!droppedFromUnifiedTable(c))
            out.append(baseLetter(c));
    }
    return out.toUpper();
}

} // namespace corvalis
