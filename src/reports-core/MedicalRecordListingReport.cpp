#include "MedicalRecordListingReport.h"

#include "ReportChecks.h"

namespace corvalis {

namespace {

// A number typed with something that is not a digit is no number: it is
// read as 0 (like an empty one) instead of stopping the report.
const QString NumberOf = QStringLiteral(
    "CASE WHEN TRIM(C.PRONTUARIO) SIMILAR TO '[0-9]{1,18}' THEN CAST(TRIM(C.PRONTUARIO) AS BIGINT) ELSE 0 END");

// Trims before converting, so " 42 " gives 42 with ok set. An empty text, or one with any
// non-digit such as "4a", sets ok to false and gives 0.
qlonglong number(const QString &text, bool *ok)
{
    return text.trimmed().toLongLong(ok);
}

} // namespace

const QStringList MedicalRecordListingReport::Orderings {QStringLiteral("CÓDIGO"), QStringLiteral("PRONTUÁRIO"),
                                                         QStringLiteral("DT. NASCIMENTO"), QStringLiteral("NOME")};

QList<ReportParameter> MedicalRecordListingReport::parameters(const ReportContext &) const
{
    return {
        {QStringLiteral("TODOS"), QStringLiteral("T: todos os prontuários; F: de NR_INICIAL até NR_FINAL"),
         QStringLiteral("T")},
        {QStringLiteral("NR_INICIAL"), QStringLiteral("Primeiro número"), QString()},
        {QStringLiteral("NR_FINAL"), QStringLiteral("Último número"), QString()},
        {QStringLiteral("ORDEM"), QStringLiteral("0 código, 1 prontuário, 2 nascimento, 3 nome"), QStringLiteral("1")}};
}

std::optional<ReportRefusal> MedicalRecordListingReport::validate(const ReportValues &values,
                                                                  const ReportContext &) const
{
    if (values.text(QStringLiteral("TODOS")) != u"F")
        return std::nullopt;
    bool firstOk = false;
    bool lastOk = false;
    const qlonglong first = number(values.text(QStringLiteral("NR_INICIAL")), &firstOk);
    const qlonglong last = number(values.text(QStringLiteral("NR_FINAL")), &lastOk);
    const QString empty = QStringLiteral("É necessário informar um número maior que zero e o campo não pode estar em "
                                         "branco para iniciar a pesquisa. Verifique!");
    ReportChecks checks;
    // The rules are chained in this order and checks.first() gives back the refusal. With "x" and
    // "5", first reads 0 and the first rule applies. With 20 and 5, only the third rule applies,
    // pointing at NR_INICIAL.
    checks.refuseIf([&] { return !firstOk || first <= 0; }, empty, QStringLiteral("NR_INICIAL"))
        .refuseIf([&] { return !lastOk || last <= 0; }, empty, QStringLiteral("NR_FINAL"))
        .refuseIf([&] { return first > last; },
                  QStringLiteral("O número de início para pesquisa do prontuário não pode ser maior que o número "
                                 "final da pesquisa. Verifique!"),
                  QStringLiteral("NR_INICIAL"));
    return checks.first();
}

ReportDefinition MedicalRecordListingReport::build(const ReportValues &values, ReportContext &context) const
{
    const bool all = values.text(QStringLiteral("TODOS")) != u"F";
    bool ok = false;
    // The ok flags are not consulted here, so a text that is no number reads as 0.
    const qlonglong first = all ? 1 : number(values.text(QStringLiteral("NR_INICIAL")), &ok);
    const qlonglong last = all ? 1000000 : number(values.text(QStringLiteral("NR_FINAL")), &ok);
    // Out-of-range orderings are pulled to the ends: an ORDEM of 7 is used as 3 (NOME). The same
    // index picks both the header caption and the ORDER BY clause.
    const int order = std::clamp(values.integer(QStringLiteral("ORDEM"), 1), 0, 3);

    ReportDefinition d = baseDefinition(context);
    // Only one of TP_RELATORIO and TIPO is non-empty. A range of 5 to 20 prints "Prontuários
    // selecionados de : 5 à 20".
    d.variables.insert(QStringLiteral("TP_RELATORIO"), all ? QStringLiteral("Todos os prontuários") : QString());
    d.variables.insert(QStringLiteral("TIPO"),
                       all ? QString() : QStringLiteral("Prontuários selecionados de : %1 à %2").arg(first).arg(last));
    d.headerLines << ReportCell::variable(QStringLiteral("TP_RELATORIO"))
                  << ReportCell::variable(QStringLiteral("TIPO"))
                  << ReportCell::text(QStringLiteral("Ordenado por: ") + Orderings.at(order));

    // Record numbers are ordered as numbers (9 before 10), not as text.
    static const char *const orderBy[] = {"C.REGISTRO", "NR, C.REGISTRO", "C.NASCIMENTO, C.NOME", "C.NOME"};
    ReportSection &s = d.addSection();
    // Both %1 markers get the same conversion, so the WHERE compares the converted number and the
    // select exposes it as NR. An empty or non-digit PRONTUARIO becomes 0, which lies outside 1 to
    // 1000000 and outside any range validate accepts.
    s.sql = QStringLiteral("SELECT C.REGISTRO, C.PRONTUARIO, C.NASCIMENTO, C.NOME, %1 AS NR FROM CLIENTES C "
                           "WHERE %1 BETWEEN ? AND ? ORDER BY %2")
                .arg(NumberOf, QString::fromLatin1(orderBy[order]));
    s.values = {first, last};
    s.columns = {
        {QStringLiteral("Código"), ReportCell::column(QStringLiteral("REGISTRO"), ValueFormat::code(7)), 12},
        {QStringLiteral("Prontuário"), ReportCell::column(QStringLiteral("PRONTUARIO")), 14},
        {QStringLiteral("Dt. Nascimento"), ReportCell::column(QStringLiteral("NASCIMENTO"), ValueFormat::date()), 14},
        {QStringLiteral("Nome"), ReportCell::column(QStringLiteral("NOME")), 60},
    };
    s.summary << ReportCell::count().prefixed(QStringLiteral("Total de Registros no Relatório: "));
    return d;
}

} // namespace corvalis
