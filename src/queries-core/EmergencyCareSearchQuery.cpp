/*
 * Reads emergency-care attendances for a search list. findPatient checks a patient code against
 * CLIENTES and reports a refusal when the patient is missing or inactive. filtroInicial gives the
 * default date window. search runs one query filtered either by that window or by a single
 * patient, and optionally only attendances without an exit moment. Each row comes back trimmed and
 * cut to the list's lengths, with the raw moment kept beside its formatted text.
 */
#include "EmergencyCareSearchQuery.h"

#include "db/Connection.h"
#include "services/DateTimeText.h"

namespace corvalis {

EmergencyCareSearchQuery::EmergencyCareSearchQuery(Connection &connection)
    : m_c(connection)
{ }

EmergencyCareSearchQuery::Filtro EmergencyCareSearchQuery::filtroInicial(const QDate &hoje)
{
    Filtro f;
    // A day D gives D-7 to D. search widens fim to 23:59:59, so the window covers eight whole
    // calendar days.
    f.inicio = hoje.addDays(-7);
    f.fim = hoje;
    return f;
}

std::optional<Recusa> EmergencyCareSearchQuery::findPatient(int registro, QString *nome)
{
    const RowSet rows
        = m_c.select(QStringLiteral("SELECT NOME, FL_ATIVO FROM CLIENTES WHERE REGISTRO = ?"), {registro});
    // An unknown code is refused as an information message tied to the Cliente field.
    if (rows.isEmpty())
        return Recusa::information(QStringLiteral("Cliente não localizado, verifique!"), Recusa::Campo::Cliente);
    // Only a trimmed "T" counts as active; blank, null or any other flag value is refused as
    // deactivated.
    if (rows.value(0, QStringLiteral("FL_ATIVO")).toString().trimmed() != u"T")
        return Recusa::information(QStringLiteral("Este cliente encontra-se desativado, verifique!"),
                                   Recusa::Campo::Cliente);
    // The name is written only on success and only when asked for; on a refusal *nome is left
    // untouched.
    if (nome)
        *nome = rows.value(0, QStringLiteral("NOME")).toString();
    return std::nullopt;
}

QList<EmergencyCareSearchQuery::Linha> EmergencyCareSearchQuery::search(const Filtro &f)
{
    // The card is the patient's number with an active public-health insurer.
    QString sql = QStringLiteral(
        "SELECT A.COD_ID, A.DATA AS DT_ATENDIMENTO, "
        "COALESCE((SELECT FIRST 1 CC.MATRICULA FROM INT_CONVENIOS_CLIENTE CC WHERE CC.CD_CLIENTE = A.COD_PACIENTE "
        "AND CC.CD_CONVENIO IN (SELECT V.COD FROM CONVENIOS V WHERE V.ATIVO = 'T' AND V.TP_CONVENIO = '1') "
        "ORDER BY CC.CD_CONVENIO), '') AS NUM_CARTEIRA, C.NOME AS NM_CLIENTE "
        "FROM ALMAVERDE_ENTIQUETAS A JOIN CLIENTES C ON A.COD_PACIENTE = C.REGISTRO WHERE 1 = 1");
    QVariantList valores;
    // Zero (the default) or a negative code means no patient, so the date range applies. A real
    // patient code ignores inicio and fim entirely.
    if (f.paciente < 1) {
        sql += QStringLiteral(" AND (A.DATA BETWEEN ? AND ?)");
        // BETWEEN is inclusive, so the range runs from midnight of inicio to the last second of
        // fim.
        valores << QDateTime(f.inicio, QTime(0, 0)) << QDateTime(f.fim, QTime(23, 59, 59));
    } else {
        sql += QStringLiteral(" AND A.COD_PACIENTE = ?");
        valores << f.paciente;
    }
    // Applies on top of either branch.
    if (f.somenteNaoFinalizados)
        sql += QStringLiteral(" AND A.DT_SAIDA IS NULL");
    // Rows with the same moment have no second sort key.
    sql += QStringLiteral(" ORDER BY A.DATA DESC");

    QList<Linha> linhas;
    const RowSet rows = m_c.select(sql, valores);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Read once and used both for the displayed text and for the momento field.
        const QDateTime moment = rows.value(i, QStringLiteral("DT_ATENDIMENTO")).toDateTime();
        // The card number is trimmed, then cut to 30 characters; an attendance without an active
        // card gets '' from COALESCE. The name is cut to 90 characters but not trimmed.
        linhas << Linha {rows.value(i, QStringLiteral("COD_ID")).toInt(), DateTimeText::formatDateTime(moment),
                         rows.value(i, QStringLiteral("NUM_CARTEIRA")).toString().trimmed().left(30),
                         rows.value(i, QStringLiteral("NM_CLIENTE")).toString().left(90), moment};
    }
    return linhas;
}

LookupDefinition EmergencyCareSearchQuery::patientLookup()
{
    LookupDefinition d;
    d.sql = QStringLiteral("SELECT NOME FROM CLIENTES WHERE REGISTRO = :REGISTRO");
    d.notFoundMessage = QStringLiteral("Cliente não localizado, verifique!");
    d.notFoundKind = LookupDefinition::MessageKind::Information;
    d.inactiveMessage = QStringLiteral("Este cliente encontra-se desativado, verifique!");
    d.inactiveKind = LookupDefinition::MessageKind::Information;
    return d;
}

} // namespace corvalis
