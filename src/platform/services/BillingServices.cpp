/*
 * Gives billing answers about attendances by scalar queries on one connection. Existence checks
 * ask for FIRST 1 1 and test whether a row came back. The bulletin is addressed by attendance kind
 * and code. boletim looks it up first and creates it only when missing. FatNovoBoletim turns a
 * unique-index violation back into a lookup, so two workstations creating at once end with one
 * bulletin.
 */
#include "BillingServices.h"

#include "db/Connection.h"
#include "db/DatabaseError.h"

namespace corvalis {

BillingServices::BillingServices(Connection &connection)
    : m_connection(connection)
{ }

bool BillingServices::gloPossoAlterarAtendimento(int codigo, const QString &tipo)
{
    // Kind "P" reads the emergency-care table and every other kind the admissions table. A missing
    // row reads as empty text, which is neither "G" nor "T", so the answer is true.
    const QString sql = tipo.trimmed() == u"P"
        ? QStringLiteral("SELECT IS_FATURADO FROM ALMAVERDE_ENTIQUETAS WHERE COD_ID = ?")
        : QStringLiteral("SELECT IS_FATURADO FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?");
    const QString estado = m_connection.scalar(sql, {codigo}).toString().trimmed();
    // Only "G" and "T" lock the attendance; "Z", "F" and empty still allow changes.
    return estado != u"G" && estado != u"T";
}

bool BillingServices::IntExisteConsumoInternamento(int cdInternamento)
{
    return m_connection
        .scalar(QStringLiteral("SELECT FIRST 1 1 FROM ESTMOVIMENTOS WHERE INTERNACAO = ?"), {cdInternamento})
        .isValid();
}

bool BillingServices::IntExisteTaxaInternamento(int cdInternamento)
{
    return m_connection
        .scalar(QStringLiteral("SELECT FIRST 1 1 FROM INT_INTERNAMENTO_TAXA WHERE CD_INTERNAMENTO = ?"),
                {cdInternamento})
        .isValid();
}

int BillingServices::FatGetCodBoletimFaturamento(int codigo, const QString &tipo)
{
    // The kind is trimmed here exactly as in FatNovoBoletim, so the lookup and the insert address
    // the same row; with no row, toInt gives 0.
    return m_connection
        .scalar(QStringLiteral("SELECT CD_FATURAMENTO FROM FAT_FATURAMENTO WHERE TP_ATENDIMENTO = ? "
                               "AND CD_ATENDIMENTO = ?"),
                {tipo.trimmed(), codigo})
        .toInt();
}

int BillingServices::FatNovoBoletim(int codigo, int cdConvenio, const QString &tipo, const QString &competencia,
                                    const QDateTime &data)
{
    try {
        // The code comes from the generator, and RETURNING hands it back in the same statement.
        return m_connection
            .scalar(QStringLiteral("INSERT INTO FAT_FATURAMENTO (CD_FATURAMENTO, CD_ATENDIMENTO, TP_ATENDIMENTO, "
                                   "CD_CONVENIO, COMPETENCIA, DT_ATENDIMENTO) VALUES (NEXT VALUE FOR "
                                   "GEN_FAT_FATURAMENTO_ID, ?, ?, ?, ?, ?) RETURNING CD_FATURAMENTO"),
                    {codigo, tipo.trimmed(), cdConvenio, competencia, data})
            .toInt();
    } catch (const DatabaseError &error) {
        // The unique index lets only one bulletin per attendance through.
        if (!error.detail().contains(u"UK_FAT_FATURAMENTO_ATENDIMENTO"))
            throw;
        // This answers the code of the bulletin the other workstation inserted.
        return FatGetCodBoletimFaturamento(codigo, tipo);
    }
}

int BillingServices::boletim(int codigo, int cdConvenio, const QString &tipo, const QDateTime &data)
{
    const int existente = FatGetCodBoletimFaturamento(codigo, tipo);
    if (existente > 0)
        return existente;
    // The competence is the moment's month in two digits followed by its four-digit year. Creating
    // after a failed lookup can still race with another workstation; FatNovoBoletim resolves that
    // case.
    return FatNovoBoletim(codigo, cdConvenio, tipo, data.toString(QStringLiteral("MMyyyy")), data);
}

void BillingServices::GeraDadosCIHInternado(int cdInternamento)
{
    // MATCHING CD_INTERNACAO keeps one row per admission. Running it again sets EXPORTADO back to
    // "F", clears DT_EXPORTACAO and takes the procedure with the highest ID, or null when there is
    // none.
    m_connection.execute(
        QStringLiteral("UPDATE OR INSERT INTO INT_CIH_INTERNACAO (CD_INTERNACAO, EXPORTADO, DT_EXPORTACAO, PROC_REA) "
                       "VALUES (?, 'F', NULL, (SELECT FIRST 1 P.CD_PROCEDIMENTO FROM INT_PROCEDIMENTO_CIH P "
                       "WHERE P.CD_INTERNACAO = ? ORDER BY P.ID DESC)) MATCHING (CD_INTERNACAO)"),
        {cdInternamento, cdInternamento});
}

QString BillingServices::GloGetCompetenciaSIGTAP()
{
    // Only rows with FL_STATUS 'T' count; with none, the null maximum reads as empty text.
    return m_connection
        .scalar(QStringLiteral("SELECT MAX(DT_COMPETENCIA) FROM SUN_TB_PROCEDIMENTO WHERE FL_STATUS = 'T'"))
        .toString()
        .trimmed();
}

} // namespace corvalis
