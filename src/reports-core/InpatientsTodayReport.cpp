/*
 * Lists the patients still in hospital today. The procedure gets a one-day period, and rows
 * flagged as death, discharge or transfer are dropped. Rows are grouped by date under a "Data: "
 * header and end with a count. The screen takes no values; the day comes from the context's
 * current moment.
 */
#include "InpatientsTodayReport.h"

#include "ReportColumns.h"
#include "ReportPeriod.h"

namespace corvalis {

ReportDefinition InpatientsTodayReport::build(const ReportValues &, ReportContext &context) const
{
    const QDate today = context.now.date();
    // A period whose first and last day are both today; its bounds go to the procedure's two
    // parameters.
    const ReportPeriod period {today, today};
    ReportDefinition d = baseDefinition(context);
    d.setLandscape(true);
    d.variables.insert(QStringLiteral("DATA"), QStringLiteral("Data: %1").arg(ReportPeriod::text(today)));
    d.headerLines << ReportCell::variable(QStringLiteral("DATA"));

    ReportSection &s = d.addSection();
    // A row with any of the three flags set is left out, so only patients with none of them are
    // listed.
    s.sql = QStringLiteral("SELECT P.* FROM PP_INT_GET_INTER_PERIODO(?, ?) P "
                           "WHERE P.FLAG_OBITO = 0 AND P.FLAG_ALTA = 0 AND P.FLAG_TRANSFERIDO = 0 "
                           "ORDER BY P.NM_PACIENTE, P.DATA, P.DT_INTERNACAO");
    s.values = {period.start(), period.end()};
    // The group key and its header both format DATA as a date. The header adds the "Data: "
    // prefix.
    ReportGroup day;
    day.key = ReportCell::column(QStringLiteral("DATA"), ValueFormat::date());
    day.header = ReportCell::column(QStringLiteral("DATA"), ValueFormat::date()).prefixed(QStringLiteral("Data: "));
    s.groups << day;
    s.detailStyle = ReportStyle::normal(7);
    s.columns = {
        {QStringLiteral("Internação"), ReportCell::column(QStringLiteral("CD_INTERNAMENTO"), ValueFormat::code(7)), 9},
        {QStringLiteral("Paciente"),
         ReportColumns::codeAndName(QStringLiteral("CD_PACIENTE"), QStringLiteral("NM_PACIENTE")), 34},
        {QStringLiteral("Convênio"), ReportCell::column(QStringLiteral("NM_CONVENIO")), 16},
        {QStringLiteral("Médico"), ReportCell::column(QStringLiteral("NM_MEDICO")), 20},
        {QStringLiteral("Especialidade"), ReportCell::column(QStringLiteral("NM_ESPECIALIDADE")), 16},
        {QStringLiteral("Setor"), ReportCell::column(QStringLiteral("NM_SETOR")), 14},
        {QStringLiteral("Quarto/Leito"), ReportColumns::roomAndBed(), 12},
        {QStringLiteral("Internação em"), ReportCell::column(QStringLiteral("DT_INTERNACAO"), ValueFormat::dateTime()),
         14},
        {QStringLiteral("Cidade"), ReportCell::column(QStringLiteral("NM_CIDADE")), 14},
        {QStringLiteral("Cartão SUS"), ReportCell::column(QStringLiteral("NR_CARTAO_SUS")), 14},
    };
    // One count over every listed row.
    s.summary << ReportCell::count().prefixed(QStringLiteral("Total de Registros no Relatório: "));
    return d;
}

} // namespace corvalis
