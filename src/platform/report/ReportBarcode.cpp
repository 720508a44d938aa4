#include "ReportBarcode.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>

#include <zint.h>

#include <memory>

namespace corvalis {

namespace {

struct SymbolDeleter
{
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};

ReportBarcode::Symbol encode(const QString &text)
{
    ReportBarcode::Symbol result;
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return result;
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0; // the forms print the text themselves
    symbol->whitespace_width = 10; // quiet zones, in modules, so that readers find the code
    symbol->height = 40;
    const QByteArray data = text.toLatin1();
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()))
        >= ZINT_ERROR)
        return result;
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        return result;
    for (const zint_vector_rect *rect = symbol->vector->rectangles; rect; rect = rect->next)
        result.bars << QRectF(rect->x, rect->y, rect->width, rect->height);
    result.size = QSizeF(symbol->vector->width, symbol->vector->height);
    return result;
}

} // namespace

ReportBarcode::Symbol ReportBarcode::code128(const QString &text)
{
    // The same few codes are drawn on every page of a form.
    static QMutex mutex;
    static QHash<QString, Symbol> cache;
    const QMutexLocker lock(&mutex);
    auto it = cache.find(text);
    if (it == cache.end()) {
        if (cache.size() > 256)
            cache.clear();
        it = cache.insert(text, encode(text));
    }
    return *it;
}

} // namespace corvalis
