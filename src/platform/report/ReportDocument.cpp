/*
 * Builds a report ready for layout by gathering one row set per section, in section order, so the
 * row set at index i always belongs to section i. load takes rows already attached to a section,
 * otherwise runs the section's statement with its bound values, otherwise stores an empty set.
 * keptRows applies a section's filter later, during layout.
 */
#include "ReportDocument.h"

#include "db/Connection.h"

namespace corvalis {

ReportDocument::ReportDocument(ReportDefinition definition, QList<ReportRows> data)
    : m_definition(std::move(definition))
    , m_data(std::move(data))
{ }

std::shared_ptr<const ReportDocument> ReportDocument::load(Connection &connection, ReportDefinition definition)
{
    QList<ReportRows> data;
    for (const ReportSection &section : definition.sections) {
        // Rows already attached to the section take precedence over its statement.
        if (section.rows)
            data << *section.rows;
        else if (section.hasStatement())
            data << ReportRows(connection.select(section.sql, section.values));
        else
            data << ReportRows();
    }
    return std::make_shared<const ReportDocument>(std::move(definition), std::move(data));
}

qsizetype ReportDocument::rowCount() const
{
    qsizetype rows = 0;
    for (const ReportRows &r : m_data)
        rows += r.size();
    return rows;
}

ReportRows ReportDocument::keptRows(const ReportSection &section, const ReportRows &rows,
                                    const ReportVariables &variables)
{
    if (!section.filter)
        return rows;
    return rows.filtered(
        [&](const ReportRows &all, qsizetype row) { return section.filter(RowView(variables, &all, row)); });
}

} // namespace corvalis
