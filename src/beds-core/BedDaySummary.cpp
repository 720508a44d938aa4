/*
 * Checks a period of days and rebuilds the daily bed-status table for it inside one transaction.
 * validate refuses a missing start, a missing end, an end before the start, or an end after today.
 * rebuild runs validate first and then clears the table. It then inserts one day at a time from
 * the stored procedure and reports progress after each day. Only a run that wrote rows and was not
 * cancelled reaches the commit; every other return leaves the Transaction uncommitted.
 */
#include "BedDaySummary.h"

#include "db/Connection.h"
#include "services/OperacaoRecusada.h"

namespace corvalis {

const QString BedDaySummary::PeriodoInvalido
    = QStringLiteral("A data final deve ser maior ou igual a data inicial, verifique!");
const QString BedDaySummary::PeriodoFuturo
    = QStringLiteral("A data final deve ser menor ou igual a data atual, verifique!");

BedDaySummary::BedDaySummary(Connection &connection)
    : m_c(connection)
{ }

// The checks run in order and the first one that fails is returned. With an invalid start and an
// end before it, the start message wins.
std::optional<Recusa> BedDaySummary::validate(const QDate &from, const QDate &to, const QDate &today)
{
    if (!from.isValid())
        return Recusa::warning(QStringLiteral("Informe a data inicial, verifique!"), Recusa::Campo::DataInicial);
    if (!to.isValid())
        return Recusa::warning(QStringLiteral("Informe a data final, verifique!"), Recusa::Campo::DataFinal);
    if (to < from)
        return Recusa::warning(PeriodoInvalido, Recusa::Campo::DataFinal);
    if (to > today)
        return Recusa::warning(PeriodoFuturo, Recusa::Campo::DataFinal);
    return std::nullopt;
}

BedDaySummary::Result BedDaySummary::rebuild(const QDate &from, const QDate &to, const ProgressHandler &progress)
{
    if (const auto recusa = validate(from, to))
        throw OperacaoRecusada(*recusa);

    Result result;
    Progress step;
    // The count is inclusive of both ends: from 1 March to 3 March, daysTo gives 2, so daysTotal
    // is 3.
    step.daysTotal = static_cast<int>(from.daysTo(to)) + 1;
    Transaction transaction(m_c);
    // The whole table is cleared, not only the period, so after the commit it holds just the days
    // of this period.
    m_c.execute(QStringLiteral("DELETE FROM INT_SUM_SETOR_QUARTO_LEITO"));
    // A day per statement: the rows never travel to the client, and the
    // screen can show progress and stop between days.
    const QString insert = QStringLiteral(
        "INSERT INTO INT_SUM_SETOR_QUARTO_LEITO "
        "(ANO, MES, DIA, CD_SETOR, CD_ESPECIALIDADE, CD_TIPO_QUARTO, CD_QUARTO, CD_LEITO, STATUS) "
        "SELECT ANO, MES, DIA, CD_SETOR, CD_ESPECIALIDADE, CD_TIPO_QUARTO, CD_QUARTO, CD_LEITO, STATUS "
        "FROM PP_INT_SUM_SETOR_QUARTO_LEITO(?, ?)");
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        // Both parameters are the same day, so each statement covers one day. The affected-row
        // counts add up in result.rows.
        result.rows += m_c.execute(insert, {day, day});
        step.day = day;
        ++step.daysDone;
        step.rows = result.rows;
        // An empty handler never cancels. A handler that answers false returns before the commit.
        if (progress && !progress(step)) {
            result.outcome = Outcome::Cancelled;
            return result; // rolled back: the previous table stays
        }
    }
    // With no rows written, the DELETE is not committed either, so the empty period leaves the
    // previous table in place.
    if (result.rows == 0) {
        result.outcome = Outcome::Empty;
        return result;
    }
    transaction.commit();
    result.outcome = Outcome::Done;
    return result;
}

} // namespace corvalis
