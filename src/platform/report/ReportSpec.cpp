/*
 * Default behaviour for report definitions: no parameters, no refusal, defaults taken from each
 * parameter, and a base definition carrying name, title, print time and company variables.
 */
#include "ReportSpec.h"

namespace corvalis {

QList<ReportParameter> ReportSpec::parameters(const ReportContext &) const
{
    return {};
}

std::optional<ReportRefusal> ReportSpec::validate(const ReportValues &, const ReportContext &) const
{
    return std::nullopt;
}

ReportValues ReportSpec::defaults(const ReportContext &context) const
{
    ReportValues values;
    for (const ReportParameter &parameter : parameters(context))
        values.set(parameter.name, parameter.defaultValue);
    return values;
}

QString ReportSpec::reportName() const
{
    QString component = screenClass();
    // Drops a leading T, then three more characters: "TFooBar" gives "Bar".
    if (component.startsWith(u'T'))
        component.remove(0, 1);
    return component.mid(3);
}

ReportDefinition ReportSpec::baseDefinition(const ReportContext &context) const
{
    ReportDefinition definition;
    definition.name = reportName();
    definition.title = title();
    definition.printedAt = context.now;
    context.company.fill(definition.variables);
    // Set after the company's variables, so it wins over one with the same name.
    definition.variables.insert(QStringLiteral("NM_RELATORIO"), definition.name);
    return definition;
}

} // namespace corvalis
