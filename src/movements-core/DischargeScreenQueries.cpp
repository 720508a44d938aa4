/*
 * Reads what the discharge-related screens show of one admission through a shared connection: the
 * rows of the admission details procedure, the four diagnosis codes of its complementary row, and
 * the procedure already chosen for it, plus a whole-years age helper. Each call runs its own query
 * and keeps no state beyond the connection. The procedure lookup takes one of two paths: SUS
 * admissions go through the billing bulletin that BillingServices finds for the admission, and the
 * others read the infection-control table.
 */
#include "DischargeScreenQueries.h"

#include "db/Connection.h"
#include "services/BillingServices.h"

namespace corvalis {

DischargeScreenQueries::DischargeScreenQueries(Connection &connection)
    : m_c(connection)
{ }

RowSet DischargeScreenQueries::details(int internacao)
{
    return m_c.select(QStringLiteral("SELECT * FROM PP_INT_GET_DETALHES_INTERNACAO(?)"), {internacao});
}

DischargeScreenQueries::Cids DischargeScreenQueries::cids(int internacao)
{
    const RowSet rows = m_c.select(QStringLiteral("SELECT CID10_1, CID10_2, CID10_OBITO, CID10_OBITO_MORTE "
                                                  "FROM INT_INTERNAMENTOS_AUX WHERE CD_INTERNAMENTO = ?"),
                                   {internacao});
    Cids c;
    // An admission without a complementary row gives all four codes empty rather than failing.
    if (rows.isEmpty())
        return c;
    c.cid1 = rows.value(0, QStringLiteral("CID10_1")).toString().trimmed();
    c.cid2 = rows.value(0, QStringLiteral("CID10_2")).toString().trimmed();
    c.obitoAssociada = rows.value(0, QStringLiteral("CID10_OBITO")).toString().trimmed();
    c.obitoMorte = rows.value(0, QStringLiteral("CID10_OBITO_MORTE")).toString().trimmed();
    return c;
}

QString DischargeScreenQueries::procedure(int internacao, bool sus)
{
    // Non-SUS path: the infection-control procedure with the lowest ID; no row gives an empty
    // string.
    if (!sus)
        return m_c
            .scalar(QStringLiteral("SELECT FIRST 1 CD_PROCEDIMENTO FROM INT_PROCEDIMENTO_CIH WHERE CD_INTERNACAO = ? "
                                   "ORDER BY ID"),
                    {internacao})
            .toString()
            .trimmed();
    const int boletim = BillingServices(m_c).FatGetCodBoletimFaturamento(internacao, QStringLiteral("I"));
    // A bulletin code below 1 means there is no bulletin yet, so the item query is skipped and the
    // result is empty.
    if (boletim < 1)
        return {};
    return m_c
        .scalar(QStringLiteral("SELECT FIRST 1 CD_PROCEDIMENTO FROM FAT_FATURAMENTO_ITENS_SUS WHERE CD_FATURAMENTO = ? "
                               "AND FL_PROCEDIMENTO_PRINCIPAL = 'T' ORDER BY ID"),
                {boletim})
        .toString()
        .trimmed();
}

int DischargeScreenQueries::GetIdade(const QDate &nascimento, const QDate &data)
{
    if (!nascimento.isValid() || !data.isValid())
        return 0;
    int anos = data.year() - nascimento.year();
    // Subtract one while the birthday has not yet come in the date's year: born on day 10 of month
    // 5, date on day 9 of month 5 twenty years on, 20 - 1 = 19.
    if (data.month() < nascimento.month() || (data.month() == nascimento.month() && data.day() < nascimento.day()))
        --anos;
    // A birth date after the date would give a negative count; it is clamped to 0.
    return qMax(0, anos);
}

} // namespace corvalis
