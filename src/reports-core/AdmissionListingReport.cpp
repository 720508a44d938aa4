/*
 * Lists the admissions of a date period, optionally limited to chosen insurers. parameters offers
 * today for both dates and an empty insurer list, and validate refuses invalid dates or a final
 * date before the initial one. build sets the header variables and one section that reads admitted
 * stays from the period procedure, joined to CLIENTES for the CPF and ordered by patient name and
 * admission moment, ending with a count of rows.
 */
#include "AdmissionListingReport.h"

#include "ReportChecks.h"
#include "ReportPeriod.h"
#include "data/SqlCondition.h"

namespace corvalis {

QList<ReportParameter> AdmissionListingReport::parameters(const ReportContext &context) const
{
    // Both date fields default to today's date as text.
    const QString today = ReportPeriod::text(context.now.date());
    return {{QStringLiteral("DT_INICIAL"), QStringLiteral("Data inicial (dd/mm/aaaa)"), today},
            {QStringLiteral("DT_FINAL"), QStringLiteral("Data final (dd/mm/aaaa)"), today},
            {QStringLiteral("CONVENIOS"), QStringLiteral("Códigos dos convênios, separados por vírgula; vazio: todos"),
             QString()}};
}

std::optional<ReportRefusal> AdmissionListingReport::validate(const ReportValues &values, const ReportContext &) const
{
    const QDate first = values.date(QStringLiteral("DT_INICIAL"));
    const QDate last = values.date(QStringLiteral("DT_FINAL"));
    ReportChecks checks(QStringLiteral("Dados inválidos!"));
    // Either refusal names the same title, "Dados inválidos!"; the second one marks DT_FINAL as
    // the field to correct.
    checks.refuseInvalidDates(first, last)
        .refuseIf([&] { return last < first; },
                  QStringLiteral("Data final não pode ser menor que data inicial, verifique!"),
                  QStringLiteral("DT_FINAL"));
    return checks.first();
}

ReportDefinition AdmissionListingReport::build(const ReportValues &values, ReportContext &context) const
{
    const ReportPeriod period {values.date(QStringLiteral("DT_INICIAL")), values.date(QStringLiteral("DT_FINAL"))};
    // An empty list means no insurer filter, and TP_CONVENIO tells the reader which case applies.
    const QVariantList insurers = values.codes(QStringLiteral("CONVENIOS"));

    ReportDefinition d = baseDefinition(context);
    d.variables.insert(QStringLiteral("TP_CONVENIO"),
                       insurers.isEmpty() ? QStringLiteral("Todos os convênios")
                                          : QStringLiteral("Somente selecionados"));
    // The dates are stored as text variables so that the computed header line can read them when
    // the page is drawn.
    d.variables.insert(QStringLiteral("DT_INICIAL"), ReportPeriod::text(period.first));
    d.variables.insert(QStringLiteral("DT_FINAL"), ReportPeriod::text(period.last));
    d.headerLines << ReportCell::computed([](const RowView &v) -> QString {
        return QStringLiteral("Período: %1 a %2")
            .arg(v.variable(QStringLiteral("DT_INICIAL")), v.variable(QStringLiteral("DT_FINAL")));
    }) << ReportCell::variable(QStringLiteral("TP_CONVENIO")).prefixed(QStringLiteral("Convênios: "));

    ReportSection &s = d.addSection();
    s.detailStyle = ReportStyle::normal(7);
    s.sql = QStringLiteral("SELECT P.CD_INTERNAMENTO, P.CD_PACIENTE, P.NM_PACIENTE, C.CPF_CLI, P.NM_CONVENIO, "
                           "P.DT_INTERNACAO, P.DT_ALTA "
                           "FROM PP_INT_GET_INTER_PERIODO(?, ?) P "
                           "JOIN CLIENTES C ON C.REGISTRO = P.CD_PACIENTE "
                           "WHERE P.FLAG_ADMITIDO = 1");
    // The procedure's two placeholders take period.start() then period.end(). Insurer values are
    // appended after these, matching the IN condition that follows the WHERE.
    s.values = {period.start(), period.end()};
    if (!insurers.isEmpty()) {
        const SqlCondition condition = SqlCondition::in(QStringLiteral("P"), QStringLiteral("CD_CONVENIO"), insurers);
        // The condition's SQL and its values are appended together, since the order of s.values
        // must follow the order of the placeholders in s.sql.
        s.sql += QStringLiteral(" AND ") + condition.sql;
        s.values += condition.values;
    }
    // ORDER BY goes last, after any insurer condition, so the SQL stays valid in both cases.
    s.sql += QStringLiteral(" ORDER BY P.NM_PACIENTE, P.DT_INTERNACAO");
    s.columns = {
        {QStringLiteral("Internação"), ReportCell::column(QStringLiteral("CD_INTERNAMENTO"), ValueFormat::code(7)), 14},
        {QStringLiteral("Paciente"), ReportCell::computed([](const RowView &v) -> QString {
             // The patient code is padded to seven digits before the name, for example "0000042 -
             // " followed by the name.
             return ValueFormat::zeroPadded(v.value(QStringLiteral("CD_PACIENTE")), 7) + QStringLiteral(" - ")
                 + v.text(QStringLiteral("NM_PACIENTE"));
         }),
         56},
        {QStringLiteral("CPF"), ReportCell::column(QStringLiteral("CPF_CLI"), ValueFormat::cpf()), 24},
        {QStringLiteral("Convênio"), ReportCell::column(QStringLiteral("NM_CONVENIO")), 36},
        {QStringLiteral("Internação em"), ReportCell::column(QStringLiteral("DT_INTERNACAO"), ValueFormat::dateTime()),
         30},
        {QStringLiteral("Alta em"), ReportCell::column(QStringLiteral("DT_ALTA"), ValueFormat::dateTime()), 30},
    };
    // The count is of rows left after the inner JOIN and the FLAG_ADMITIDO filter, so an admission
    // whose patient has no CLIENTES row is neither listed nor counted.
    s.summary << ReportCell::count().prefixed(QStringLiteral("Total de internamentos no período: "));
    return d;
}

} // namespace corvalis
