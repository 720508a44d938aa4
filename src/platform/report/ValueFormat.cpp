/*
 * Turns database values into printed text by the Kind of a ValueFormat. apply dispatches each kind
 * to one of the static helpers, which can also be called directly. Numbers go through one shared
 * Brazilian Portuguese locale, and dates and times go through a moment built by asMoment. A null
 * value prints empty for every kind.
 */
#include "ValueFormat.h"

#include <QDateTime>
#include <QLocale>

namespace corvalis {

namespace {

const QLocale &brazil()
{
    // A function-local static is built on the first call and shared by every later one.
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

QDateTime asMoment(const QVariant &value)
{
    // A plain date becomes midnight of that day, so date and dateTime read date and date-time
    // values through the same path.
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    return value.toDateTime();
}

} // namespace

QString ValueFormat::zeroPadded(const QVariant &value, int digits)
{
    if (value.isNull())
        return {};
    bool ok = false;
    // Example: "42" with 5 digits gives "00042". A value longer than the width, such as 123456
    // with 4, prints whole, and non-numeric text such as "AB" prints trimmed as it came.
    const qlonglong n = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return value.toString().trimmed();
    return QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0'));
}

QString ValueFormat::maskedCpf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits += c;
    }
    // Punctuation is ignored when counting, so "12345678909" and an already masked text both give
    // the masked form; any other digit count returns the input trimmed.
    if (digits.size() != 11)
        return text.trimmed();
    return digits.left(3) + u'.' + digits.mid(3, 3) + u'.' + digits.mid(6, 3) + u'-' + digits.right(2);
}

QString ValueFormat::number(double value, int decimals)
{
    return brazil().toString(value, 'f', decimals);
}

QString ValueFormat::date(const QVariant &value)
{
    const QDateTime moment = asMoment(value);
    // An invalid or unconvertible value prints empty rather than a placeholder.
    return moment.isValid() ? moment.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString ValueFormat::dateTime(const QVariant &value)
{
    const QDateTime moment = asMoment(value);
    return moment.isValid() ? moment.toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QString();
}

QString ValueFormat::apply(const QVariant &value) const
{
    if (value.isNull())
        return {};
    switch (kind) {
    case Kind::Text:
        return value.toString().trimmed();
    case Kind::Upper:
        return value.toString().trimmed().toUpper();
    case Kind::Code:
        return zeroPadded(value, digits);
    case Kind::Cpf:
        return maskedCpf(value.toString());
    case Kind::Integer: {
        bool ok = false;
        const double n = value.toDouble(&ok);
        // Zero decimals means the value is rounded, so 2.6 prints "3"; text that is not a number
        // prints trimmed as given.
        return ok ? number(n, 0) : value.toString().trimmed();
    }
    case Kind::Decimal: {
        bool ok = false;
        const double n = value.toDouble(&ok);
        return ok ? number(n, digits) : value.toString().trimmed();
    }
    case Kind::Date:
        return date(value);
    case Kind::DateTime:
        return dateTime(value);
    case Kind::Time: {
        // A time value is used as is; anything else is converted to a date-time and only its time
        // part is kept.
        const QTime t = value.typeId() == QMetaType::QTime ? value.toTime() : value.toDateTime().time();
        return t.isValid() ? t.toString(QStringLiteral("hh:mm")) : QString();
    }
    }
    // This is reached only when kind holds a value outside the enum; it prints the plain,
    // untrimmed text.
    return value.toString();
}

} // namespace corvalis
