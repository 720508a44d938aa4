#pragma once

#include "ReportType.h"

namespace corvalis {

class Connection;

// "Relatório de Internamentos por Faixa Etária": admissions of a whole
// year, month or day, grouped by the patient's age band.
// Values: TP_PERIODO (0 "Anual", 1 "Mensal", 2 "Diário"), ANO, MES, DIA,
// FAIXA (0 all bands, 1 to 5 one band).
class AgeBandAdmissionsReport : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelInternamentoClienteIdade"); }
    QString title() const override { return QStringLiteral("Relatório de Internamentos por Faixa Etária"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;

    static const QStringList PeriodKinds; // "Anual", "Mensal", "Diário"
    static const QStringList Bands; // "Todas as faixas etárias." and the five bands
    // The years that have admissions, latest first.
    static QList<int> years(Connection &connection);
    // First and last day of the chosen period (invalid when the values do not form one).
    static std::pair<QDate, QDate> period(const ReportValues &values);
};

} // namespace corvalis
