#pragma once

#include <QDateTime>
#include <QString>

namespace corvalis {

// Moments typed on screen: a date field "dd/mm/yyyy" and a time field "hh:mm".
// Mask placeholders ("_") and blanks are ignored.
namespace DateTimeText {

bool IsDataValida(const QString &data);
bool IsHoraValida(const QString &hora);
QDate toDate(const QString &data);
QTime toTime(const QString &hora);
// The moment of a date and a time field; invalid when either is invalid.
QDateTime UnionDateTime(const QString &data, const QString &hora);

QString formatDate(const QDate &date); // "dd/mm/yyyy"
QString formatDateTime(const QDateTime &moment); // "dd/mm/yyyy hh:mm"

} // namespace DateTimeText

} // namespace corvalis
