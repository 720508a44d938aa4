#pragma once

#include "ReportType.h"

namespace corvalis {

// The interdictions of sectors, rooms or beds that started in a period,
// with their start and end. Each kind is its own screen with its own
// messages. Values: DT_INICIAL, DT_FINAL (today).
class InterdictionListingReport : public ReportType
{
public:
    enum class Kind { Sector, Room, Bed };

    explicit InterdictionListingReport(Kind kind);

    QString screenClass() const override;
    QString title() const override;
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;

private:
    Kind m_kind;
};

} // namespace corvalis
