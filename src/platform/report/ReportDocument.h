#pragma once

#include "ReportDefinition.h"

#include <memory>

namespace corvalis {

class Connection;

// A report ready to be laid out: its definition and the rows of each of
// its sections, read by running the sections' statements with their bound
// values (each statement is released as soon as its rows are copied).
class ReportDocument
{
public:
    ReportDocument(ReportDefinition definition, QList<ReportRows> data);

    // Runs the statements of the definition's sections.
    static std::shared_ptr<const ReportDocument> load(Connection &connection, ReportDefinition definition);

    const ReportDefinition &definition() const { return m_definition; }
    const QList<ReportRows> &data() const { return m_data; }
    qsizetype rowCount() const;

    // The rows of a section that its filter keeps.
    static ReportRows keptRows(const ReportSection &section, const ReportRows &rows, const ReportVariables &variables);

private:
    ReportDefinition m_definition;
    QList<ReportRows> m_data;
};

} // namespace corvalis
