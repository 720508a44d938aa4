/*
 * Builds the admissions-by-day listing. Its form offers a date range, which defaults to today, and
 * an optional list of insurer codes. validate refuses an invalid or reversed range. build writes
 * one section that selects inpatient admissions in the range, joined to patient, insurer and
 * specialty. The rows are grouped by calendar day, with a count for each day and for the whole
 * report. build reads the dates without checking them again, so it relies on validate having
 * accepted them.
 */
#include "AdmissionsByDayReport.h"

#include "ReportChecks.h"
#include "ReportColumns.h"
#include "ReportPeriod.h"
#include "data/SqlCondition.h"

namespace corvalis {

QList<ReportParameter> AdmissionsByDayReport::parameters(const ReportContext &context) const
{
    // Both bounds default to the same day, so an untouched form lists only today's admissions.
    const QString today = ReportPeriod::text(context.now.date());
    return {{QStringLiteral("DT_INICIAL"), QStringLiteral("Data inicial (dd/mm/aaaa)"), today},
            {QStringLiteral("DT_FINAL"), QStringLiteral("Data final (dd/mm/aaaa)"), today},
            {QStringLiteral("CONVENIOS"), QStringLiteral("Códigos dos convênios, separados por vírgula; vazio: todos"),
             QString()}};
}

std::optional<ReportRefusal> AdmissionsByDayReport::validate(const ReportValues &values, const ReportContext &) const
{
    const QDate first = values.date(QStringLiteral("DT_INICIAL"));
    const QDate last = values.date(QStringLiteral("DT_FINAL"));
    ReportChecks checks(QStringLiteral("Data inválida!"));
    // A date that is not one is refused here instead of failing in the database.
    checks.refuseInvalidDates(first, last)
        .refuseIf([&] { return first > last; },
                  QStringLiteral("A data inicial deve ser menor ou igual a data final, verifique!"),
                  QStringLiteral("DT_INICIAL"));
    // Equal dates pass, because only first > last is refused, so a range of a single day is
    // allowed.
    return checks.first();
}

ReportDefinition AdmissionsByDayReport::build(const ReportValues &values, ReportContext &context) const
{
    const ReportPeriod period {values.date(QStringLiteral("DT_INICIAL")), values.date(QStringLiteral("DT_FINAL"))};
    // An empty list adds no insurer filter at all, which means every insurer is listed.
    const QVariantList insurers = values.codes(QStringLiteral("CONVENIOS"));
    ReportDefinition d = baseDefinition(context);
    d.variables.insert(QStringLiteral("DT_INICIAL"), ReportPeriod::text(period.first));
    d.variables.insert(QStringLiteral("DT_FINAL"), ReportPeriod::text(period.last));
    d.headerLines << ReportCell::text(
        QStringLiteral("Período: %1 a %2").arg(ReportPeriod::text(period.first), ReportPeriod::text(period.last)));

    ReportSection &s = d.addSection();
    // DIA casts the timestamp to a date, so admissions at 08:00 and at 22:00 of one day share a
    // group while DT_INTERNACAO still feeds the Hora column. The inner joins drop any admission
    // that has no matching patient, insurer or specialty.
    s.sql = QStringLiteral("SELECT I.CD_INTERNAMENTO, I.DT_INTERNACAO, CAST(I.DT_INTERNACAO AS DATE) AS DIA, "
                           "C.REGISTRO, C.NOME, CON.CONVENIO, E.NM_ESPECIALIDADE "
                           "FROM INT_INTERNAMENTOS I "
                           "JOIN CLIENTES C ON C.REGISTRO = I.CD_PACIENTE "
                           "JOIN CONVENIOS CON ON CON.COD = I.CD_CONVENIO "
                           "JOIN GLO_ESPECIALIDADES E ON E.CD_ESPECIALIDADE = I.CD_ESPECIALIDADE "
                           "WHERE I.DT_INTERNACAO BETWEEN ? AND ? AND I.TP_INTERNAMENTO = 'I'");
    // The two BETWEEN placeholders come first in the SQL, so any values from the insurer filter
    // must be appended after them.
    s.values = {period.start(), period.end()};
    // The IN condition goes before ORDER BY, which has to end the statement. Its values are
    // appended in the order of its placeholders: CONVENIOS "3,7" adds two values after the two
    // dates.
    if (!insurers.isEmpty()) {
        const SqlCondition condition = SqlCondition::in(QStringLiteral("CON"), QStringLiteral("COD"), insurers);
        s.sql += QStringLiteral(" AND ") + condition.sql;
        s.values += condition.values;
    }
    // Sorting by DT_INTERNACAO keeps the rows of one DIA next to each other, so each day forms a
    // single run under its header.
    s.sql += QStringLiteral(" ORDER BY I.DT_INTERNACAO, C.NOME");
    ReportGroup day;
    day.key = ReportCell::column(QStringLiteral("DIA"), ValueFormat::date());
    day.header = ReportCell::column(QStringLiteral("DIA"), ValueFormat::date()).prefixed(QStringLiteral("Data: "));
    // The footer counts the rows of one day. The summary below counts every row in the report.
    day.footer << ReportCell::count().prefixed(QStringLiteral("Total de pacientes que entraram no dia: "));
    s.groups << day;
    s.columns = {
        {QStringLiteral("Internação"), ReportCell::column(QStringLiteral("CD_INTERNAMENTO"), ValueFormat::code(7)), 11},
        {QStringLiteral("Hora"), ReportCell::column(QStringLiteral("DT_INTERNACAO"), ValueFormat::time()), 7},
        {QStringLiteral("Paciente"), ReportColumns::codeAndName(QStringLiteral("REGISTRO"), QStringLiteral("NOME")),
         42},
        {QStringLiteral("Convênio"), ReportCell::column(QStringLiteral("CONVENIO")), 22},
        {QStringLiteral("Especialidade"), ReportCell::column(QStringLiteral("NM_ESPECIALIDADE")), 20},
    };
    s.summary << ReportCell::count().prefixed(QStringLiteral("Total de entradas no relatório: "));
    return d;
}

} // namespace corvalis
