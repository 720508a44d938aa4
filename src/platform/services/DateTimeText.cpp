/*
 * Parses dd/mm/yyyy and hh:mm or hh:mm:ss text into Qt dates and times, answering an invalid value
 * for anything it cannot read. The validity checks and UnionDateTime are built on the two parsers,
 * and the format functions write the same shapes back.
 */
#include "DateTimeText.h"

#include <QRegularExpression>

namespace corvalis::DateTimeText {

namespace {

QString cleaned(const QString &text)
{
    QString copy = text;
    // Underscores are removed anywhere in the text, so an untouched "__/__/____" becomes "//",
    // fails the pattern and reads as invalid.
    copy.remove(u'_');
    return copy.trimmed();
}

} // namespace

QDate toDate(const QString &data)
{
    // The pattern takes one or two digits for day and month and four for the year. QDate then
    // rejects impossible days, such as the 31st of a 30-day month.
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4})$)"));
    const QRegularExpressionMatch m = pattern.match(cleaned(data));
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // Years before 1900 are typing mistakes in this domain (and out of the
    // range the masks allow).
    return date.isValid() && date.year() >= 1900 ? date : QDate();
}

QTime toTime(const QString &hora)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?$)"));
    const QRegularExpressionMatch m = pattern.match(cleaned(hora));
    if (!m.hasMatch())
        return {};
    // Seconds are optional and zero when absent. "24:00" and "9:60" match the pattern, but QTime
    // rejects them.
    const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.capturedLength(3) > 0 ? m.captured(3).toInt() : 0);
    return time.isValid() ? time : QTime();
}

bool IsDataValida(const QString &data)
{
    return toDate(data).isValid();
}

bool IsHoraValida(const QString &hora)
{
    return toTime(hora).isValid();
}

QDateTime UnionDateTime(const QString &data, const QString &hora)
{
    const QDate date = toDate(data);
    const QTime time = toTime(hora);
    // Both parts must parse; if either is invalid, the result is an invalid moment.
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

QString formatDate(const QDate &date)
{
    // An invalid date formats as empty text.
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString formatDateTime(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

} // namespace corvalis::DateTimeText
