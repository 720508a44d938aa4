/*
 * Builds the materials and medicines bill of one admission from the previous system, keyed by the
 * INTERNACAO value. The parameters step asks for the code, and validate refuses codes that are
 * zero or negative before build runs. The build step sends the code to the stored procedure
 * PP_GLO_FATURA_PAC_INT_ANTIGO. It then collapses that procedure's rows into one line per product
 * and prints them under a patient group whose header and footer describe the stay and total the
 * bill.
 */
#include "OldAdmissionBillReport.h"

#include "ReportChecks.h"
#include "ReportColumns.h"

namespace corvalis {

// A single value with no default, so the user must type the old admission's code.
QList<ReportParameter> OldAdmissionBillReport::parameters(const ReportContext &) const
{
    return {{QStringLiteral("INTERNACAO"), QStringLiteral("Código da internação do sistema anterior"), QString()}};
}

std::optional<ReportRefusal> OldAdmissionBillReport::validate(const ReportValues &values, const ReportContext &) const
{
    ReportChecks checks;
    // The refusal names INTERNACAO as its field, tying the message "Internação não localizada" to
    // that input.
    checks.refuseIf([&] { return values.integer(QStringLiteral("INTERNACAO")) <= 0; },
                    QStringLiteral("Internação não localizada, verifique!"), QStringLiteral("INTERNACAO"));
    return checks.first();
}

ReportDefinition OldAdmissionBillReport::build(const ReportValues &values, ReportContext &context) const
{
    ReportDefinition d = baseDefinition(context);
    ReportSection &s = d.addSection();
    // VL_UNITARIO is part of the GROUP BY, so one product charged at two unit prices prints as two
    // lines. Rows of the same product at the same price merge: quantities 2 and 3 become one line
    // of 5, with their totals summed.
    s.sql = QStringLiteral("SELECT CD_CLIENTE, NM_CLIENTE, DT_INTERNACAO, DT_ALTA, DIAS_INTERNADO, CD_PRODUTO, "
                           "NM_PRODUTO, CONCENTRACAO, VL_UNITARIO, SUM(QUANTIDADE) AS QUANTIDADE, "
                           "SUM(VL_TOTAL) AS VL_TOTAL FROM PP_GLO_FATURA_PAC_INT_ANTIGO(?) "
                           "GROUP BY CD_PRODUTO, NM_PRODUTO, CONCENTRACAO, VL_UNITARIO, CD_CLIENTE, NM_CLIENTE, "
                           "DT_INTERNACAO, DT_ALTA, DIAS_INTERNADO ORDER BY NM_PRODUTO");
    s.values = {values.integer(QStringLiteral("INTERNACAO"))};
    s.title = QStringLiteral("Materiais e Medicamentos");
    ReportGroup patient;
    // Keyed by CD_CLIENTE, so the header, with its admission and discharge dates and days, prints
    // when that code first appears. The footer prints when the code changes.
    patient.key = ReportCell::column(QStringLiteral("CD_CLIENTE"));
    patient.header = ReportCell::computed([](const RowView &v) -> QString {
        return QStringLiteral("Paciente: %1 - %2   Data de Internação: %3   Data de Alta: %4   Dias Internados: %5")
            .arg(v.text(QStringLiteral("CD_CLIENTE")), v.text(QStringLiteral("NM_CLIENTE")),
                 ValueFormat::dateTime(v.value(QStringLiteral("DT_INTERNACAO"))),
                 ValueFormat::dateTime(v.value(QStringLiteral("DT_ALTA"))), v.text(QStringLiteral("DIAS_INTERNADO")));
    });
    // The count is of printed lines, which are already grouped by product, not of raw consumption
    // rows. The sum adds the already summed VL_TOTAL of those lines.
    patient.footer << ReportCell::count().prefixed(QStringLiteral("Total de itens na fatura: "))
                   << ReportCell::sum(QStringLiteral("VL_TOTAL")).prefixed(QStringLiteral(" Valor total da fatura: "));
    s.groups << patient;
    s.columns = {{QStringLiteral("Código"), ReportCell::column(QStringLiteral("CD_PRODUTO")), 8},
                 {QStringLiteral("Produto"), ReportCell::column(QStringLiteral("NM_PRODUTO")), 40},
                 {QStringLiteral("Concentração"), ReportCell::column(QStringLiteral("CONCENTRACAO")), 14},
                 {QStringLiteral("Quantidade"),
                  ReportCell::column(QStringLiteral("QUANTIDADE"), ValueFormat::decimal(2)), 10, ReportAlign::Right},
                 {QStringLiteral("Vlr. Unitário"),
                  ReportCell::column(QStringLiteral("VL_UNITARIO"), ValueFormat::decimal(2)), 10, ReportAlign::Right},
                 {QStringLiteral("Vlr. Total"), ReportCell::column(QStringLiteral("VL_TOTAL"), ValueFormat::decimal(2)),
                  10, ReportAlign::Right}};
    // Shown when the procedure returns no rows for the admission.
    s.emptyText = QStringLiteral("Nenhum material ou medicamento consumido nesta internação.");
    return d;
}

} // namespace corvalis
