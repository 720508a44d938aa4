#include "DischargeLookups.h"

#include "db/Connection.h"
#include "services/BillingServices.h"

namespace corvalis {

namespace {

const QString SexoInvalido = QStringLiteral("Sexo inválido!");

} // namespace

DischargeLookups::DischargeLookups(Connection &connection)
    : m_c(connection)
{ }

QString DischargeLookups::letraSexo(const QString &sexo)
{
    return sexo.trimmed().left(1).toUpper();
}

QString DischargeLookups::sexoOposto(const QString &letra)
{
    return letra == u"F" ? QStringLiteral("M") : QStringLiteral("F");
}

QString DischargeLookups::competencia()
{
    const QString vigente = BillingServices(m_c).GloGetCompetenciaSIGTAP();
    return vigente.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyyMM")) : vigente;
}

DischargeLookups::Resposta DischargeLookups::cid(Recusa::Campo campo, const QString &codigo,
                                                 const QString &sexoPaciente, const QString &excluido)
{
    Resposta r;
    const RowSet rows
        = m_c.select(QStringLiteral("SELECT FIRST 1 NO_CID, TP_SEXO FROM SUN_TB_CID WHERE CO_CID = ? "
                                    "AND CO_CID IS DISTINCT FROM ? ORDER BY FL_STATUS DESC"),
                     {codigo.trimmed().toUpper(),
                      excluido.trimmed().isEmpty() ? QVariant() : QVariant(excluido.trimmed().toUpper())});
    if (rows.isEmpty()) {
        r.recusa = Recusa::aviso(QStringLiteral("CID não localizado, verifique!"), campo);
        return r;
    }
    r.nome = rows.value(0, 0).toString();
    const QString sexo = rows.value(0, 1).toString().trimmed().toUpper();
    if (!sexo.isEmpty() && sexo != letraSexo(sexoPaciente) && sexo != u"I") {
        r.recusa = Recusa::informacao(
            QStringLiteral(
                "O sexo informado do paciente não coincide com o sexo previsto no CID, por favor verifique!"),
            Recusa::Campo::Cid1, SexoInvalido);
    }
    return r;
}

DischargeLookups::Resposta DischargeLookups::procedimento(const QString &codigo, const QString &cid1,
                                                          const QString &competencia, int idade,
                                                          const QString &sexoPaciente)
{
    Resposta r;
    // Without a primary diagnosis (FL_ALTA_CID1 "F") there is nothing to
    // relate the procedure to: it must exist in the competence and fit the
    // patient.
    const RowSet rows = cid1.trimmed().isEmpty()
        ? m_c.select(QStringLiteral("SELECT FIRST 1 NO_PROCEDIMENTO, TP_SEXO, VL_IDADE_MINIMA, VL_IDADE_MAXIMA "
                                    "FROM SUN_TB_PROCEDIMENTO WHERE CO_PROCEDIMENTO = ? AND DT_COMPETENCIA = ?"),
                     {codigo.trimmed(), competencia})
        : m_c.select(QStringLiteral("SELECT FIRST 1 NM_PROCEDIMENTO, TP_SEXO, IDADE_MINIMA, IDADE_MAXIMA "
                                    "FROM VW_GLO_SRC_PROC_CID_SUS WHERE CD_PROCEDIMENTO = ? "
                                    "AND CD_CID = ? AND DT_COMPETENCIA = ?"),
                     {codigo.trimmed(), cid1.trimmed().toUpper(), competencia});
    if (rows.isEmpty()) {
        r.recusa
            = Recusa::aviso(QStringLiteral("Procedimento não localizado, verifique!"), Recusa::Campo::Procedimento);
        return r;
    }
    r.nome = rows.value(0, 0).toString();
    // The table keeps ages in months; whole years at both ends count.
    const int minima = int(rows.value(0, 2).toDouble()) / 12;
    const int maxima = int(rows.value(0, 3).toDouble()) / 12;
    if (idade < minima || idade > maxima) {
        r.recusa
            = Recusa::informacao(QStringLiteral("A idade informada do paciente não coincide com a idade prevista no "
                                                "PROCEDIMENTO, por favor verifique!"),
                                 Recusa::Campo::Procedimento, QStringLiteral("Idade inválida!"));
        return r;
    }
    const QString sexo = rows.value(0, 1).toString().trimmed().toUpper();
    if (!sexo.isEmpty() && sexo != letraSexo(sexoPaciente) && !sexo.startsWith(u'I') && !sexo.startsWith(u'N')) {
        r.recusa = Recusa::informacao(QStringLiteral("O sexo informado do paciente não coincide com o sexo previsto no "
                                                     "PROCEDIMENTO, por favor verifique!"),
                                      Recusa::Campo::Procedimento, SexoInvalido);
    }
    return r;
}

} // namespace corvalis
