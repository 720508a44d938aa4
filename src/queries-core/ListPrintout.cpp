/*
 * A report type with two variants chosen at construction. screenClass and title pick their strings
 * by kind. build starts from the base definition, adds one section, and fills its header line,
 * rows, three columns of widths 12, 60 and 20, a row-count summary and an empty-list text.
 * Inpatients reads InpatientList at the report's moment, and Discharges reads DischargeList
 * between the DT_INICIAL and DT_FINAL values.
 */
#include "ListPrintout.h"

#include "DischargeList.h"
#include "InpatientList.h"
#include "db/RowSet.h"

namespace corvalis {

QString ListPrintout::screenClass() const
{
    // Any kind other than Inpatients is treated as the discharge list.
    return m_kind == Kind::Inpatients ? QStringLiteral("TfrmVisualizaPacientesInternados")
                                      : QStringLiteral("TfrmVisualizaAltaPacientes");
}

QString ListPrintout::title() const
{
    return m_kind == Kind::Inpatients ? QStringLiteral("Relação de clientes internados")
                                      : QStringLiteral("Clientes que receberam alta no periodo");
}

ReportDefinition ListPrintout::build(const ReportValues &values, ReportContext &context) const
{
    // The rest of this method adds exactly one section to the common definition.
    ReportDefinition d = baseDefinition(context);
    ReportSection &s = d.addSection();
    if (m_kind == Kind::Inpatients) {
        // The header prints context.now, the same moment passed to admissions below, so the
        // printed moment and the rows agree.
        d.headerLines << ReportCell::text(QStringLiteral("Internados em ")
                                          + context.now.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        s.rows = ReportRows(InpatientList(context.connection).admissions(context.now));
        s.columns = {{QStringLiteral("Internação"), ReportCell::column(QStringLiteral("CD_INTERNAMENTO")), 12},
                     {QStringLiteral("Nome do Cliente"), ReportCell::column(QStringLiteral("NM_PACIENTE")), 60},
                     {QStringLiteral("Data de internação"),
                      ReportCell::column(QStringLiteral("DT_INTERNACAO"), ValueFormat::dateTime()), 20}};
        // The count summary totals the section's rows.
        s.summary << ReportCell::count().prefixed(QStringLiteral("Total de clientes internados: "));
    } else {
        // The period comes only from the report values; context.now plays no part for discharges.
        const QDate from = values.date(QStringLiteral("DT_INICIAL"));
        const QDate to = values.date(QStringLiteral("DT_FINAL"));
        d.headerLines << ReportCell::text(
            QStringLiteral("Período: %1 a %2")
                .arg(from.toString(QStringLiteral("dd/MM/yyyy")), to.toString(QStringLiteral("dd/MM/yyyy"))));
        // The dates go to DischargeList exactly as read.
        s.rows = ReportRows(DischargeList(context.connection).discharges(from, to));
        s.columns = {{QStringLiteral("Código"), ReportCell::column(QStringLiteral("CD_PACIENTE")), 12},
                     {QStringLiteral("Nome do cliente"), ReportCell::column(QStringLiteral("NOME")), 60},
                     {QStringLiteral("Data da alta"),
                      ReportCell::column(QStringLiteral("DT_ALTA"), ValueFormat::dateTime()), 20}};
        s.summary << ReportCell::count().prefixed(QStringLiteral("Total de altas no período: "));
    }
    // Shared by both kinds when the section has no rows.
    s.emptyText = QStringLiteral("Nenhum registro encontrado.");
    return d;
}

} // namespace corvalis
