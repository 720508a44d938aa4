/*
 * Answers the admission screens' lookups with parameterised queries on the SUN_ tables and the
 * VW_GLO_SRC_PROC_CID_SUS view, through the one Connection it holds, and judges sex and age fit
 * with static helpers that touch no database. procedure() first looks for the CID relation in the
 * asked competence. Failing that, found stays false when the procedure still exists in that
 * competence, and is set without active when an older competence related it to the CID. With an
 * empty CID it hands over to procedureWithoutCid.
 */
#include "UnifiedTableCodes.h"

#include "db/Connection.h"
#include "services/BillingServices.h"

namespace corvalis {

UnifiedTableCodes::UnifiedTableCodes(Connection &connection)
    : m_c(connection)
{ }

QString UnifiedTableCodes::competenceInForce()
{
    // A BillingServices is built on the same connection at each call.
    return BillingServices(m_c).GloGetCompetenciaSIGTAP();
}

UnifiedTableCodes::Cid UnifiedTableCodes::cid(const QString &code, const QString &excluded)
{
    Cid c;
    // An empty exclusion is bound as NULL, and IS DISTINCT FROM NULL holds for every non-null
    // code, so then nothing is excluded; with code "a01 " and excluded "A01" the row is excluded
    // and found stays false.
    const QString other = excluded.trimmed().toUpper();
    // FL_STATUS DESC puts a "T" row before "F" rows, so the in-force row wins when the code stands
    // in several competences.
    const RowSet rows = m_c.select(QStringLiteral("SELECT FIRST 1 NO_CID, TP_SEXO, FL_STATUS FROM SUN_TB_CID "
                                                  "WHERE CO_CID = ? AND CO_CID IS DISTINCT FROM ? "
                                                  "ORDER BY FL_STATUS DESC"),
                                   {code.trimmed().toUpper(), other.isEmpty() ? QVariant() : QVariant(other)});
    if (rows.isEmpty())
        return c;
    c.found = true;
    c.name = rows.value(0, QStringLiteral("NO_CID")).toString();
    c.sex = rows.value(0, QStringLiteral("TP_SEXO")).toString().trimmed().toUpper();
    // Anything but exactly "T" counts as inactive.
    c.active = rows.value(0, QStringLiteral("FL_STATUS")).toString() == u"T";
    return c;
}

UnifiedTableCodes::Procedure UnifiedTableCodes::procedure(const QString &code, const QString &cid,
                                                          const QString &competence)
{
    Procedure p;
    const QString procedure = code.trimmed();
    const QString diagnosis = cid.trimmed().toUpper();
    if (diagnosis.isEmpty())
        return procedureWithoutCid(procedure, competence);
    // Without ORDER BY, any one matching row of the view serves.
    const RowSet rows = m_c.select(QStringLiteral("SELECT FIRST 1 NM_PROCEDIMENTO, TP_SEXO, IDADE_MINIMA, IDADE_MAXIMA "
                                                  "FROM VW_GLO_SRC_PROC_CID_SUS WHERE CD_PROCEDIMENTO = ? "
                                                  "AND CD_CID = ? AND DT_COMPETENCIA = ?"),
                                   {procedure, diagnosis, competence});
    if (!rows.isEmpty()) {
        p.found = p.active = true;
        p.name = rows.value(0, QStringLiteral("NM_PROCEDIMENTO")).toString();
        p.sex = rows.value(0, QStringLiteral("TP_SEXO")).toString().trimmed().toUpper();
        p.minimumAgeMonths = rows.value(0, QStringLiteral("IDADE_MINIMA")).toDouble();
        p.maximumAgeMonths = rows.value(0, QStringLiteral("IDADE_MAXIMA")).toDouble();
        return p;
    }
    // Deactivated: gone from the competence, related to the CID before.
    const bool inCompetence
        = m_c.scalar(QStringLiteral("SELECT FIRST 1 1 FROM SUN_TB_PROCEDIMENTO WHERE CO_PROCEDIMENTO = ? "
                                    "AND DT_COMPETENCIA = ?"),
                     {procedure, competence})
              .isValid();
    // The procedure is still in the competence, only not under this CID, so the result stays not
    // found.
    if (inCompetence)
        return p;
    // The newest earlier competence relating the two; its ages are not read and stay 0.
    const RowSet older
        = m_c.select(QStringLiteral("SELECT FIRST 1 NM_PROCEDIMENTO, TP_SEXO FROM VW_GLO_SRC_PROC_CID_SUS "
                                    "WHERE CD_PROCEDIMENTO = ? AND CD_CID = ? AND DT_COMPETENCIA < ? "
                                    "ORDER BY DT_COMPETENCIA DESC"),
                     {procedure, diagnosis, competence});
    if (older.isEmpty())
        return p;
    p.found = true;
    p.name = older.value(0, QStringLiteral("NM_PROCEDIMENTO")).toString();
    p.sex = older.value(0, QStringLiteral("TP_SEXO")).toString().trimmed().toUpper();
    return p;
}

UnifiedTableCodes::Procedure UnifiedTableCodes::procedureWithoutCid(const QString &code, const QString &competence)
{
    // Without a primary diagnosis (FL_ALTA_CID1 "F") there is nothing to
    // relate the procedure to: it must exist in the competence and fit the
    // patient; found only in an older competence, it was deactivated.
    Procedure p;
    // The code comes already trimmed from procedure(); the competence is a "yyyymm" string, so <=
    // and DESC order it by date.
    const RowSet rows
        = m_c.select(QStringLiteral("SELECT FIRST 1 NO_PROCEDIMENTO, TP_SEXO, VL_IDADE_MINIMA, VL_IDADE_MAXIMA, "
                                    "DT_COMPETENCIA FROM SUN_TB_PROCEDIMENTO WHERE CO_PROCEDIMENTO = ? "
                                    "AND DT_COMPETENCIA <= ? ORDER BY DT_COMPETENCIA DESC"),
                     {code, competence});
    if (rows.isEmpty())
        return p;
    p.found = true;
    // Active only when the newest row is the asked competence itself: asked "202405" with newest
    // row "202403" gives found but inactive.
    p.active = rows.value(0, QStringLiteral("DT_COMPETENCIA")).toString().trimmed() == competence.trimmed();
    p.name = rows.value(0, QStringLiteral("NO_PROCEDIMENTO")).toString();
    p.sex = rows.value(0, QStringLiteral("TP_SEXO")).toString().trimmed().toUpper();
    p.minimumAgeMonths = rows.value(0, QStringLiteral("VL_IDADE_MINIMA")).toDouble();
    p.maximumAgeMonths = rows.value(0, QStringLiteral("VL_IDADE_MAXIMA")).toDouble();
    return p;
}

QString UnifiedTableCodes::cidName(const QString &code)
{
    // The code is trimmed but, unlike in cid(), not upper-cased; the in-force row comes first.
    return m_c
        .scalar(QStringLiteral("SELECT FIRST 1 NO_CID FROM SUN_TB_CID WHERE CO_CID = ? ORDER BY FL_STATUS DESC"),
                {code.trimmed()})
        .toString();
}

QString UnifiedTableCodes::procedureName(const QString &code)
{
    // The in-force row comes first, then among rows of equal status the newest competence.
    return m_c
        .scalar(QStringLiteral("SELECT FIRST 1 NO_PROCEDIMENTO FROM SUN_TB_PROCEDIMENTO WHERE CO_PROCEDIMENTO = ? "
                               "ORDER BY FL_STATUS DESC, DT_COMPETENCIA DESC"),
                {code.trimmed()})
        .toString();
}

bool UnifiedTableCodes::cidFitsSex(const QString &cidSex, const QString &patientLetter)
{
    const QString sex = cidSex.trimmed().toUpper();
    // patientLetter is compared as given, so it must already be upper-case; "i " becomes "I" and
    // fits any patient.
    return sex.isEmpty() || sex == patientLetter || sex == u"I";
}

bool UnifiedTableCodes::procedureFitsSex(const QString &procedureSex, const QString &patientLetter)
{
    const QString sex = procedureSex.trimmed().toUpper();
    // Unlike for a CID, any value beginning with "I" or "N" fits either sex.
    return sex.isEmpty() || sex == patientLetter || sex.startsWith(u'I') || sex.startsWith(u'N');
}

bool UnifiedTableCodes::fitsAge(int ageYears, double minimumMonths, double maximumMonths)
{
    // Each limit is truncated to months, then to whole years: a minimum of 18 months gives 1 and a
    // maximum of 130 gives 10, so ages 1 through 10 fit; 11 months gives 0, so a newborn fits.
    return ageYears >= int(minimumMonths) / 12 && ageYears <= int(maximumMonths) / 12;
}

} // namespace corvalis
