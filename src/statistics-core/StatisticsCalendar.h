#pragma once

#include <QDate>
#include <QList>
#include <QStringList>

namespace corvalis {

class Connection;

// The years and months the statistics screens offer, and the month a name
// stands for.
class StatisticsCalendar
{
public:
    // Years with a discharge, the latest first.
    static QList<int> dischargeYears(Connection &connection);
    // The months of `year` that have begun by `today`: all twelve of a past
    // year, up to today's month for the current one, none for a later one.
    static QStringList monthNames(int year, const QDate &today);
    // "Janeiro".."Dezembro".
    static QString monthName(int month);
    // The month a name stands for, compared trimmed, in capitals and
    // without accents ("março", " MARCO " -> 3); 0 for none.
    static int monthNumber(const QString &name);
};

} // namespace corvalis
