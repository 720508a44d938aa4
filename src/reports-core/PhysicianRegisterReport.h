#pragma once

#include "ReportType.h"

namespace corvalis {

// "Cadastro de Médicos": the physicians' register, in summary (code, name,
// CPF, CRM, active) or in detail (with the professional SUS number and the
// council, its type and state), ordered by code or name, all of them or
// only the active or inactive ones.
// Values: TIPO (0 "Resumido", 1 "Detalhado"), ORDEM (0 "Código", 1
// "Médico"), SITUACAO (0 "Todos", 1 "Ativos", 2 "Inativos").
class PhysicianRegisterReport : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelCadMedicos"); }
    QString title() const override { return QStringLiteral("Cadastro de Médicos"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;

    static const QStringList Kinds;
    static const QStringList Orderings;
    static const QStringList States;
};

} // namespace corvalis
