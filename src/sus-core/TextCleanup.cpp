#include "TextCleanup.h"

#include "AnsiText.h"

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

// What each byte of a code page 1252 field becomes once cleaned: nothing,
// one character or (ß upper-cased) two; and whether it is a blank.
struct ByteTable
{
    struct Entry
    {
        char16_t first = 0;
        char16_t second = 0;
        qsizetype length = 0;
        bool space = false;
    };
    std::array<Entry, 256> entries;

    ByteTable()
    {
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString decoded = AnsiText::decode(QByteArrayView(&byte, 1));
            const QString cleaned = TextCleanup::unifiedTableField(decoded);
            Entry &e = entries[size_t(b)];
            e.length = cleaned.size();
            e.first = e.length > 0 ? cleaned.at(0).unicode() : 0;
            e.second = e.length > 1 ? cleaned.at(1).unicode() : 0;
            e.space = decoded.at(0).isSpace();
        }
    }
};

} // namespace

QString TextCleanup::unifiedTableField(QByteArrayView ansiBytes)
{
    static const ByteTable table;
    qsizetype begin = 0;
    qsizetype end = ansiBytes.size();
    while (begin < end && table.entries[uchar(ansiBytes[begin])].space)
        ++begin;
    while (end > begin && table.entries[uchar(ansiBytes[end - 1])].space)
        --end;
    QString out;
    out.reserve(end - begin);
    for (qsizetype i = begin; i < end; ++i) {
        const ByteTable::Entry &e = table.entries[uchar(ansiBytes[i])];
        if (e.length > 0)
            out.append(QChar(e.first));
        if (e.length > 1)
            out.append(QChar(e.second));
    }
    // A character dropped at either end may have left a blank there.
    if (!out.isEmpty() && (out.front().isSpace() || out.back().isSpace()))
        return out.trimmed();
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
