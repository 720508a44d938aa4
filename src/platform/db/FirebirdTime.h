#pragma once

#include <QDateTime>

#include <ibase.h>

namespace corvalis::FirebirdTime {

// Moments, dates and times in Firebird's own encoding, to the tenth of a
// millisecond the engine keeps.
ISC_TIMESTAMP toTimestamp(const QDateTime &moment);
ISC_DATE toDate(const QDate &date);
ISC_TIME toTime(const QTime &time);

} // namespace corvalis::FirebirdTime
