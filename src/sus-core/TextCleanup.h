#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace corvalis {

// How imported text is stored: without accents and upper-case, so that
// searches by name find it however it was typed.
class TextCleanup
{
public:
    // Accented Latin letters (and Ÿ) become their base letter; every other
    // character is kept.
    static QString withoutAccents(const QString &text);
    // A field of the unified procedure table: also without apostrophes,
    // loose accent signs and ordinal indicators ("º", "ª"), upper-cased.
    static QString unifiedTableField(const QString &text);
    // The same, trimmed, straight from the file's bytes (code page 1252)
    // to UTF-8: one table lookup per byte, for the hundreds of thousands of
    // fields of an archive.
    static QByteArray unifiedTableFieldUtf8(QByteArrayView ansiBytes);
};

} // namespace corvalis
