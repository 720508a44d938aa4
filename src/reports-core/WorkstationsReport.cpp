/*
 * Lists the MAQUINAS table as a landscape report, for super users only. validate returns a warning
 * refusal when the context is not a super user. build runs the same check and throws ReportRefused
 * before building anything, so a caller that skips validate still gets no report.
 */
#include "WorkstationsReport.h"

namespace corvalis {

// Shared by the refusal in validate.
const QString WorkstationsReport::SuperUserOnly = QStringLiteral("Esta tela requer privilégios de super usuário");

std::optional<ReportRefusal> WorkstationsReport::validate(const ReportValues &, const ReportContext &context) const
{
    // The refusal is a warning carrying only the message.
    if (!context.superUser)
        return ReportRefusal::warning(SuperUserOnly, {});
    return std::nullopt;
}

ReportDefinition WorkstationsReport::build(const ReportValues &values, ReportContext &context) const
{
    // Checked again here, so that no caller can skip it.
    if (const std::optional<ReportRefusal> refusal = validate(values, context))
        throw ReportRefused(*refusal);
    ReportDefinition d = baseDefinition(context);
    d.setLandscape(true);
    ReportSection &s = d.addSection();
    // Sorted by name, then MAC, so machines sharing a name keep a fixed order.
    s.sql = QStringLiteral("SELECT MAC, NOME, IP, DISCO, MEMORIA, PROCESSADOR, WINDOWS, DOMINIO, USUARIO, DATA "
                           "FROM MAQUINAS ORDER BY NOME, MAC");
    s.detailStyle = ReportStyle::normal(7);
    // The column widths add up to 123, and the processor takes the largest share at 20.
    s.columns = {
        {QStringLiteral("MAC"), ReportCell::column(QStringLiteral("MAC")), 13},
        {QStringLiteral("Nome"), ReportCell::column(QStringLiteral("NOME")), 14},
        {QStringLiteral("IP"), ReportCell::column(QStringLiteral("IP")), 11},
        {QStringLiteral("Disco"), ReportCell::column(QStringLiteral("DISCO")), 8},
        {QStringLiteral("Memória"), ReportCell::column(QStringLiteral("MEMORIA")), 8},
        {QStringLiteral("Processador"), ReportCell::column(QStringLiteral("PROCESSADOR")), 20, ReportAlign::Left, true},
        {QStringLiteral("Sistema"), ReportCell::column(QStringLiteral("WINDOWS")), 18, ReportAlign::Left, true},
        {QStringLiteral("Domínio"), ReportCell::column(QStringLiteral("DOMINIO")), 10},
        {QStringLiteral("Usuário"), ReportCell::column(QStringLiteral("USUARIO")), 9},
        {QStringLiteral("Último acesso"), ReportCell::column(QStringLiteral("DATA"), ValueFormat::dateTime()), 12}};
    // The summary counts the listed rows, one per machine in MAQUINAS.
    s.summary << ReportCell::count().prefixed(QStringLiteral("Quantidade de computadores: "));
    return d;
}

} // namespace corvalis
