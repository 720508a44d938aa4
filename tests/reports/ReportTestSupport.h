#pragma once

#include "ReportDocument.h"
#include "ReportRegistry.h"
#include "ReportSpec.h"
#include "ReportText.h"

#include <QDateTime>

namespace corvalis::test {

// A report of the catalogue made on a test database, as the text rendering.
inline QString renderReport(Connection &connection, const ReportSpec &spec, const ReportValues &given,
                            const QDateTime &now = QDateTime::currentDateTime(), bool superUser = true)
{
    ReportContext context = ReportContext::of(connection, 1, QStringLiteral("admin"), superUser, now);
    ReportValues values = spec.defaults(context);
    values.merge(given);
    return ReportText::render(ReportDocument::load(connection, spec.build(values, context)));
}

inline std::optional<ReportRefusal> refusalOf(Connection &connection, const ReportSpec &spec, const ReportValues &given,
                                              const QDateTime &now = QDateTime::currentDateTime(),
                                              bool superUser = true)
{
    const ReportContext context = ReportContext::of(connection, 1, QStringLiteral("admin"), superUser, now);
    ReportValues values = spec.defaults(context);
    values.merge(given);
    return spec.validate(values, context);
}

inline QString dmy(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace corvalis::test
