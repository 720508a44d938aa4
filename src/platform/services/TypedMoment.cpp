/*
 * Holds a typed date and a typed time as separate parts, each parsed by DateTimeText. Each part's
 * validity can be checked on its own before they are joined.
 */
#include "TypedMoment.h"

#include "DateTimeText.h"

namespace corvalis {

TypedMoment::TypedMoment(const QDateTime &moment)
    : m_date(moment.date())
    , m_time(moment.time())
{ }

TypedMoment TypedMoment::read(const QString &date, const QString &time)
{
    TypedMoment moment;
    moment.readDate(date);
    moment.readTime(time);
    return moment;
}

void TypedMoment::readDate(const QString &date)
{
    m_date = DateTimeText::toDate(date);
}

void TypedMoment::readTime(const QString &time)
{
    m_time = DateTimeText::toTime(time);
}

QDateTime TypedMoment::value() const
{
    // Joins the parts only when both are valid: a valid date with an unreadable time gives an
    // invalid QDateTime, not midnight.
    return dateRead() && timeRead() ? QDateTime(m_date, m_time) : QDateTime();
}

} // namespace corvalis
