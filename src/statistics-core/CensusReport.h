#pragma once

#include "ReportType.h"

#include <QDate>

namespace corvalis {

// The hospital census of one past day or one past month: the summary of
// the census procedure, then the patient-days by insurer, room type and
// physician, each with its total and a bar chart.
class CensusReport : public ReportType
{
public:
    enum class Kind { Daily, Monthly };

    explicit CensusReport(Kind kind);

    QString screenClass() const override;
    QString title() const override;
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;

    // The day typed ("dd/mm/aaaa"), or the first day of the month typed
    // ("mm/aaaa"); invalid when the text is neither.
    QDate typedDate(const ReportValues &values) const;
    // The checks on a month/year typed, shared with the statistics report:
    // a later year, or this year's current or a later month, is refused.
    static std::optional<ReportRefusal> refuseMonthNotPast(const QDate &first, const QDate &today,
                                                           const QString &parameter);

private:
    Kind m_kind;
};

} // namespace corvalis
