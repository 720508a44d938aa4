/*
 * Supplies the year and month choices of the statistics screens and maps Portuguese month names,
 * with or without accents, to their numbers.
 */
#include "StatisticsCalendar.h"

#include "db/Connection.h"

namespace corvalis {

namespace {

const char16_t *const Months[] = {u"Janeiro", u"Fevereiro", u"Março",    u"Abril",   u"Maio",     u"Junho",
                                  u"Julho",   u"Agosto",    u"Setembro", u"Outubro", u"Novembro", u"Dezembro"};

// Normalization form D splits an accented letter into its base letter plus a combining mark;
// dropping those marks turns "MARÇO" into "MARCO".
QString withoutAccents(const QString &text)
{
    QString plain;
    for (QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            plain.append(c);
    return plain;
}

} // namespace

QList<int> StatisticsCalendar::dischargeYears(Connection &connection)
{
    QList<int> result;
    const RowSet rows = connection.select(QStringLiteral(
        "SELECT DISTINCT EXTRACT(YEAR FROM DT_ALTA) FROM INT_INTERNAMENTOS WHERE DT_ALTA IS NOT NULL ORDER BY 1 DESC"));
    for (const QVariantList &row : rows.rows())
        result << row.at(0).toInt();
    return result;
}

QStringList StatisticsCalendar::monthNames(int year, const QDate &today)
{
    // A year after today's gives 0, and the loop adds no month.
    const int last = year < today.year() ? 12 : year == today.year() ? today.month() : 0;
    QStringList names;
    for (int m = 1; m <= last; ++m)
        names << monthName(m);
    return names;
}

QString StatisticsCalendar::monthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf16(Months[month - 1]) : QString();
}

int StatisticsCalendar::monthNumber(const QString &name)
{
    const QString key = withoutAccents(name.trimmed().toUpper());
    // Each month name is uppercased and stripped the same way as the key, so both sides compare in
    // plain capitals.
    for (int m = 1; m <= 12; ++m)
        if (withoutAccents(monthName(m).toUpper()) == key)
            return m;
    return 0;
}

} // namespace corvalis
