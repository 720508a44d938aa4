#pragma once

#include "services/Recusa.h"

#include <QDate>

#include <functional>
#include <optional>

namespace corvalis {

class Connection;

// Rebuilds INT_SUM_SETOR_QUARTO_LEITO, the status of every bed on every day
// of a period, from PP_INT_SUM_SETOR_QUARTO_LEITO. The table is replaced in
// one transaction, a day at a time with one INSERT ... SELECT each: other
// workstations go on reading the previous table until the commit, and a
// failure or a cancel leaves it as it was.
class BedDaySummary
{
public:
    static const QString PeriodoInvalido; // the end before the start
    static const QString PeriodoFuturo; // a day after today

    struct Progress
    {
        QDate day; // the day just written
        int daysDone = 0;
        int daysTotal = 0;
        qint64 rows = 0; // rows written so far
    };
    // Called after each day; answering false cancels the rebuild.
    using ProgressHandler = std::function<bool(const Progress &)>;

    enum class Outcome {
        Done, // the table now holds the period
        Empty, // no bed in the period: the table was left as it was
        Cancelled, // the user stopped it: the table was left as it was
    };
    struct Result
    {
        Outcome outcome = Outcome::Empty;
        qint64 rows = 0;
    };

    explicit BedDaySummary(Connection &connection);

    // Why a period cannot be summarised (today given for tests).
    static std::optional<Recusa> validate(const QDate &from, const QDate &to,
                                          const QDate &today = QDate::currentDate());
    // Throws OperacaoRecusada for a period validate refuses, DatabaseError when
    // a statement fails; either way the table is left as it was.
    Result rebuild(const QDate &from, const QDate &to, const ProgressHandler &progress = {});

private:
    Connection &m_c;
};

} // namespace corvalis
