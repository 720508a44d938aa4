/*
 * Looks up diagnosis (CID) and procedure codes for the discharge screens and turns what the code
 * tables report into a refusal plus the code's name. Each lookup checks, in order, that the code
 * exists, that it is active, and that it fits the patient's sex (and, for procedures, age). The
 * name is filled as soon as the code is found, so the screen can show it even alongside a refusal.
 * Only the first failed test is reported.
 */
#include "DischargeLookups.h"

#include "UnifiedTableCodes.h"
#include "db/Connection.h"

namespace corvalis {

namespace {

const QString SexoInvalido = QStringLiteral("Sexo inválido!");

} // namespace

DischargeLookups::DischargeLookups(Connection &connection)
    : m_c(connection)
{ }

// Leading spaces are dropped and case ignored. Example: "  feminino" gives "F", and an empty or
// blank text gives "".
QString DischargeLookups::sexLetter(const QString &sexo)
{
    return sexo.trimmed().left(1).toUpper();
}

// Anything other than exactly "F" counts as male. Example: "M" gives "F", but so does "" or "X".
QString DischargeLookups::oppositeSex(const QString &letra)
{
    return letra == u"F" ? QStringLiteral("M") : QStringLiteral("F");
}

// Before any table import the competence in force is empty, so the current month is formatted as
// six digits, year then month.
QString DischargeLookups::competence()
{
    const QString vigente = UnifiedTableCodes(m_c).competenceInForce();
    return vigente.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyyMM")) : vigente;
}

DischargeLookups::Resposta DischargeLookups::cid(Recusa::Campo campo, const QString &codigo,
                                                 const QString &sexoPaciente, const QString &excluido)
{
    Resposta r;
    // excluido is passed on to the table lookup, which decides how a repeated code is treated.
    const UnifiedTableCodes::Cid cid = UnifiedTableCodes(m_c).cid(codigo, excluido);
    if (!cid.found) {
        r.recusa = Recusa::warning(QStringLiteral("CID não localizado, verifique!"), campo);
        return r;
    }
    r.nome = cid.name;
    if (!cid.active) {
        r.recusa = Recusa::warning(QStringLiteral("Este CID encontra-se desativado!"), campo);
        return r;
    }
    if (!UnifiedTableCodes::cidFitsSex(cid.sex, sexLetter(sexoPaciente))) {
        r.recusa = Recusa::information(
            QStringLiteral(
                "O sexo informado do paciente não coincide com o sexo previsto no CID, por favor verifique!"),
            Recusa::Campo::Cid1, SexoInvalido);
    }
    return r;
}

DischargeLookups::Resposta DischargeLookups::procedure(const QString &codigo, const QString &cid1,
                                                       const QString &competencia, int idade,
                                                       const QString &sexoPaciente)
{
    Resposta r;
    const UnifiedTableCodes::Procedure p = UnifiedTableCodes(m_c).procedure(codigo, cid1, competencia);
    if (!p.found) {
        r.recusa
            = Recusa::warning(QStringLiteral("Procedimento não localizado, verifique!"), Recusa::Campo::Procedimento);
        return r;
    }
    r.nome = p.name;
    if (!p.active) {
        r.recusa = Recusa::warning(QStringLiteral("Este procedimento encontra-se desativado, verifique!"),
                                   Recusa::Campo::Procedimento);
        return r;
    }
    // Age runs before sex, so a procedure failing both is reported only for age.
    if (!UnifiedTableCodes::fitsAge(idade, p.minimumAgeMonths, p.maximumAgeMonths)) {
        r.recusa
            = Recusa::information(QStringLiteral("A idade informada do paciente não coincide com a idade prevista no "
                                                 "PROCEDIMENTO, por favor verifique!"),
                                  Recusa::Campo::Procedimento, QStringLiteral("Idade inválida!"));
        return r;
    }
    if (!UnifiedTableCodes::procedureFitsSex(p.sex, sexLetter(sexoPaciente))) {
        r.recusa
            = Recusa::information(QStringLiteral("O sexo informado do paciente não coincide com o sexo previsto no "
                                                 "PROCEDIMENTO, por favor verifique!"),
                                  Recusa::Campo::Procedimento, SexoInvalido);
    }
    return r;
}

} // namespace corvalis
