/*
 * Lists the previous system's admissions by entry date, either all of them or those within a
 * chosen period, grouped by specialty. The TODAS value picks the mode. Only "F" limits the output
 * to the DT_INICIAL to DT_FINAL period, and only then does validate check the dates. Build turns
 * the choice into a ReportPeriod and binds its start and end to the query. It adds a period header
 * line only in the limited mode. It then prints specialty groups with per-group and overall
 * counts.
 */
#include "OldSystemAdmissionsReport.h"

#include "ReportChecks.h"
#include "ReportColumns.h"
#include "ReportPeriod.h"

namespace corvalis {

// The earliest start date that validate accepts for a period.
const QDate OldSystemAdmissionsReport::FirstDay(2003, 1, 1);

QList<ReportParameter> OldSystemAdmissionsReport::parameters(const ReportContext &context) const
{
    // Both dates default to today's text, so accepting the defaults gives a one-day period.
    const QString today = ReportPeriod::text(context.now.date());
    return {{QStringLiteral("TODAS"), QStringLiteral("T: todas as internações; F: somente as do período"),
             QStringLiteral("T")},
            {QStringLiteral("DT_INICIAL"), QStringLiteral("Data inicial (dd/mm/aaaa)"), today},
            {QStringLiteral("DT_FINAL"), QStringLiteral("Data final (dd/mm/aaaa)"), today}};
}

std::optional<ReportRefusal> OldSystemAdmissionsReport::validate(const ReportValues &values,
                                                                 const ReportContext &context) const
{
    // Any text other than "F", including "f" or an empty value, means all admissions and skips
    // every date check.
    if (values.text(QStringLiteral("TODAS")) != u"F")
        return std::nullopt;
    const QDate first = values.date(QStringLiteral("DT_INICIAL"));
    const QDate last = values.date(QStringLiteral("DT_FINAL"));
    const QDate today = context.now.date();
    const QString todayText = ReportPeriod::text(today);
    ReportChecks checks;
    // Checks are chained in this order: each date's validity, then their order, then the future,
    // then FirstDay. The two future checks also carry today's text as the value to reset the field
    // to. The other checks only point at the field.
    checks
        .refuseIf([&] { return !first.isValid(); }, QStringLiteral("A data inicial informada é inválida, verifique!"),
                  QStringLiteral("DT_INICIAL"))
        .refuseIf([&] { return !last.isValid(); }, QStringLiteral("A data final informada é inválida, verifique!"),
                  QStringLiteral("DT_FINAL"))
        .refuseIf([&] { return first > last; },
                  QStringLiteral("A data inicial deve ser menor ou igual a data final, verifique!"),
                  QStringLiteral("DT_INICIAL"))
        .refuseAndReset([&] { return first > today; },
                        QStringLiteral("A data inicial não deve ser maior que a data atual, verifique!"),
                        QStringLiteral("DT_INICIAL"), todayText)
        .refuseAndReset([&] { return last > today; },
                        QStringLiteral("A data final não deve ser maior que a data atual, verifique!"),
                        QStringLiteral("DT_FINAL"), todayText)
        .refuseIf([&] { return first < FirstDay; },
                  QStringLiteral("A data inicial não deve ser menor que a data %1, verifique!")
                      .arg(ReportPeriod::text(FirstDay)),
                  QStringLiteral("DT_INICIAL"));
    return checks.first();
}

ReportDefinition OldSystemAdmissionsReport::build(const ReportValues &values, ReportContext &context) const
{
    // Uses the same test as validate, so the mode checked there is the mode built here.
    const bool all = values.text(QStringLiteral("TODAS")) != u"F";
    // In the all mode, a fixed range from 1900 to 2100 stands in for "no limit", so the same
    // BETWEEN query serves both modes.
    const ReportPeriod period = all
        ? ReportPeriod {QDate(1900, 1, 1), QDate(2100, 1, 1)}
        : ReportPeriod {values.date(QStringLiteral("DT_INICIAL")), values.date(QStringLiteral("DT_FINAL"))};
    ReportDefinition d = baseDefinition(context);
    d.setLandscape(true);
    // The "Período: … à …" header line is only added when a period limits the report.
    if (!all) {
        d.variables.insert(
            QStringLiteral("TIPO"),
            QStringLiteral("Período: %1 à %2").arg(ReportPeriod::text(period.first), ReportPeriod::text(period.last)));
        d.headerLines << ReportCell::variable(QStringLiteral("TIPO"));
    }
    ReportSection &s = d.addSection();
    // The client join is inner and the rest are LEFT JOINs. Admissions without a specialty,
    // physician, insurer or exit kind still list, with those fields blank. Sorting by specialty
    // name first keeps each specialty's rows together for the group below.
    s.sql = QStringLiteral("SELECT I.INTERNA, I.CLIENTE, C.NOME, I.PRONTUARIO, I.DATA, I.DATASAIDA, I.CODI_ESP, "
                           "E.ESPECIALIDADE, M.MEDICO, CV.CONVENIO, T.DESCRICAO AS TIPO_SAIDA "
                           "FROM INTERNA I "
                           "JOIN CLIENTES C ON C.REGISTRO = I.CLIENTE "
                           "LEFT JOIN ESPECIALIDADES E ON E.CODIGO = I.CODI_ESP "
                           "LEFT JOIN MEDICOS M ON M.COD = I.MEDICO "
                           "LEFT JOIN CONVENIOS CV ON CV.COD = I.CONVENIO "
                           "LEFT JOIN TIPOSAIDA T ON T.CODIGO = I.TIPOSAIDA "
                           "WHERE I.DATA BETWEEN ? AND ? "
                           "ORDER BY E.ESPECIALIDADE, I.DATA, C.NOME");
    s.values = {period.start(), period.end()};
    ReportGroup specialty;
    // The group breaks on the specialty code. The header shows the name, or the not-informed text
    // when the LEFT JOIN found none.
    specialty.key = ReportCell::column(QStringLiteral("CODI_ESP"));
    specialty.header
        = ReportColumns::orNotInformed(QStringLiteral("ESPECIALIDADE")).prefixed(QStringLiteral("Especialidade: "));
    // Counts the admissions in the current specialty. The summary below counts the whole report.
    specialty.footer << ReportCell::count().prefixed(QStringLiteral("Total de internações da especialidade: "));
    s.groups << specialty;
    // Detail rows use size 7 to fit the eight landscape columns.
    s.detailStyle = ReportStyle::normal(7);
    s.columns = {
        {QStringLiteral("Internação"), ReportCell::column(QStringLiteral("INTERNA"), ValueFormat::code(7)), 9},
        {QStringLiteral("Paciente"), ReportColumns::codeAndName(QStringLiteral("CLIENTE"), QStringLiteral("NOME")), 32},
        {QStringLiteral("Prontuário"), ReportCell::column(QStringLiteral("PRONTUARIO")), 9},
        {QStringLiteral("Entrada"), ReportCell::column(QStringLiteral("DATA"), ValueFormat::dateTime()), 12},
        {QStringLiteral("Saída"), ReportCell::column(QStringLiteral("DATASAIDA"), ValueFormat::dateTime()), 12},
        {QStringLiteral("Médico"), ReportCell::column(QStringLiteral("MEDICO")), 20},
        {QStringLiteral("Convênio"), ReportCell::column(QStringLiteral("CONVENIO")), 14},
        {QStringLiteral("Tipo de saída"), ReportCell::column(QStringLiteral("TIPO_SAIDA")), 14}};
    s.summary << ReportCell::count().prefixed(QStringLiteral("Total de internações no relatório: "));
    return d;
}

} // namespace corvalis
