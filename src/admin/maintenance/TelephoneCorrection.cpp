/*
 * Rewrites patients' telephone numbers in the form "(AA)NNNN-NNNN". areaCode() takes the area code
 * from the hospital's own telephone, and corrected() formats one stored value. run() applies
 * corrected() to five columns of every patient in one transaction and updates only the rows where
 * something changed.
 */
#include "TelephoneCorrection.h"

#include "auth/AccessRights.h"
#include "db/Connection.h"
#include "services/SystemLog.h"

namespace corvalis {

namespace {

// Keeps digits only: "(11) 3333-4444" gives "1133334444".
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits += c;
    }
    return digits;
}

} // namespace

TelephoneCorrection::TelephoneCorrection(Connection &connection, int userCode)
    : m_connection(connection)
    , m_userCode(userCode)
{ }

QString TelephoneCorrection::areaCode(const QString &hospitalTelephone)
{
    const QString digits = digitsOf(hospitalTelephone);
    // Needs at least 10 digits: "(11)3333-4444" gives "11". Anything shorter gives empty text,
    // which turns off the area prefix in corrected().
    return digits.size() >= 10 ? digits.left(2) : QString();
}

QString TelephoneCorrection::corrected(const QString &stored, const QString &area)
{
    QString digits = digitsOf(stored);
    // A value with no digits, e.g. "-", is cleared.
    if (digits.isEmpty())
        return {};
    // With "11" as the area, "3333-4444" becomes "1133334444" and then "(11)3333-4444". Any count
    // other than 10 after this, e.g. 11 digits, keeps the stored text as it was.
    if (digits.size() == 8 && area.size() == 2)
        digits = area + digits;
    if (digits.size() != 10)
        return stored;
    return QStringLiteral("(%1)%2-%3").arg(digits.left(2), digits.mid(2, 4), digits.mid(6, 4));
}

TelephoneCorrection::Outcome TelephoneCorrection::run(const Progress &progress)
{
    AccessRights(m_connection, m_userCode).require(AccessRights::Right::Maintenance);
    Outcome outcome;
    const QString area
        = areaCode(m_connection.scalar(QStringLiteral("SELECT TELEFONE FROM EMPRESA WHERE CODIGO = 1")).toString());

    // One transaction for every patient: a failure before commit() leaves the whole run
    // uncommitted.
    Transaction transaction(m_connection);
    // The telephone columns, in the order the UPDATE below sets them.
    const QStringList phones {QStringLiteral("TELEFONE"), QStringLiteral("TELEFONE2"), QStringLiteral("TELEFONE3"),
                              QStringLiteral("TELEFONE4"), QStringLiteral("FONERES")};
    const RowSet rows = m_connection.select(QStringLiteral(
        "SELECT REGISTRO, NOME, TELEFONE, TELEFONE2, TELEFONE3, TELEFONE4, FONERES FROM CLIENTES ORDER BY REGISTRO"));
    outcome.patients = int(rows.size());
    int logId = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const int code = rows.value(i, QStringLiteral("REGISTRO")).toInt();
        // Reported for every patient before any check, with a 1-based index and the total.
        if (progress)
            progress(i + 1, outcome.patients, code, rows.value(i, QStringLiteral("NOME")).toString());
        QVariantList values;
        bool changed = false;
        for (const QString &column : phones) {
            const QVariant stored = rows.value(i, column);
            const QString before = stored.toString();
            const QString after = corrected(before, area);
            changed = changed || after != before;
            // A null column that stays empty is written back as null and not as empty text. This
            // matters only when another column of the row changed.
            values << (after.isEmpty() && stored.isNull() ? QVariant() : QVariant(after));
        }
        if (!changed)
            continue;
        // One log id, fetched at the first changed row and shared by all the rows after it. When
        // nothing changes, no log entry is made.
        if (logId == 0)
            logId = SystemLog(m_connection, m_userCode).GetLogId(QStringLiteral("Correção dos telefones dos clientes"));
        // The order matches the UPDATE: the five telephones, then CD_LOG, then REGISTRO.
        values << logId << code;
        m_connection.execute(QStringLiteral("UPDATE CLIENTES SET TELEFONE = ?, TELEFONE2 = ?, TELEFONE3 = ?, "
                                            "TELEFONE4 = ?, FONERES = ?, CD_LOG = ? WHERE REGISTRO = ?"),
                             values);
        ++outcome.changed;
    }
    transaction.commit();
    return outcome;
}

} // namespace corvalis
