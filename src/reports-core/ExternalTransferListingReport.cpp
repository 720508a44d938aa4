/*
 * Lists transfers to another institution over a period. parameters defaults the period to
 * yesterday through today, with ordering 0. validate refuses bad or inverted dates and a start
 * after today. build clamps the ordering, shows period and ordering in the header, and sorts the
 * query by the matching entry of a fixed table.
 */
#include "ExternalTransferListingReport.h"

#include "ReportChecks.h"
#include "ReportColumns.h"
#include "ReportPeriod.h"

namespace corvalis {

// Labels of the orderings; the position of each must match orderBy in build.
const QStringList ExternalTransferListingReport::Orderings {
    QStringLiteral("CLIENTE"),      QStringLiteral("DATA DE INTERNAÇÃO"), QStringLiteral("DATA DE ALTA"),
    QStringLiteral("TIPO DA ALTA"), QStringLiteral("ENTIDADE"),           QStringLiteral("CIDADE")};

QList<ReportParameter> ExternalTransferListingReport::parameters(const ReportContext &context) const
{
    return {
        {QStringLiteral("DT_INICIAL"), QStringLiteral("Data inicial (dd/mm/aaaa)"),
         ReportPeriod::text(context.now.date().addDays(-1))},
        {QStringLiteral("DT_FINAL"), QStringLiteral("Data final (dd/mm/aaaa)"), ReportPeriod::text(context.now.date())},
        {QStringLiteral("ORDEM"),
         QStringLiteral("0 cliente, 1 data de internação, 2 data de alta, 3 tipo da alta, 4 entidade, 5 cidade"),
         QStringLiteral("0")}};
}

std::optional<ReportRefusal> ExternalTransferListingReport::validate(const ReportValues &values,
                                                                     const ReportContext &context) const
{
    const QDate first = values.date(QStringLiteral("DT_INICIAL"));
    const QDate last = values.date(QStringLiteral("DT_FINAL"));
    ReportChecks checks;
    // The checks are chained in this order: invalid dates, start after end, start after today. The
    // last two name DT_INICIAL as the field.
    checks.refuseInvalidDates(first, last)
        .refuseIf([&] { return first > last; },
                  QStringLiteral("A data inicial deve ser menor ou igual a data final, verifique!"),
                  QStringLiteral("DT_INICIAL"))
        .refuseIf([&] { return first > context.now.date(); },
                  QStringLiteral("A data inicial não pode ser maior que a data de hoje, verifique!"),
                  QStringLiteral("DT_INICIAL"));
    return checks.first();
}

ReportDefinition ExternalTransferListingReport::build(const ReportValues &values, ReportContext &context) const
{
    const ReportPeriod period {values.date(QStringLiteral("DT_INICIAL")), values.date(QStringLiteral("DT_FINAL"))};
    // The ordering is clamped into 0 to 5, with 0 as the fallback passed to integer. An entry of 9
    // sorts by city, and one of -2 by client.
    const int order = std::clamp(values.integer(QStringLiteral("ORDEM"), 0), 0, int(Orderings.size()) - 1);
    // Entries line up with Orderings, and only text from this table enters the ORDER BY.
    static const char *const orderBy[]
        = {"C.NOME, A.DT_ALTA",       "I.DT_INTERNACAO, C.NOME",       "A.DT_ALTA",
           "TA.NM_TIPO_ALTA, C.NOME", "T.NM_ENTIDADE_REMOCAO, C.NOME", "CI.CIDADE, C.NOME"};

    ReportDefinition d = baseDefinition(context);
    d.setLandscape(true);
    d.variables.insert(
        QStringLiteral("DATA"),
        QStringLiteral("Período: %1 à %2.").arg(ReportPeriod::text(period.first), ReportPeriod::text(period.last)));
    // The header shows the label of the clamped index, so it matches the sort actually used.
    d.variables.insert(QStringLiteral("ORDENADO"), QStringLiteral("Ordenando por: %1.").arg(Orderings.at(order)));
    d.headerLines << ReportCell::variable(QStringLiteral("DATA")) << ReportCell::variable(QStringLiteral("ORDENADO"));

    // The inner join to INT_ALTA_TRANSFERENCIA keeps only discharges that have a transfer record.
    // Discharge type and city are left joins, so missing ones print empty.
    ReportSection &s = d.addSection();
    // Only discharges in force: one undone by a return is no longer the admission's.
    s.sql = QStringLiteral("SELECT I.CD_INTERNAMENTO, I.DT_INTERNACAO, A.DT_ALTA, TA.NM_TIPO_ALTA, C.REGISTRO, C.NOME, "
                           "T.NM_ENTIDADE_REMOCAO, CI.CIDADE, CI.UF "
                           "FROM INT_ALTAS A "
                           "JOIN INT_INTERNAMENTOS I ON I.CD_INTERNAMENTO = A.CD_INTERNAMENTO "
                           "JOIN INT_ALTA_TRANSFERENCIA T ON T.CD_ALTA = A.CD_ALTA "
                           "JOIN CLIENTES C ON C.REGISTRO = I.CD_PACIENTE "
                           "LEFT JOIN INT_TIPO_ALTA TA ON TA.CD_TIPO_ALTA = A.CD_TIPO_ALTA "
                           "LEFT JOIN CEP CI ON CI.COD = T.CD_CIDADE "
                           "WHERE A.TIPO_ALTA = 'A' AND A.DT_ALTA BETWEEN ? AND ? AND I.DT_ALTA = A.DT_ALTA "
                           "ORDER BY %1")
                .arg(QString::fromLatin1(orderBy[order]));
    // start() and end() fill the BETWEEN on A.DT_ALTA.
    s.values = {period.start(), period.end()};
    s.columns = {
        {QStringLiteral("Internação"), ReportCell::column(QStringLiteral("CD_INTERNAMENTO"), ValueFormat::code(7)), 9},
        {QStringLiteral("Cliente"), ReportColumns::codeAndName(QStringLiteral("REGISTRO"), QStringLiteral("NOME")), 30},
        {QStringLiteral("Internação em"), ReportCell::column(QStringLiteral("DT_INTERNACAO"), ValueFormat::dateTime()),
         13},
        {QStringLiteral("Alta em"), ReportCell::column(QStringLiteral("DT_ALTA"), ValueFormat::dateTime()), 13},
        {QStringLiteral("Tipo da alta"), ReportCell::column(QStringLiteral("NM_TIPO_ALTA")), 18},
        {QStringLiteral("Entidade"), ReportCell::column(QStringLiteral("NM_ENTIDADE_REMOCAO")), 24},
        {QStringLiteral("Cidade"), ReportCell::computed([](const RowView &v) -> QString {
             // A city with no UF prints alone; otherwise it prints as CIDADE/UF, so X with UF PR
             // gives X/PR.
             const QString uf = v.text(QStringLiteral("UF"));
             return uf.isEmpty() ? v.text(QStringLiteral("CIDADE")) : v.text(QStringLiteral("CIDADE")) + u'/' + uf;
         }),
         16},
    };
    s.summary << ReportCell::count().prefixed(QStringLiteral("Total de transferências no período: "));
    return d;
}

} // namespace corvalis
