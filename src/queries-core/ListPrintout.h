#pragma once

#include "ReportType.h"

namespace corvalis {

// The two lists of the desk on paper, through the report engine: who is in
// hospital now (at the report's moment), or who was discharged in a period
// of whole days (values DT_INICIAL and DT_FINAL, "dd/mm/yyyy"), with the
// same rows and order as the lists on screen and their count.
class ListPrintout : public ReportType
{
public:
    enum class Kind { Inpatients, Discharges };

    explicit ListPrintout(Kind kind)
        : m_kind(kind)
    { }

    QString screenClass() const override;
    QString title() const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;

private:
    Kind m_kind;
};

} // namespace corvalis
