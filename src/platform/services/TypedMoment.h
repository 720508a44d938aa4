#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace corvalis {

// A moment the clerk typed in a date field and a time field, read once, by
// the screen that has the fields. The operations take it typed and never
// read text; a part that could not be read they refuse in their own turn,
// with their own message, so the order of their checks stays as it is.
class TypedMoment
{
public:
    TypedMoment() = default;
    // A moment already known (a program, a test): both parts read.
    TypedMoment(const QDateTime &moment); // NOLINT(google-explicit-constructor)

    static TypedMoment read(const QString &date, const QString &time);
    void readDate(const QString &date); // "dd/mm/yyyy"; mask placeholders ignored
    void readTime(const QString &time); // "hh:mm"

    bool dateRead() const { return m_date.isValid(); }
    bool timeRead() const { return m_time.isValid(); }
    // Invalid unless both parts were read.
    QDateTime value() const;

private:
    QDate m_date;
    QTime m_time;
};

} // namespace corvalis
