/*
 * Encodes Qt dates and times in Firebird's date, time and timestamp formats. The library's
 * encoders take a struct tm and ignore fractions, so milliseconds are added afterwards as tens of
 * the engine's ten-thousandths of a second.
 */
#include "FirebirdTime.h"

#include <ctime>

namespace corvalis::FirebirdTime {

ISC_TIMESTAMP toTimestamp(const QDateTime &moment)
{
    ISC_TIMESTAMP ts {};
    struct tm t
    {
    };
    const QDate d = moment.date();
    const QTime time = moment.time();
    // struct tm counts years from 1900 and months from 0: 15 March 2024 becomes 124, 2, 15.
    t.tm_year = d.year() - 1900;
    t.tm_mon = d.month() - 1;
    t.tm_mday = d.day();
    t.tm_hour = time.hour();
    t.tm_min = time.minute();
    t.tm_sec = time.second();
    isc_encode_timestamp(&t, &ts);
    // For example, 250 ms adds 2500 units.
    ts.timestamp_time += ISC_TIME(time.msec() * 10);
    return ts;
}

ISC_DATE toDate(const QDate &date)
{
    struct tm t
    {
    };
    t.tm_year = date.year() - 1900;
    t.tm_mon = date.month() - 1;
    t.tm_mday = date.day();
    ISC_DATE d = 0;
    isc_encode_sql_date(&t, &d);
    return d;
}

ISC_TIME toTime(const QTime &time)
{
    struct tm t
    {
    };
    t.tm_hour = time.hour();
    t.tm_min = time.minute();
    t.tm_sec = time.second();
    ISC_TIME value = 0;
    isc_encode_sql_time(&t, &value);
    return value + ISC_TIME(time.msec() * 10);
}

} // namespace corvalis::FirebirdTime
