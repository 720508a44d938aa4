#pragma once

#include "ReportCatalog.h"
#include "ReportDocument.h"
#include "ReportRegistry.h"
#include "ReportText.h"
#include "ReportType.h"

#include <QDateTime>

namespace corvalis::test {

// A report of the catalogue made on a test database, as the text rendering.
inline QString renderReport(Connection &connection, const ReportType &reportType, const ReportValues &given,
                            const QDateTime &now = QDateTime::currentDateTime(), bool superUser = true)
{
    ReportContext context = ReportContext::of(connection, 1, QStringLiteral("admin"), superUser, now);
    ReportValues values = reportType.defaults(context);
    values.merge(given);
    return ReportText::render(ReportDocument::load(connection, reportType.build(values, context)));
}

inline std::optional<ReportRefusal> refusalOf(Connection &connection, const ReportType &reportType,
                                              const ReportValues &given,
                                              const QDateTime &now = QDateTime::currentDateTime(),
                                              bool superUser = true)
{
    const ReportContext context = ReportContext::of(connection, 1, QStringLiteral("admin"), superUser, now);
    ReportValues values = reportType.defaults(context);
    values.merge(given);
    return reportType.validate(values, context);
}

// A report of the catalogue by its screen's class name.
inline std::unique_ptr<ReportType> report(const QString &screen)
{
    ReportCatalog::registerAll();
    auto reportType = ReportRegistry::instance().create(screen);
    if (!reportType)
        qFatal("no report %s", qPrintable(screen));
    return reportType;
}

// Values from "NAME=VALUE" texts.
inline ReportValues valuesOf(const QStringList &assignments)
{
    ReportValues values;
    for (const QString &a : assignments)
        values.set(a.section(u'=', 0, 0), a.section(u'=', 1));
    return values;
}

inline QString dmy(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace corvalis::test
