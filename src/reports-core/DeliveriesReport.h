#pragma once

#include "ReportType.h"

namespace corvalis {

// "Relatório de Partos/Cesáreas": births of the admissions of a period
// (or of all time), by insurer and by the physician attending each birth,
// optionally of chosen mothers, insurers and physicians.
// Values: DT_INICIAL (30 days ago), DT_FINAL (today), IGNORAR_PERIODO ("T"
// or "F"), CLIENTES, CONVENIOS, MEDICOS (codes; empty: all).
class DeliveriesReport : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelPartosCesareas"); }
    QString title() const override { return QStringLiteral("Relatório de Partos/Cesáreas"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;

    // "3,250 kg": grams (UND_PESO "G" or empty) or kilograms ("KG").
    static QString weight(const QVariant &value, const QString &unit);
};

} // namespace corvalis
