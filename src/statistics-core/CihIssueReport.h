#pragma once

#include "ReportType.h"

#include <QDate>

namespace corvalis {

class Connection;

// The infection-control records exported per competence month and insurer,
// over a year, a semester, a quarter or a month, with a summary per insurer.
class CihIssueReport : public ReportType
{
public:
    static const QStringList Kinds; // "Anual", "Semestral", "Trimestral", "Mensal"

    QString screenClass() const override { return QStringLiteral("TfrmRelEstEmissaoCIH"); }
    QString title() const override { return QStringLiteral("Relatório Estatístico de Emissão de CIH'S"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;

    // Years with an export, the latest first.
    static QList<int> years(Connection &connection);
    // The first and last day the values choose; invalid when they choose none.
    static std::pair<QDate, QDate> period(const ReportValues &values);
};

} // namespace corvalis
