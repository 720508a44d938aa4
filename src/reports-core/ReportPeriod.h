#pragma once

#include <QDateTime>

namespace corvalis {

// A period typed as two dates covers whole days: from the first day's
// 00:00:00 to the last day's 23:59:59 (so what happens on the last day
// after midnight is in it).
struct ReportPeriod
{
    QDate first;
    QDate last;

    QDateTime start() const { return QDateTime(first, QTime(0, 0)); }
    QDateTime end() const { return QDateTime(last, QTime(23, 59, 59)); }
    bool isValid() const { return first.isValid() && last.isValid(); }

    static QString text(const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }
};

} // namespace corvalis
