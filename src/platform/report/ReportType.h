#pragma once

#include "ReportContext.h"
#include "ReportDefinition.h"
#include "ReportRefusal.h"
#include "ReportValues.h"

#include <optional>

namespace corvalis {

// One value a report takes from its screen (or from corvalis-admin's
// --set NAME=VALUE): its name, what it means and its value when not given.
struct ReportParameter
{
    QString name;
    QString description;
    QString defaultValue;
};

// A report of the catalogue without its screen: the values it takes, the
// checks its screen makes on them (same order, texts and fields) and the
// report it makes of them. The screen, corvalis-admin and the tests all go
// through it, so a report checks and prints the same wherever it is asked.
class ReportType
{
public:
    virtual ~ReportType() = default;

    // The screen's class name, by which the report is registered ("TfrmRelMapaDietas").
    virtual QString screenClass() const = 0;
    virtual QString title() const = 0;
    virtual QList<ReportParameter> parameters(const ReportContext &context) const;
    // The first check that refuses the values, or none.
    virtual std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const;
    // The report of the values (already checked).
    virtual ReportDefinition build(const ReportValues &values, ReportContext &context) const = 0;

    // The parameters' default values.
    ReportValues defaults(const ReportContext &context) const;
    // NM_RELATORIO: the component name ("frm..." of "Tfrm...") without its first three characters.
    QString reportName() const;
    // A definition with the name, title, printing moment and company
    // header variables already set.
    ReportDefinition baseDefinition(const ReportContext &context) const;
};

} // namespace corvalis
