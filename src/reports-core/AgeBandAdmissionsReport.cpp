/*
 * Builds the admissions-by-age-band report. The user picks a whole year, a month or a single day,
 * and either one of five age bands or all of them. period() turns these values into first and last
 * dates, and validate refuses when no valid pair comes out or the band is outside 0 to 5. build
 * passes the dates and a range of bands to PP_INT_REL_FAIXA_ETARIA and groups the rows by band.
 * PeriodKinds and Bands supply the header labels, and years() separately lists the years that have
 * admissions.
 */
#include "AgeBandAdmissionsReport.h"

#include "ReportChecks.h"
#include "ReportColumns.h"
#include "ReportPeriod.h"
#include "db/Connection.h"

namespace corvalis {

// Indexed by TP_PERIODO, so the order must stay 0 annual, 1 monthly, 2 daily.
const QStringList AgeBandAdmissionsReport::PeriodKinds {QStringLiteral("Anual"), QStringLiteral("Mensal"),
                                                        QStringLiteral("Diário")};
// Index 0 means all bands. Indexes 1 to 5 are the FAIXA_ETARIA numbers that build sends to the
// procedure.
const QStringList AgeBandAdmissionsReport::Bands {
    QStringLiteral("Todas as faixas etárias."), QStringLiteral("De 0 a 6 anos."),
    QStringLiteral("De 7 a 14 anos."),          QStringLiteral("De 15 a 23 anos."),
    QStringLiteral("De 24 a 65 anos."),         QStringLiteral("Acima de 65 anos.")};

QList<int> AgeBandAdmissionsReport::years(Connection &connection)
{
    QList<int> years;
    // DISTINCT gives one entry per year, ORDER BY 1 DESC puts the latest year first, and an empty
    // table gives an empty list.
    const RowSet rows = connection.select(
        QStringLiteral("SELECT DISTINCT EXTRACT(YEAR FROM DT_INTERNACAO) FROM INT_INTERNAMENTOS ORDER BY 1 DESC"));
    for (const QVariantList &row : rows.rows())
        years << row.at(0).toInt();
    return years;
}

QList<ReportParameter> AgeBandAdmissionsReport::parameters(const ReportContext &context) const
{
    // The defaults give an annual period for the current year over all bands. MES and DIA are
    // prefilled with today's values even though the annual period ignores them.
    const QDate today = context.now.date();
    return {{QStringLiteral("TP_PERIODO"), QStringLiteral("0 anual, 1 mensal, 2 diário"), QStringLiteral("0")},
            {QStringLiteral("ANO"), QStringLiteral("Ano"), QString::number(today.year())},
            {QStringLiteral("MES"), QStringLiteral("Mês (1 a 12), para o período mensal ou diário"),
             QString::number(today.month())},
            {QStringLiteral("DIA"), QStringLiteral("Dia, para o período diário"), QString::number(today.day())},
            {QStringLiteral("FAIXA"), QStringLiteral("0 todas as faixas; 1 a 5 uma faixa"), QStringLiteral("0")}};
}

std::pair<QDate, QDate> AgeBandAdmissionsReport::period(const ReportValues &values)
{
    const int kind = values.integer(QStringLiteral("TP_PERIODO"), 0);
    const int year = values.integer(QStringLiteral("ANO"), 0);
    const int month = values.integer(QStringLiteral("MES"), 0);
    const int day = values.integer(QStringLiteral("DIA"), 0);
    // A missing ANO reads as 0, so it lands here too. The empty pair holds invalid dates, which
    // validate refuses.
    if (year < 1900)
        return {};
    switch (kind) {
    case 0:
        return {QDate(year, 1, 1), QDate(year, 12, 31)};
    case 1: {
        const QDate first(year, month, 1);
        // The last day is the first of the next month minus one day, so month 2 of a leap year
        // ends on the 29th. A month outside 1 to 12 makes first invalid and returns the empty
        // pair.
        return first.isValid() ? std::pair {first, first.addMonths(1).addDays(-1)} : std::pair<QDate, QDate> {};
    }
    case 2: {
        // An impossible day, such as day 31 of month 4, gives an invalid date for both bounds,
        // which validate catches.
        const QDate date(year, month, day);
        return {date, date};
    }
    default:
        return {};
    }
}

std::optional<ReportRefusal> AgeBandAdmissionsReport::validate(const ReportValues &values, const ReportContext &) const
{
    const auto [first, last] = period(values);
    // The fallback is -1, so a missing or non-numeric FAIXA is refused rather than read as all
    // bands.
    const int band = values.integer(QStringLiteral("FAIXA"), -1);
    ReportChecks checks;
    checks
        .refuseIf([&] { return !first.isValid() || !last.isValid(); }, QStringLiteral("Período inválido, verifique!"),
                  QStringLiteral("ANO"))
        .refuseIf([&] { return band < 0 || band > 5; }, QStringLiteral("Faixa etária inválida, verifique!"),
                  QStringLiteral("FAIXA"));
    return checks.first();
}

ReportDefinition AgeBandAdmissionsReport::build(const ReportValues &values, ReportContext &context) const
{
    const auto [first, last] = period(values);
    const ReportPeriod p {first, last};
    // Both values are clamped again so that Bands.at and PeriodKinds.at stay in range even if
    // build runs on values validate would refuse. The kind clamp only affects the label, because
    // period() reads the raw value.
    const int band = std::clamp(values.integer(QStringLiteral("FAIXA"), 0), 0, 5);
    const int kind = std::clamp(values.integer(QStringLiteral("TP_PERIODO"), 0), 0, 2);

    ReportDefinition d = baseDefinition(context);
    d.variables.insert(QStringLiteral("TIPO"), QStringLiteral("Faixa etária: %1").arg(Bands.at(band)));
    d.variables.insert(QStringLiteral("TP_PERIODO_RELATORIO"),
                       QStringLiteral("Período: %1.").arg(PeriodKinds.at(kind)));
    d.variables.insert(QStringLiteral("DT_INICIAL"),
                       QStringLiteral("Data inicial: %1.").arg(ReportPeriod::text(first)));
    d.variables.insert(QStringLiteral("DT_FINAL"), QStringLiteral("Data final: %1.").arg(ReportPeriod::text(last)));
    // These four lines print the variables in this order under the report title.
    for (const char *name : {"TIPO", "TP_PERIODO_RELATORIO", "DT_INICIAL", "DT_FINAL"})
        d.headerLines << ReportCell::variable(QString::fromLatin1(name));

    ReportSection &s = d.addSection();
    s.sql = QStringLiteral("SELECT * FROM PP_INT_REL_FAIXA_ETARIA(?, ?) WHERE FAIXA_ETARIA BETWEEN ? AND ? "
                           "ORDER BY FAIXA_ETARIA, NM_PACIENTE, DT_INTERNACAO");
    // Band 0 expands to the range 1 to 5, while band 3 becomes 3 to 3. The two dates fill the
    // procedure's placeholders first.
    s.values = {p.start(), p.end(), band == 0 ? 1 : band, band == 0 ? 5 : band};
    ReportGroup group;
    // Groups are keyed on the band number, and the header shows the procedure's band name. The
    // ORDER BY on FAIXA_ETARIA keeps each band's rows contiguous.
    group.key = ReportCell::column(QStringLiteral("FAIXA_ETARIA"));
    group.header = ReportCell::column(QStringLiteral("NM_FAIXA_ETARIA")).prefixed(QStringLiteral("Faixa etária: "));
    group.footer << ReportCell::count().prefixed(QStringLiteral("Total de internamentos na faixa: "));
    s.groups << group;
    s.columns = {
        {QStringLiteral("Internação"), ReportCell::column(QStringLiteral("CD_INTERNAMENTO"), ValueFormat::code(7)), 11},
        {QStringLiteral("Paciente"),
         ReportColumns::codeAndName(QStringLiteral("CD_PACIENTE"), QStringLiteral("NM_PACIENTE")), 40},
        {QStringLiteral("Nascimento"), ReportCell::column(QStringLiteral("DT_NASCIMENTO"), ValueFormat::date()), 11},
        {QStringLiteral("Idade"), ReportCell::column(QStringLiteral("IDADE")), 6, ReportAlign::Right},
        {QStringLiteral("Internação em"), ReportCell::column(QStringLiteral("DT_INTERNACAO"), ValueFormat::dateTime()),
         15},
        {QStringLiteral("Convênio"), ReportCell::column(QStringLiteral("NM_CONVENIO")), 18},
    };
    s.summary << ReportCell::count().prefixed(QStringLiteral("Total de internamentos no relatório: "));
    return d;
}

} // namespace corvalis
