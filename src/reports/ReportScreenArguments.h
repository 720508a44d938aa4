#pragma once

#include <QVariantMap>

namespace corvalis {

// How the main window asked a report screen to open: "imprimir" (print at
// once instead of previewing) and "copias".
struct ReportScreenArguments
{
    bool print = false;
    int copies = 1;

    static ReportScreenArguments from(const QVariantMap &arguments)
    {
        ReportScreenArguments a;
        a.print = arguments.value(QStringLiteral("imprimir")).toBool();
        a.copies = std::max(1, arguments.value(QStringLiteral("copias"), 1).toInt());
        return a;
    }
};

} // namespace corvalis
