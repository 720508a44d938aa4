#pragma once

#include <QByteArrayView>
#include <QString>

namespace corvalis {

// The 8-bit text of the files the SUS and the price-list editor publish
// (Windows code page 1252: Latin-1 plus typographic signs in 0x80-0x9F).
class AnsiText
{
public:
    static QString decode(QByteArrayView bytes);
};

} // namespace corvalis
