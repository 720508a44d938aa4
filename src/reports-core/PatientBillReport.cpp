/*
 * Builds one admission's bill. The only parameter is the admission code. Validate refuses a code
 * that has no INT_INTERNAMENTOS row, or that the detail procedure does not return. Build then adds
 * a one-band header section and materials, fees and daily-rate sections, each bound to that same
 * code. Each section sums its own VL_TOTAL and shows a row count. A definition-wide sum of
 * VL_TOTAL closes the bill. Validate and build read the code the same way, with 0 as the fallback
 * passed to values.integer.
 */
#include "PatientBillReport.h"

#include "ReportChecks.h"
#include "ReportColumns.h"
#include "db/Connection.h"

namespace corvalis {

QList<ReportParameter> PatientBillReport::parameters(const ReportContext &) const
{
    // The admission code is the only parameter, and it has no default text.
    return {{QStringLiteral("CD_INTERNAMENTO"), QStringLiteral("Código da internação"), QString()}};
}

std::optional<ReportRefusal> PatientBillReport::validate(const ReportValues &values, const ReportContext &context) const
{
    // A missing value falls back to 0, and that 0 is then checked like any other code.
    const int admission = values.integer(QStringLiteral("CD_INTERNAMENTO"), 0);
    ReportChecks checks;
    checks
        .refuseIf(
            [&] {
                // The existence test relies on the scalar result being invalid when no admission
                // row has the code.
                return !context.connection
                            .scalar(QStringLiteral("SELECT 1 FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?"),
                                    {admission})
                            .isValid();
            },
            QStringLiteral("Registro não localizado, verifique!"), QStringLiteral("CD_INTERNAMENTO"))
        // The field is cleared, as the screen does for an admission without details.
        .refuseAndReset(
            [&] {
                // The admission row can exist while the detail procedure returns nothing. In that
                // case the refusal also resets the field to an empty string.
                return context.connection
                    .select(QStringLiteral("SELECT INTERNACAO FROM PP_INT_GET_DETALHES_INTERNACAO(?)"), {admission})
                    .isEmpty();
            },
            QStringLiteral("Internação não localizada, verifique!"), QStringLiteral("CD_INTERNAMENTO"), QString());
    // The checks are chained so that the missing-row refusal comes before the missing-details one.
    return checks.first();
}

ReportDefinition PatientBillReport::build(const ReportValues &values, ReportContext &context) const
{
    const int admission = values.integer(QStringLiteral("CD_INTERNAMENTO"), 0);
    ReportDefinition d = baseDefinition(context);

    // Header: the admission, its patient, moments and days.
    ReportSection &header = d.addSection();
    // The materials section reads many rows from this same procedure. FIRST 1 keeps the header to
    // a single row, and so to a single band.
    header.sql = QStringLiteral("SELECT FIRST 1 CD_INTERNAMENTO, CD_PACIENTE, NM_PACIENTE, NM_CONVENIO, DT_INTERNACAO, "
                                "DT_ALTA, QT_DIAS FROM PP_GLO_FATURA_PACIENTE(?)");
    header.values = {admission};
    // The band is 22 high. Its four lines start at 0, 5.5, 11 and 16.5 and are 5 high, so the last
    // ends at 21.5. Across the page, 130 + 2 + 58 spans the same 190 as the preview label.
    ReportBand patient(QStringLiteral("fatura"), 22);
    patient.add(
        ReportElement::text(QRectF(0, 0, 130, 5),
                            ReportColumns::codeAndName(QStringLiteral("CD_PACIENTE"), QStringLiteral("NM_PACIENTE"))
                                .prefixed(QStringLiteral("Paciente: ")),
                            ReportStyle::boldText(9)));
    patient.add(ReportElement::text(QRectF(132, 0, 58, 5),
                                    ReportCell::column(QStringLiteral("CD_INTERNAMENTO"), ValueFormat::code(7))
                                        .prefixed(QStringLiteral("Internação: ")),
                                    ReportStyle::boldText(9)));
    patient.add(ReportElement::text(QRectF(0, 5.5, 70, 5),
                                    ReportCell::column(QStringLiteral("DT_INTERNACAO"), ValueFormat::dateTime())
                                        .prefixed(QStringLiteral("Internação em: "))));
    patient.add(ReportElement::text(
        QRectF(70, 5.5, 60, 5),
        ReportCell::column(QStringLiteral("DT_ALTA"), ValueFormat::dateTime()).prefixed(QStringLiteral("Alta em: "))));
    patient.add(ReportElement::text(QRectF(132, 5.5, 58, 5),
                                    ReportCell::column(QStringLiteral("QT_DIAS")).prefixed(QStringLiteral("Dias: "))));
    patient.add(
        ReportElement::text(QRectF(0, 11, 130, 5),
                            ReportCell::column(QStringLiteral("NM_CONVENIO")).prefixed(QStringLiteral("Convênio: "))));
    // The preview notice appears only for rows whose DT_ALTA does not convert to a valid
    // date-time, for example a null discharge.
    patient.add(
        ReportElement::label(QRectF(0, 16.5, 190, 5), QStringLiteral("Cliente Ainda Não Recebeu Alta - Fatura Prévia"),
                             ReportStyle::boldText(10).withAlign(ReportAlign::Center))
            .onlyWhen([](const RowView &v) { return !v.value(QStringLiteral("DT_ALTA")).toDateTime().isValid(); }));
    header.detail << patient;

    // The quantity and value columns are shared. Materials use both, giving widths 60 + 10 + 14 +
    // 16 = 100. Fees use both, giving 56 + 14 + 14 + 16 = 100. Daily rates reuse only value.
    const ReportColumn quantity {QStringLiteral("Quantidade"),
                                 ReportCell::column(QStringLiteral("QUANTIDADE"), ValueFormat::decimal(2)), 14,
                                 ReportAlign::Right};
    const ReportColumn value {QStringLiteral("Valor"),
                              ReportCell::column(QStringLiteral("VL_TOTAL"), ValueFormat::decimal(2)), 16,
                              ReportAlign::Right};

    ReportSection &materials = d.addSection();
    materials.title = QStringLiteral("Materiais - Medicamentos");
    // Rows without a product code are dropped. Grouping merges repeated consumptions of one
    // product into a single line with summed quantity and value.
    materials.sql = QStringLiteral("SELECT CD_PRODUTO, NM_PRODUTO, UNIDADE, SUM(QUANTIDADE) AS QUANTIDADE, "
                                   "SUM(VL_TOTAL) AS VL_TOTAL FROM PP_GLO_FATURA_PACIENTE(?) "
                                   "WHERE CD_PRODUTO IS NOT NULL GROUP BY CD_PRODUTO, NM_PRODUTO, UNIDADE "
                                   "ORDER BY NM_PRODUTO");
    materials.values = {admission};
    materials.columns
        = {{QStringLiteral("Produto"),
            ReportColumns::codeAndName(QStringLiteral("CD_PRODUTO"), QStringLiteral("NM_PRODUTO"), 6), 60},
           {QStringLiteral("Unidade"), ReportCell::column(QStringLiteral("UNIDADE")), 10},
           quantity,
           value};
    materials.summary
        << ReportCell::count().prefixed(QStringLiteral("Quantidade de itens: "))
        << ReportCell::sum(QStringLiteral("VL_TOTAL")).prefixed(QStringLiteral("Valor dos materiais e medicamentos: "));

    ReportSection &fees = d.addSection();
    fees.title = QStringLiteral("Taxas no Internamento");
    // The inner join drops fee rows whose CD_TAXA has no row in INT_TAXAS_INTERNAMENTO.
    fees.sql = QStringLiteral("SELECT T.CD_TAXA, X.NM_TAXA, T.QUANTIDADE, T.VL_UNITARIO, T.VL_TOTAL "
                              "FROM INT_INTERNAMENTO_TAXA T JOIN INT_TAXAS_INTERNAMENTO X ON X.CD_TAXA = T.CD_TAXA "
                              "WHERE T.CD_INTERNAMENTO = ? ORDER BY X.NM_TAXA");
    fees.values = {admission};
    fees.columns
        = {{QStringLiteral("Taxa"), ReportColumns::codeAndName(QStringLiteral("CD_TAXA"), QStringLiteral("NM_TAXA"), 4),
            56},
           quantity,
           {QStringLiteral("Valor unitário"),
            ReportCell::column(QStringLiteral("VL_UNITARIO"), ValueFormat::decimal(2)), 14, ReportAlign::Right},
           value};
    fees.summary << ReportCell::count().prefixed(QStringLiteral("Quantidade de taxas: "))
                 << ReportCell::sum(QStringLiteral("VL_TOTAL")).prefixed(QStringLiteral("Valor das taxas: "));

    ReportSection &daily = d.addSection();
    daily.title = QStringLiteral("Diárias no Internamento");
    // The columns this section reads are DT_MOVIMENTO, NM_TIPO_APOSENTO, CD_QUARTO, LEITO,
    // QUANTIDADE and VL_TOTAL.
    daily.sql = QStringLiteral("SELECT * FROM PP_INT_GET_DIARIAS_INTERNAMENTO(?) ORDER BY DT_MOVIMENTO");
    daily.values = {admission};
    daily.columns
        = {{QStringLiteral("Data"), ReportCell::column(QStringLiteral("DT_MOVIMENTO"), ValueFormat::date()), 14},
           {QStringLiteral("Acomodação"), ReportCell::column(QStringLiteral("NM_TIPO_APOSENTO")), 30},
           {QStringLiteral("Quarto/Leito"), ReportCell::computed([](const RowView &v) -> QString {
                // For example, room 101 and bed 2 print as "101 / 2".
                return v.text(QStringLiteral("CD_QUARTO")) + QStringLiteral(" / ") + v.text(QStringLiteral("LEITO"));
            }),
            16},
           {QStringLiteral("Quantidade"), ReportCell::column(QStringLiteral("QUANTIDADE")), 12, ReportAlign::Right},
           value};
    daily.summary << ReportCell::count().prefixed(QStringLiteral("Quantidade de diárias: "))
                  << ReportCell::sum(QStringLiteral("VL_TOTAL")).prefixed(QStringLiteral("Valor das diárias: "));

    // Materials, fees and daily rates: every section but the header has VL_TOTAL.
    d.summary << ReportCell::sum(QStringLiteral("VL_TOTAL")).prefixed(QStringLiteral("Valor Total da Fatura: "));
    return d;
}

} // namespace corvalis
