/*
 * Parses the gathered text values into dates, integers and code lists on demand. Every reader goes
 * through text(), which trims the stored value and reads an absent name as empty.
 */
#include "ReportValues.h"

#include "services/DateTimeText.h"

namespace corvalis {

ReportValues::ReportValues(std::initializer_list<std::pair<QString, QString>> values)
{
    // A name given twice in the list keeps its last value.
    for (const auto &value : values)
        m_values.insert(value.first, value.second);
}

QDate ReportValues::date(const QString &name) const
{
    return DateTimeText::toDate(text(name));
}

int ReportValues::integer(const QString &name, int fallback) const
{
    bool ok = false;
    // An absent name reads as empty text, which fails toInt, so the fallback comes back; "12a"
    // falls back too.
    const int n = text(name).toInt(&ok);
    return ok ? n : fallback;
}

QVariantList ReportValues::codes(const QString &name) const
{
    QVariantList codes;
    // Example: "5, 9,,5, x" splits into "5", " 9", "5", " x" (the empty part is skipped), giving
    // codes 5 and 9. The repeat and the non-number are dropped, and first-seen order is kept.
    const QStringList parts = text(name).split(u',', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        const int code = part.trimmed().toInt(&ok);
        if (ok && !codes.contains(code))
            codes << code;
    }
    return codes;
}

QVariantList ReportValues::textCodes(const QString &name) const
{
    QVariantList codes;
    const QStringList parts = text(name).split(u',', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString code = part.trimmed();
        // Parts made only of spaces survive the split but are dropped once trimmed; repeats are
        // compared after trimming and by exact case.
        if (!code.isEmpty() && !codes.contains(code))
            codes << code;
    }
    return codes;
}

void ReportValues::merge(const ReportValues &other)
{
    // Keys present in both take the other's value; keys found only here stay.
    for (auto it = other.m_values.cbegin(); it != other.m_values.cend(); ++it)
        m_values.insert(it.key(), it.value());
}

} // namespace corvalis
