/*
 * Turns the day's movement into four report sections, one per patient state, all over the same
 * procedure at one moment. addTo appends them to a definition in the fixed order of the table
 * below. description gives the header sentence that callers set alongside. The struct's fields
 * shape every section alike.
 */
#include "DayMovementSections.h"

#include "ReportColumns.h"

namespace corvalis {

QString DayMovementSections::description(const QDateTime &moment)
{
    // Date as dd/MM/yyyy and time as hh:mm, both taken from the same moment.
    return QStringLiteral("Listagem emitida em %1 com Internações e Altas até às %2 horas.")
        .arg(moment.toString(QStringLiteral("dd/MM/yyyy")), moment.toString(QStringLiteral("hh:mm")));
}

void DayMovementSections::addTo(ReportDefinition &definition) const
{
    // Each kind pairs a section title, a WHERE condition on the procedure's flags and the prefix
    // of its count. A row with only one of the death, transfer or discharge flags lands in one
    // section. A row with two of them falls in none.
    const struct
    {
        const char16_t *title;
        const char *condition;
        const char16_t *total;
    } kinds[] = {
        {u"Hospitalizados",
         "(P.FLAG_ADMITIDO = 1 OR P.FLAG_INTERNADO = 1) AND P.FLAG_OBITO = 0 AND P.FLAG_TRANSFERIDO = 0 "
         "AND P.FLAG_ALTA = 0",
         u"Total de Clientes Hospitalizados: "},
        {u"Altas", "P.FLAG_ALTA = 1 AND P.FLAG_OBITO = 0 AND P.FLAG_TRANSFERIDO = 0", u"Total de Altas: "},
        {u"Transferências", "P.FLAG_TRANSFERIDO = 1 AND P.FLAG_OBITO = 0 AND P.FLAG_ALTA = 0",
         u"Total de Transferências: "},
        {u"Óbitos", "P.FLAG_OBITO = 1 AND P.FLAG_TRANSFERIDO = 0 AND P.FLAG_ALTA = 0", u"Total de Óbitos: "},
    };
    for (const auto &kind : kinds) {
        ReportSection &s = definition.addSection();
        s.title = QStringView(kind.title).toString();
        // The inner join to CLIENTES drops rows without a client record, while the left join to
        // CEP keeps patients with no city.
        s.sql = QStringLiteral("SELECT P.CD_INTERNAMENTO, P.CD_PACIENTE, P.NM_PACIENTE, P.NM_CONVENIO, P.NM_MEDICO, "
                               "P.NM_SETOR, P.CD_QUARTO, P.NM_QUARTO, P.LEITO, P.NM_LEITO, P.DT_INTERNACAO, "
                               "P.DT_ALTA, C.BAIRRO, CI.CIDADE "
                               "FROM PP_INT_GET_INTERNAMENTOS_DIA(?) P "
                               "JOIN CLIENTES C ON C.REGISTRO = P.CD_PACIENTE "
                               "LEFT JOIN CEP CI ON CI.COD = C.CODCIDADE WHERE ")
            + QString::fromLatin1(kind.condition);
        // The moment is the first bound value, for the procedure's placeholder. When a specialty
        // is set, it follows for the later placeholder.
        s.values = {moment};
        if (excludedSpecialty > 0) {
            s.sql += QStringLiteral(" AND P.CD_ESPECIALIDADE <> ?");
            s.values << excludedSpecialty;
        }
        // The ordering leads with city when grouping by city, so each city's rows stay together
        // under its header.
        s.sql += groupByCity ? QStringLiteral(" ORDER BY CI.CIDADE, C.BAIRRO, P.NM_PACIENTE")
                             : QStringLiteral(" ORDER BY P.NM_PACIENTE, CI.CIDADE, C.BAIRRO");
        if (groupByCity) {
            ReportGroup city;
            city.key = ReportCell::column(QStringLiteral("CIDADE"));
            city.header = ReportColumns::orNotInformed(QStringLiteral("CIDADE")).prefixed(QStringLiteral("Cidade: "));
            s.groups << city;
        }
        s.detailStyle = ReportStyle::normal(7);
        s.columns = {
            {QStringLiteral("Paciente"),
             ReportColumns::codeAndName(QStringLiteral("CD_PACIENTE"), QStringLiteral("NM_PACIENTE"), patientDigits),
             34},
            {QStringLiteral("Cidade"), ReportCell::column(QStringLiteral("CIDADE")), 16},
            {QStringLiteral("Bairro"), ReportCell::column(QStringLiteral("BAIRRO")), 16},
            {QStringLiteral("Setor"), ReportCell::column(QStringLiteral("NM_SETOR")), 14},
            {QStringLiteral("Quarto/Leito"), ReportColumns::roomAndBed(), 11},
            {QStringLiteral("Internação em"),
             ReportCell::column(QStringLiteral("DT_INTERNACAO"), ValueFormat::dateTime()), 14},
        };
        // Only the sections of patients who left get the exit date column.
        if (QStringView(kind.title) != u"Hospitalizados") {
            s.columns << ReportColumn {QStringLiteral("Saída em"),
                                       ReportCell::column(QStringLiteral("DT_ALTA"), ValueFormat::dateTime()), 14};
        }
        s.emptyText = QStringLiteral("Nenhum registro.");
        s.summary << ReportCell::count().prefixed(QStringView(kind.total).toString());
    }
}

} // namespace corvalis
