/*
 * Builds the insurer admissions report in one of two shapes, both from a stored procedure that
 * takes the year. The monthly shape shows the chosen month's column for each insurer with
 * admissions that month. The yearly shape shows all twelve month columns plus total and mean, in
 * landscape. Each shape sums its figure in the section summary and ends with a pie chart drawn
 * from the same rows, and validate only guards the month that the monthly shape needs to name its
 * column.
 */
#include "InsurerAdmissionsReport.h"

#include "ReportChecks.h"
#include "StatisticsCalendar.h"

#include <algorithm>

namespace corvalis {

const QStringList InsurerAdmissionsReport::Kinds {QStringLiteral("Anual"), QStringLiteral("Mensal")};

namespace {

// A band drawn after the section: a pie of each insurer's value in the `value` column, titled by
// the TITULO_GRAFICO variable, above a note line.
ReportBand pieOf(const QString &value)
{
    ReportBand chart(QStringLiteral("gráfico"), 80);
    chart.add(ReportElement::chartOf(QRectF(0, 0, 190, 70), [value](const RowView &v) {
        ReportChart c;
        c.kind = ReportChart::Kind::Pie;
        c.title = v.variable(QStringLiteral("TITULO_GRAFICO"));
        // With no rows the pie stays empty. Insurer names are trimmed, and both columns are looked
        // up by name on each row.
        const ReportRows *rows = v.rows();
        for (qsizetype i = 0; rows && i < rows->size(); ++i)
            c.points.append({rows->value(i, rows->columnIndex(QStringLiteral("NM_CONVENIO"))).toString().trimmed(),
                             rows->value(i, rows->columnIndex(value)).toDouble()});
        // Sorted ascending by value; the sort is stable, so insurers with equal values keep the
        // query's name order.
        std::stable_sort(c.points.begin(), c.points.end(),
                         [](const auto &a, const auto &b) { return a.second < b.second; });
        return c;
    }));
    chart.add(ReportElement::label(
        QRectF(0, 72, 190, 6),
        QStringLiteral("Obs.: Os valores apresentados no gráfico são referentes ao percentual de atendimentos.")));
    return chart;
}

} // namespace

QList<ReportParameter> InsurerAdmissionsReport::parameters(const ReportContext &context) const
{
    // MES starts empty, which reads as 0 and is refused for the monthly kind until a month is
    // chosen.
    return {{QStringLiteral("TIPO"), QStringLiteral("0 anual, 1 mensal"), QStringLiteral("0")},
            {QStringLiteral("ANO"), QStringLiteral("Ano"), QString::number(context.now.date().year())},
            {QStringLiteral("MES"), QStringLiteral("Mês (1 a 12), para o relatório mensal"), QString()}};
}

std::optional<ReportRefusal> InsurerAdmissionsReport::validate(const ReportValues &values, const ReportContext &) const
{
    const int month = values.integer(QStringLiteral("MES"), 0);
    ReportChecks checks;
    // Only the monthly kind needs a month; the yearly kind ignores MES.
    checks.refuseIf([&] { return values.integer(QStringLiteral("TIPO"), 0) == 1 && (month < 1 || month > 12); },
                    QStringLiteral("Você deve selecionar um mês, verifique!"), QStringLiteral("MES"));
    return checks.first();
}

ReportDefinition InsurerAdmissionsReport::build(const ReportValues &values, ReportContext &context) const
{
    const bool monthly = values.integer(QStringLiteral("TIPO"), 0) == 1;
    // ANO falls back to the current year when it is empty or unreadable.
    const int year = values.integer(QStringLiteral("ANO"), context.now.date().year());
    const int month = values.integer(QStringLiteral("MES"), 0);
    ReportDefinition d = baseDefinition(context);
    d.title = monthly ? QStringLiteral("Relatório Mensal de Internamentos")
                      : QStringLiteral("Relatório Anual de Internamentos");
    d.variables.insert(QStringLiteral("TITULO"), d.title);
    d.variables.insert(QStringLiteral("TITULO_GRAFICO"),
                       monthly ? QStringLiteral("Gráfico Mensal") : QStringLiteral("Gráfico Anual"));
    d.variables.insert(QStringLiteral("DATA"),
                       monthly ? QStringLiteral("Período: %1/%2").arg(StatisticsCalendar::monthName(month)).arg(year)
                               : QStringLiteral("Período: %1").arg(year));
    d.headerLines << ReportCell::variable(QStringLiteral("DATA"));

    ReportSection &s = d.addSection();
    if (monthly) {
        // The month's column is chosen among twelve fixed names, never typed.
        const QString column = QStringLiteral("M%1").arg(month, 2, 10, QLatin1Char('0'));
        // The only bound value is the year. Filtering on the month's column drops insurers with no
        // admissions that month.
        s.sql = QStringLiteral("SELECT CD_CONVENIO, NM_CONVENIO, %1 AS MES FROM PP_INT_FILANTROPIA_CONVENIO(?) "
                               "WHERE %1 > 0 ORDER BY NM_CONVENIO")
                    .arg(column);
        s.columns
            = {{QStringLiteral("Código"), ReportCell::column(QStringLiteral("CD_CONVENIO"), ValueFormat::code(7)), 12},
               {QStringLiteral("Convênio"), ReportCell::column(QStringLiteral("NM_CONVENIO")), 50},
               {QStringLiteral("Internamentos"), ReportCell::column(QStringLiteral("MES"), ValueFormat::integer()), 15,
                ReportAlign::Right}};
        // Totals the month's admissions over the insurers listed.
        s.summary << ReportCell::sum(QStringLiteral("MES"), ValueFormat::integer())
                         .prefixed(QStringLiteral("Total de Internamentos: "));
        s.after << pieOf(QStringLiteral("MES"));
    } else {
        // Landscape carries sixteen columns: code, name, twelve months, total and mean.
        d.setLandscape(true);
        // SELECT * supplies M01 to M12, TOTAL and MEDIA read below; insurers with no admissions in
        // the year are left out.
        s.sql = QStringLiteral("SELECT * FROM PP_INT_FILANTROPIA_CONVENIO(?) WHERE TOTAL > 0 ORDER BY NM_CONVENIO");
        s.columns
            = {{QStringLiteral("Cod."), ReportCell::column(QStringLiteral("CD_CONVENIO"), ValueFormat::code(5)), 7},
               {QStringLiteral("Convênio"), ReportCell::column(QStringLiteral("NM_CONVENIO")), 30}};
        const char *captions[]
            = {"Jan.", "Fev.", "Mar.", "Abr.", "Mai.", "Jun.", "Jul.", "Ago.", "Set.", "Out.", "Nov.", "Dez."};
        // captions[m - 1] pairs "Jan." with M01 and so on through "Dez." with M12.
        for (int m = 1; m <= 12; ++m)
            s.columns << ReportColumn {
                QString::fromLatin1(captions[m - 1]),
                ReportCell::column(QStringLiteral("M%1").arg(m, 2, 10, QLatin1Char('0')), ValueFormat::integer()), 6,
                ReportAlign::Right};
        s.columns << ReportColumn {QStringLiteral("Total"),
                                   ReportCell::column(QStringLiteral("TOTAL"), ValueFormat::integer()), 7,
                                   ReportAlign::Right}
                  << ReportColumn {QStringLiteral("Média"),
                                   ReportCell::column(QStringLiteral("MEDIA"), ValueFormat::decimal(2)), 7,
                                   ReportAlign::Right};
        s.summary << ReportCell::sum(QStringLiteral("TOTAL"), ValueFormat::integer())
                         .prefixed(QStringLiteral("Total de Internamentos: "));
        s.after << pieOf(QStringLiteral("TOTAL"));
    }
    // Both queries take the year as their single parameter.
    s.values = {year};
    return d;
}

} // namespace corvalis
