/*
 * Keeps one INT_EXPORTACAO_SUS row per admission in the main database. That row holds both the
 * confirmed SUS state (FL_EXPORTADO, NR_VERSAO, DT_EXPORTACAO) and the change still owed
 * (TP_PENDENCIA, NR_VERSAO_PENDENTE, DT_PENDENCIA, DS_FALHA). request numbers each owed change
 * from a generator and overwrites any earlier one, and follow decides which change an admission
 * needs now and records it through request. confirm moves the confirmed state forward once the SUS
 * side reports a version, and clears the owed change that version covers. recordFailure annotates
 * the owed change, and pending lists the admissions still owing.
 */
#include "SusExportLedger.h"

#include "db/Connection.h"
#include "db/LockRetry.h"
#include "services/RegisterQueries.h"

namespace corvalis {

namespace {

// Stored letter for TP_PENDENCIA: "X" for a removal, "E" for anything else; state maps the same
// two letters back.
QString letter(SusExportLedger::Pendencia pendencia)
{
    return pendencia == SusExportLedger::Pendencia::Remover ? QStringLiteral("X") : QStringLiteral("E");
}

} // namespace

SusExportLedger::SusExportLedger(Connection &principal)
    : m_principal(principal)
{ }

int SusExportLedger::request(int cdInternamento, Pendencia pendencia, int cdLog)
{
    // Nothing to owe: the table is not touched and the answer is 0.
    if (pendencia == Pendencia::Nenhuma)
        return 0;
    return retryOnLockConflict(m_principal, [&] {
        Transaction transaction(m_principal);
        // Each request takes a fresh number from the sequence. confirm later clears the owed
        // change only when its number is no greater than the confirmed one, so a request made
        // while an older version was being applied stays owed.
        const int versao
            = m_principal
                  .scalar(QStringLiteral("SELECT NEXT VALUE FOR GEN_INT_EXPORTACAO_SUS_VERSAO FROM RDB$DATABASE"))
                  .toInt();
        // MATCHING on CD_INTERNAMENTO keeps one row per admission: a new owed change replaces the
        // old one, resets DS_FALHA and the pending time, and leaves the confirmed columns as they
        // were. A cdLog of 0 or less is stored as NULL.
        m_principal.execute(QStringLiteral("UPDATE OR INSERT INTO INT_EXPORTACAO_SUS (CD_INTERNAMENTO, TP_PENDENCIA, "
                                           "NR_VERSAO_PENDENTE, DT_PENDENCIA, DS_FALHA, CD_LOG) "
                                           "VALUES (?, ?, ?, CURRENT_TIMESTAMP, NULL, ?) MATCHING (CD_INTERNAMENTO)"),
                            {cdInternamento, letter(pendencia), versao, cdLog > 0 ? QVariant(cdLog) : QVariant()});
        transaction.commit();
        return versao;
    });
}

SusExportLedger::Pendencia SusExportLedger::follow(int cdInternamento, int cdLog)
{
    // An admission that does not exist owes nothing and records nothing.
    const RowSet adm = m_principal.select(QStringLiteral("SELECT TP_INTERNAMENTO, DT_ALTA, CD_CONVENIO FROM "
                                                         "INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?"),
                                          {cdInternamento});
    if (adm.isEmpty())
        return Pendencia::Nenhuma;
    const TConvenioInfo convenio
        = RegisterQueries(m_principal).GetConvenioInfo(adm.value(0, QStringLiteral("CD_CONVENIO")).toInt());
    // An account is due for an "I" admission with a discharge date whose insurer is found and is
    // not private. In that case the export is requested again even when it is already exported, so
    // the account is rewritten from the current data.
    const bool conta = adm.value(0, QStringLiteral("TP_INTERNAMENTO")).toString() == u"I"
        && !adm.value(0, QStringLiteral("DT_ALTA")).isNull() && convenio.encontrado && !convenio.convenioParticular;
    if (conta) {
        request(cdInternamento, Pendencia::Exportar, cdLog);
        return Pendencia::Exportar;
    }
    // Otherwise a removal is owed only when the SUS side holds an account or an export is still
    // owed. An admission never exported and owing nothing gets Nenhuma, and so does one that
    // already owes a removal, whose owed change is left as it is.
    const Estado e = state(cdInternamento);
    if (e.exportado || e.pendencia == Pendencia::Exportar) {
        request(cdInternamento, Pendencia::Remover, cdLog);
        return Pendencia::Remover;
    }
    return Pendencia::Nenhuma;
}

SusExportLedger::Estado SusExportLedger::state(int cdInternamento)
{
    // No row answers the defaults: not exported, version 0, nothing owed, no failure.
    Estado e;
    const RowSet rows
        = m_principal.select(QStringLiteral("SELECT FL_EXPORTADO, NR_VERSAO, DT_EXPORTACAO, TP_PENDENCIA, "
                                            "NR_VERSAO_PENDENTE, DS_FALHA FROM INT_EXPORTACAO_SUS "
                                            "WHERE CD_INTERNAMENTO = ?"),
                             {cdInternamento});
    if (rows.isEmpty())
        return e;
    e.exportado = rows.value(0, QStringLiteral("FL_EXPORTADO")).toString() == u"T";
    e.versao = rows.value(0, QStringLiteral("NR_VERSAO")).toInt();
    e.dtExportacao = rows.value(0, QStringLiteral("DT_EXPORTACAO")).toDateTime();
    const QString pendencia = rows.value(0, QStringLiteral("TP_PENDENCIA")).toString();
    // Any other letter, including the NULL that confirm leaves, reads as Nenhuma; a NULL pending
    // version reads as 0.
    e.pendencia = pendencia == u"E" ? Pendencia::Exportar : pendencia == u"X" ? Pendencia::Remover : Pendencia::Nenhuma;
    e.versaoPendente = rows.value(0, QStringLiteral("NR_VERSAO_PENDENTE")).toInt();
    e.falha = rows.value(0, QStringLiteral("DS_FALHA")).toString();
    return e;
}

void SusExportLedger::confirm(int cdInternamento, int versaoSus, bool ativa)
{
    retryOnLockConflict(m_principal, [&] {
        Transaction transaction(m_principal);
        // Lock the row (or learn there is none) before deciding.
        const int existe = m_principal.execute(QStringLiteral("UPDATE INT_EXPORTACAO_SUS SET CD_INTERNAMENTO = "
                                                              "CD_INTERNAMENTO WHERE CD_INTERNAMENTO = ?"),
                                               {cdInternamento});
        if (existe == 0) {
            // With no row, a row is created only for a positive version; a version of 0 leaves
            // none, which state reads the same as never exported.
            if (versaoSus > 0)
                m_principal.execute(QStringLiteral("INSERT INTO INT_EXPORTACAO_SUS (CD_INTERNAMENTO, FL_EXPORTADO, "
                                                   "NR_VERSAO, DT_EXPORTACAO) VALUES (?, ?, ?, CURRENT_TIMESTAMP)"),
                                    {cdInternamento, ativa ? QStringLiteral("T") : QStringLiteral("F"), versaoSus});
            transaction.commit();
            return 0;
        }
        // Versions only move forward: a late confirmation of an older
        // version changes nothing.
        m_principal.execute(QStringLiteral("UPDATE INT_EXPORTACAO_SUS SET FL_EXPORTADO = ?, NR_VERSAO = ?, "
                                           "DT_EXPORTACAO = CURRENT_TIMESTAMP WHERE CD_INTERNAMENTO = ? "
                                           "AND COALESCE(NR_VERSAO, 0) < ?"),
                            {ativa ? QStringLiteral("T") : QStringLiteral("F"), versaoSus, cdInternamento, versaoSus});
        // The owed change is cleared only when the confirmed version covers it. For example, with
        // version 12 owed and 11 confirmed, the confirmed state moves to 11 while 12 stays owed. A
        // NULL pending version fails the comparison and nothing changes.
        m_principal.execute(QStringLiteral("UPDATE INT_EXPORTACAO_SUS SET TP_PENDENCIA = NULL, "
                                           "NR_VERSAO_PENDENTE = NULL, DT_PENDENCIA = NULL, DS_FALHA = NULL "
                                           "WHERE CD_INTERNAMENTO = ? AND NR_VERSAO_PENDENTE <= ?"),
                            {cdInternamento, versaoSus});
        transaction.commit();
        return 0;
    });
}

void SusExportLedger::recordFailure(int cdInternamento, int versaoPendente, const QString &falha)
{
    retryOnLockConflict(m_principal, [&] {
        // The failure lands only on the owed change of that exact version, so the reason of an
        // older attempt never sticks to a newer request that replaced it. The text is cut to 1000
        // characters.
        m_principal.execute(QStringLiteral("UPDATE INT_EXPORTACAO_SUS SET DS_FALHA = ? WHERE CD_INTERNAMENTO = ? "
                                           "AND NR_VERSAO_PENDENTE = ?"),
                            {falha.left(1000), cdInternamento, versaoPendente});
        return 0;
    });
}

QList<int> SusExportLedger::pending()
{
    QList<int> codigos;
    // DT_PENDENCIA is reset by every request, so an admission requested again moves to the end of
    // the list.
    const RowSet rows = m_principal.select(QStringLiteral("SELECT CD_INTERNAMENTO FROM INT_EXPORTACAO_SUS "
                                                          "WHERE TP_PENDENCIA IS NOT NULL ORDER BY DT_PENDENCIA"));
    for (const QVariantList &r : rows.rows())
        codigos << r.at(0).toInt();
    return codigos;
}

} // namespace corvalis
