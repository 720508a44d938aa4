/*
 * Supplies the default behaviour every report type inherits: no parameters, no refusal, defaults
 * gathered from whatever parameter list a subclass declares, and a definition already carrying the
 * report's name, title, printing moment and company variables.
 */
#include "ReportType.h"

namespace corvalis {

QList<ReportParameter> ReportType::parameters(const ReportContext &) const
{
    return {};
}

std::optional<ReportRefusal> ReportType::validate(const ReportValues &, const ReportContext &) const
{
    return std::nullopt;
}

ReportValues ReportType::defaults(const ReportContext &context) const
{
    ReportValues values;
    // parameters is virtual, so a subclass's list feeds this; a name listed twice keeps the later
    // default, because set replaces it.
    for (const ReportParameter &parameter : parameters(context))
        values.set(parameter.name, parameter.defaultValue);
    return values;
}

QString ReportType::reportName() const
{
    QString component = screenClass();
    if (component.startsWith(u'T'))
        component.remove(0, 1);
    // Example: "TfrmRelMapaDietas" loses its T to become "frmRelMapaDietas", and mid(3) then gives
    // "RelMapaDietas"; a name without a leading T still loses its first three characters.
    return component.mid(3);
}

ReportDefinition ReportType::baseDefinition(const ReportContext &context) const
{
    ReportDefinition definition;
    definition.name = reportName();
    definition.title = title();
    definition.printedAt = context.now;
    context.company.fill(definition.variables);
    // NM_RELATORIO is set after the company values, so it replaces any variable of that name the
    // company filled.
    definition.variables.insert(QStringLiteral("NM_RELATORIO"), definition.name);
    return definition;
}

} // namespace corvalis
