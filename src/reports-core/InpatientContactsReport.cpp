/*
 * Lists the contacts of patients admitted in a period, checking the period first. Each row carries
 * an address and a telephone list composed from several columns, with empty parts left out, and
 * the listing ends with a row count. The period checks live in a static method so another screen
 * can apply the same rules.
 */
#include "InpatientContactsReport.h"

#include "ReportChecks.h"
#include "ReportColumns.h"
#include "ReportPeriod.h"

#include <QStringList>

namespace corvalis {

QList<ReportParameter> InpatientContactsReport::parameters(const ReportContext &context) const
{
    // Both dates default to today, giving a one-day period.
    const QString today = ReportPeriod::text(context.now.date());
    return {{QStringLiteral("DT_INICIAL"), QStringLiteral("Data inicial (dd/mm/aaaa)"), today},
            {QStringLiteral("DT_FINAL"), QStringLiteral("Data final (dd/mm/aaaa)"), today}};
}

// Invalid dates are checked before the reversed period, so an invalid date is what gets reported
// when both apply. The refusal names DT_INICIAL as the field at fault.
std::optional<ReportRefusal> InpatientContactsReport::periodChecks(const ReportValues &values)
{
    const QDate first = values.date(QStringLiteral("DT_INICIAL"));
    const QDate last = values.date(QStringLiteral("DT_FINAL"));
    ReportChecks checks(QStringLiteral("Validação de campos!"));
    checks.refuseInvalidDates(first, last)
        .refuseIf([&] { return first > last; },
                  QStringLiteral("A data inicial não pode ser maior que a data final, verifique!"),
                  QStringLiteral("DT_INICIAL"));
    return checks.first();
}

std::optional<ReportRefusal> InpatientContactsReport::validate(const ReportValues &values, const ReportContext &) const
{
    return periodChecks(values);
}

ReportDefinition InpatientContactsReport::build(const ReportValues &values, ReportContext &context) const
{
    // The same two values validate checked, read again for the query and header.
    const ReportPeriod period {values.date(QStringLiteral("DT_INICIAL")), values.date(QStringLiteral("DT_FINAL"))};
    ReportDefinition d = baseDefinition(context);
    d.setLandscape(true);
    d.headerLines << ReportCell::text(
        QStringLiteral("Período: %1 a %2").arg(ReportPeriod::text(period.first), ReportPeriod::text(period.last)));

    ReportSection &s = d.addSection();
    // Only rows with TP_INTERNAMENTO 'I' are listed. The left joins keep a patient whose street
    // type or city is unknown, with those columns empty.
    s.sql = QStringLiteral("SELECT I.CD_INTERNAMENTO, I.DT_INTERNACAO, C.REGISTRO, C.NOME, TL.NM_TP_LOGRADOURO, "
                           "C.ENDERECO, C.NUMERO, C.BAIRRO, CI.CIDADE, CI.UF, C.TELEFONE, C.TELEFONE2, C.TELEFONE3, "
                           "C.EMAIL "
                           "FROM INT_INTERNAMENTOS I "
                           "JOIN CLIENTES C ON C.REGISTRO = I.CD_PACIENTE "
                           "LEFT JOIN TIPO_LOGRADOURO TL ON TL.CD_TP_LOGRADOURO = C.CD_TP_LOGRADOURO "
                           "LEFT JOIN CEP CI ON CI.COD = C.CODCIDADE "
                           "WHERE I.DT_INTERNACAO BETWEEN ? AND ? AND I.TP_INTERNAMENTO = 'I' "
                           "ORDER BY I.DT_INTERNACAO");
    // Bound in order to the two BETWEEN placeholders on DT_INTERNACAO.
    s.values = {period.start(), period.end()};
    s.detailStyle = ReportStyle::normal(7);
    s.columns = {
        {QStringLiteral("Internação em"), ReportCell::column(QStringLiteral("DT_INTERNACAO"), ValueFormat::dateTime()),
         12},
        {QStringLiteral("Paciente"), ReportColumns::codeAndName(QStringLiteral("REGISTRO"), QStringLiteral("NOME")), 30,
         ReportAlign::Left, true},
        {QStringLiteral("Endereço"), ReportCell::computed([](const RowView &v) -> QString {
             // Trimming removes the joining space when the street type or the street is empty, so
             // "" + " " + "Flores" gives "Flores".
             QString street
                 = QString(v.text(QStringLiteral("NM_TP_LOGRADOURO")) + u' ' + v.text(QStringLiteral("ENDERECO")))
                       .trimmed();
             QStringList parts {street};
             if (!v.text(QStringLiteral("NUMERO")).isEmpty())
                 parts << QStringLiteral("N.º ") + v.text(QStringLiteral("NUMERO"));
             if (!v.text(QStringLiteral("BAIRRO")).isEmpty())
                 parts << QStringLiteral("Bairro ") + v.text(QStringLiteral("BAIRRO"));
             // City and state join as "Curitiba/PR". A state without a city gives "/PR", which is
             // kept because it is not empty.
             QString city = v.text(QStringLiteral("CIDADE"));
             if (!v.text(QStringLiteral("UF")).isEmpty())
                 city += u'/' + v.text(QStringLiteral("UF"));
             if (!city.isEmpty())
                 parts << city;
             // Drops an empty street. For example, no street, number 12, no bairro and
             // "Curitiba/PR" give "N.º 12, Curitiba/PR".
             parts.removeAll(QString());
             return parts.join(QStringLiteral(", "));
         }),
         40, ReportAlign::Left, true},
        {QStringLiteral("Telefones"), ReportCell::computed([](const RowView &v) -> QString {
             QStringList phones;
             // Up to three phones in column order, skipping empty ones. Phones "1111" and "3333"
             // give "1111 / 3333"; none give an empty cell.
             for (const char *column : {"TELEFONE", "TELEFONE2", "TELEFONE3"}) {
                 const QString phone = v.text(QString::fromLatin1(column));
                 if (!phone.isEmpty())
                     phones << phone;
             }
             return phones.join(QStringLiteral(" / "));
         }),
         24, ReportAlign::Left, true},
        {QStringLiteral("E-mail"), ReportCell::column(QStringLiteral("EMAIL")), 22, ReportAlign::Left, true},
    };
    // Counts the detail rows and prefixes the count with its label.
    s.summary << ReportCell::count().prefixed(QStringLiteral("Total de Registros no Relatório: "));
    return d;
}

} // namespace corvalis
