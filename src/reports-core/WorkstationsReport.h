#pragma once

#include "ReportType.h"

namespace corvalis {

// "Relatório de Máquinas que Acessam os Sistemas Corvalis": the workstations
// that started the program, with their last access. Super users only: the
// report itself refuses anyone else, whatever opened it.
class WorkstationsReport : public ReportType
{
public:
    QString screenClass() const override { return QStringLiteral("TfrmRelMaquinas"); }
    QString title() const override { return QStringLiteral("Relatório de Máquinas que Acessam os Sistemas Corvalis"); }
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;

    static const QString SuperUserOnly; // "Esta tela requer privilégios de super usuário"
};

} // namespace corvalis
