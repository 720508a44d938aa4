/*
 * Lists births with their mothers, grouped by insurer and then by the birth's physician.
 * parameters offers the period, a switch to ignore it and three code lists. validate checks the
 * period only when it is not ignored. build assembles one query whose filters are added in the
 * same order as their bound values, and weight renders each baby's weight.
 */
#include "DeliveriesReport.h"

#include "InpatientContactsReport.h"
#include "ReportColumns.h"
#include "ReportPeriod.h"
#include "data/SqlCondition.h"

namespace corvalis {

QString DeliveriesReport::weight(const QVariant &value, const QString &unit)
{
    // A missing weight prints as an empty cell rather than as zero.
    if (value.isNull())
        return {};
    const double amount = value.toDouble();
    // Any unit other than KG, empty included, is read as grams. 3250 with unit G gives 3.25,
    // printed with three decimals and a kg suffix.
    const double kilograms = unit.trimmed().toUpper() == u"KG" ? amount : amount / 1000.0;
    return ValueFormat::number(kilograms, 3) + QStringLiteral(" kg");
}

QList<ReportParameter> DeliveriesReport::parameters(const ReportContext &context) const
{
    const QDate today = context.now.date();
    // The period defaults to the 30 days ending today. The flag defaults to F, so the period
    // applies.
    return {{QStringLiteral("DT_INICIAL"), QStringLiteral("Data inicial (dd/mm/aaaa)"),
             ReportPeriod::text(today.addDays(-30))},
            {QStringLiteral("DT_FINAL"), QStringLiteral("Data final (dd/mm/aaaa)"), ReportPeriod::text(today)},
            {QStringLiteral("IGNORAR_PERIODO"), QStringLiteral("T: todos os partos, sem período"), QStringLiteral("F")},
            {QStringLiteral("CLIENTES"), QStringLiteral("Códigos das mães; vazio: todas"), QString()},
            {QStringLiteral("CONVENIOS"), QStringLiteral("Códigos dos convênios; vazio: todos"), QString()},
            {QStringLiteral("MEDICOS"), QStringLiteral("Códigos dos médicos; vazio: todos"), QString()}};
}

std::optional<ReportRefusal> DeliveriesReport::validate(const ReportValues &values, const ReportContext &) const
{
    // Only the exact text T skips the period checks; any other value goes through the shared
    // period validation.
    if (values.text(QStringLiteral("IGNORAR_PERIODO")) == u"T")
        return std::nullopt;
    return InpatientContactsReport::periodChecks(values);
}

ReportDefinition DeliveriesReport::build(const ReportValues &values, ReportContext &context) const
{
    // This is the same test as in validate, so the period is used only when it was checked.
    const bool ignorePeriod = values.text(QStringLiteral("IGNORAR_PERIODO")) == u"T";
    const ReportPeriod period {values.date(QStringLiteral("DT_INICIAL")), values.date(QStringLiteral("DT_FINAL"))};

    ReportDefinition d = baseDefinition(context);
    d.setLandscape(true);
    if (!ignorePeriod) {
        d.headerLines << ReportCell::text(
            QStringLiteral("Período: %1 a %2").arg(ReportPeriod::text(period.first), ReportPeriod::text(period.last)));
    }

    // The physician of a birth is the one attending the admission when the
    // child was born (the first one when the birth is dated before any).
    QString sql = QStringLiteral(
        "SELECT B.*, CON.CONVENIO, M.MEDICO FROM ("
        " SELECT P.ID, P.CD_INTERNAMENTO, P.DT_NASCIMENTO, P.SEXO, P.PESO, P.UND_PESO, P.TP_PARTO, P.NAT_VIVO,"
        " P.NM_RN, I.DT_INTERNACAO, I.CD_CONVENIO, C.REGISTRO, C.NOME,"
        " COALESCE((SELECT FIRST 1 MV.VALOR1 FROM INT_INTERNAMENTOS_MOV MV WHERE MV.CD_INTERNAMENTO = P.CD_INTERNAMENTO"
        "   AND MV.TIPO = 'M' AND MV.DT_MOVIMENTO <= P.DT_NASCIMENTO ORDER BY MV.DT_MOVIMENTO DESC, MV.ID DESC),"
        "  (SELECT FIRST 1 MV.VALOR1 FROM INT_INTERNAMENTOS_MOV MV WHERE MV.CD_INTERNAMENTO = P.CD_INTERNAMENTO"
        "   AND MV.TIPO = 'M' ORDER BY MV.DT_MOVIMENTO, MV.ID)) AS CD_MEDICO"
        " FROM INT_PARTOS P"
        " JOIN INT_INTERNAMENTOS I ON I.CD_INTERNAMENTO = P.CD_INTERNAMENTO"
        " JOIN CLIENTES C ON C.REGISTRO = I.CD_PACIENTE) B "
        "JOIN CONVENIOS CON ON CON.COD = B.CD_CONVENIO "
        "LEFT JOIN MEDICOS M ON M.COD = B.CD_MEDICO "
        "WHERE 1 = 1");
    // Among movements at or before the birth, ties on time go to the higher ID. The insurer join
    // is inner, so a birth whose insurer code has no CONVENIOS row is left out; a missing
    // physician only leaves that column empty. WHERE 1 = 1 lets every filter below start with AND.
    QVariantList bound;
    if (!ignorePeriod) {
        // The period filters on the admission date, not the birth date. Its two values are bound
        // before any selection's values.
        sql += QStringLiteral(" AND B.DT_INTERNACAO BETWEEN ? AND ?");
        bound << period.start() << period.end();
    }
    // Each selection names a parameter and the qualified column its codes restrict. An empty list
    // adds no condition, so it means all.
    const struct
    {
        const char *value;
        const char *qualifier;
        const char *column;
    } selections[] = {{"CLIENTES", "B", "REGISTRO"}, {"CONVENIOS", "CON", "COD"}, {"MEDICOS", "M", "COD"}};
    for (const auto &selection : selections) {
        const QVariantList codes = values.codes(QString::fromLatin1(selection.value));
        if (codes.isEmpty())
            continue;
        const SqlCondition condition
            = SqlCondition::in(QString::fromLatin1(selection.qualifier), QString::fromLatin1(selection.column), codes);
        sql += QStringLiteral(" AND ") + condition.sql;
        // The condition's values are appended right after its SQL, keeping placeholders and bound
        // values in the same order.
        bound += condition.values;
    }
    // The ordering follows the nesting of the groups: insurer, then physician, then mother and
    // birth time.
    sql += QStringLiteral(" ORDER BY CON.CONVENIO, M.MEDICO, B.NOME, B.DT_NASCIMENTO");

    ReportSection &s = d.addSection();
    s.sql = sql;
    s.values = bound;
    ReportGroup insurer;
    insurer.key = ReportCell::column(QStringLiteral("CD_CONVENIO"));
    insurer.header = ReportCell::column(QStringLiteral("CONVENIO")).prefixed(QStringLiteral("Convênio: "));
    insurer.footer << ReportCell::count().prefixed(QStringLiteral("Total do convênio: "));
    ReportGroup physician;
    physician.key = ReportCell::column(QStringLiteral("CD_MEDICO"));
    physician.header = ReportCell::column(QStringLiteral("MEDICO")).prefixed(QStringLiteral("Médico: "));
    physician.footer << ReportCell::count().prefixed(QStringLiteral("Total do médico: "));
    // Insurer is the outer group and physician the inner, and each footer counts its own rows.
    s.groups << insurer << physician;
    s.columns = {
        {QStringLiteral("Mãe"), ReportColumns::codeAndName(QStringLiteral("REGISTRO"), QStringLiteral("NOME")), 34},
        {QStringLiteral("Internação em"), ReportCell::column(QStringLiteral("DT_INTERNACAO"), ValueFormat::dateTime()),
         13},
        {QStringLiteral("Nascimento"), ReportCell::column(QStringLiteral("DT_NASCIMENTO"), ValueFormat::dateTime()),
         13},
        {QStringLiteral("Recém-nascido"), ReportCell::column(QStringLiteral("NM_RN")), 24},
        {QStringLiteral("Sexo"), ReportCell::computed([](const RowView &v) -> QString {
             // Any value other than F, empty included, prints as MASCULINO.
             return v.text(QStringLiteral("SEXO")) == u"F" ? QStringLiteral("FEMININO") : QStringLiteral("MASCULINO");
         }),
         10},
        {QStringLiteral("Peso"), ReportCell::computed([](const RowView &v) -> QString {
             return weight(v.value(QStringLiteral("PESO")), v.text(QStringLiteral("UND_PESO")));
         }),
         9, ReportAlign::Right},
        {QStringLiteral("Parto"), ReportCell::computed([](const RowView &v) -> QString {
             // Only C prints CESAREA; anything else is NORMAL.
             return v.text(QStringLiteral("TP_PARTO")) == u"C" ? QStringLiteral("CESAREA") : QStringLiteral("NORMAL");
         }),
         9},
        {QStringLiteral("Condição"), ReportCell::computed([](const RowView &v) -> QString {
             // Only T prints NATIVIVO, so an empty value shows NATIMORTO.
             return v.text(QStringLiteral("NAT_VIVO")) == u"T" ? QStringLiteral("NATIVIVO")
                                                               : QStringLiteral("NATIMORTO");
         }),
         10},
    };
    s.summary << ReportCell::count().prefixed(QStringLiteral("Total de partos no relatório: "));
    return d;
}

} // namespace corvalis
