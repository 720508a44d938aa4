/*
 * Writes medical-record numbers to the patient register (CLIENTES), its admissions (INTERNA) and
 * the SUS database, draws new numbers from a sequence, and updates a patient's telephone.
 * GeraProntuario reads the current number, draws candidates from MedicalRecordNumbers until one is
 * free, and writes it through UpdateProntuarioCliente, which updates both tables in one
 * transaction. UpdateProntuarioClienteInternaSUS formats the number first and then sends the same
 * text to the main connection and to the SUS database. SetProntuarioValue moves the
 * GEN_EMPRESA_PRONTUARIO generator, but only to a positive whole number that no patient holds.
 */
#include "MedicalRecordOperations.h"

#include "db/DatabaseError.h"
#include "db/TFrmConecta.h"
#include "services/KeyGenerator.h"
#include "services/MedicalRecordNumbers.h"
#include "services/RegisterQueries.h"

namespace corvalis {

namespace {

// A failure counts as a duplicate number when its detail names UK_CLIENTES_PRONTUARIO or contains
// "unique" in any case; GeraProntuario retries only on these.
bool isUniqueViolation(const DatabaseError &error)
{
    return error.detail().contains(u"UK_CLIENTES_PRONTUARIO")
        || error.detail().contains(u"unique", Qt::CaseInsensitive);
}

} // namespace

MedicalRecordOperations::MedicalRecordOperations(TFrmConecta &conecta)
    : m_conecta(conecta)
{ }

QString MedicalRecordOperations::GeraProntuario(int CD_CLIENTE)
{
    Connection &c = m_conecta.SQLCnPrincipal();
    const QString atual
        = c.scalar(QStringLiteral("SELECT PRONTUARIO FROM CLIENTES WHERE REGISTRO = ?"), {CD_CLIENTE}).toString();
    // A patient who already has a number keeps it; the empty answer tells the caller that nothing
    // was written.
    if (MedicalRecordNumbers::hasNumber(atual))
        return {};
    MedicalRecordNumbers numbers(c);
    // The sequence never gives one number twice; a number typed by hand on
    // some patient is skipped, and the unique index settles any race.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString numero = numbers.GeraProxProntuario();
        // When the sequence yields no usable number, the method stops with an empty answer instead
        // of drawing again.
        if (!MedicalRecordNumbers::hasNumber(numero))
            return {};
        // A non-zero answer means another patient holds this number, so it is skipped and the next
        // one is drawn.
        if (numbers.ExisteProntuario(numero, CD_CLIENTE) != 0)
            continue;
        try {
            UpdateProntuarioCliente(numero, CD_CLIENTE);
            return numero;
        } catch (const DatabaseError &error) {
            // Any other database failure goes to the caller. Only a duplicate, such as another
            // workstation writing the same number between the check and the update, leads to
            // another attempt.
            if (!isUniqueViolation(error))
                throw;
        }
    }
    // If 1000 candidates are all taken or lost to races, the method fails instead of looping for
    // ever.
    throw DatabaseError(QStringLiteral("Não foi possível gerar um número de prontuário livre."));
}

void MedicalRecordOperations::UpdateProntuarioCliente(const QString &CD_PRONTUARIO, int CD_CLIENTE)
{
    Connection &c = m_conecta.SQLCnPrincipal();
    // The commit is reached only after both updates succeed; an exception from either one skips
    // it.
    Transaction transaction(c);
    c.execute(QStringLiteral("UPDATE CLIENTES SET PRONTUARIO = ? WHERE REGISTRO = ?"), {CD_PRONTUARIO, CD_CLIENTE});
    c.execute(QStringLiteral("UPDATE INTERNA SET PRONTUARIO = ? WHERE CLIENTE = ?"), {CD_PRONTUARIO, CD_CLIENTE});
    transaction.commit();
}

void MedicalRecordOperations::UpdateProntuarioSUS(const QString &CD_PRONTUARIO, int CD_CLIENTE)
{
    const TDetalhesCliente paciente = RegisterQueries(m_conecta.SQLCnPrincipal()).GetDetalhesCliente(CD_CLIENTE);
    // For an unknown patient, the SUS database is left untouched.
    if (!paciente.encontrado)
        return;
    // Every SUS row whose name, birth date (as yyyyMMdd) and mother's name all match gets the
    // number. The register's name and mother's name are cut to 60 and 50 characters so they can
    // match the SUS columns.
    m_conecta.executeStatement(TFrmConecta::Banco::Sus,
                               QStringLiteral("UPDATE PACIENTES SET REGISTRO = ? WHERE NOME = ? AND NASCIMENTO = ? "
                                              "AND NOME_MAE = ?"),
                               {CD_PRONTUARIO, paciente.NOME.left(60),
                                paciente.NASCIMENTO.toString(QStringLiteral("yyyyMMdd")), paciente.MAE.left(50)});
}

void MedicalRecordOperations::UpdateProntuarioClienteInternaSUS(const QString &CD_PRONTUARIO, int CD_CLIENTE)
{
    // Both databases receive the formatted number, not the text as passed.
    const QString numero = MedicalRecordNumbers::FormataNR_PRONTUARIO(CD_PRONTUARIO);
    UpdateProntuarioCliente(numero, CD_CLIENTE);
    UpdateProntuarioSUS(numero, CD_CLIENTE);
}

void MedicalRecordOperations::SetProntuarioValue(const QString &PRONTUARIO)
{
    bool ok = false;
    const qint64 numero = PRONTUARIO.trimmed().toLongLong(&ok);
    // Text that is not a whole number, or is zero or negative, leaves the sequence alone: " 1200 "
    // becomes 1200 after trimming, while "12A" is ignored.
    if (!ok || numero <= 0)
        return;
    Connection &c = m_conecta.SQLCnPrincipal();
    // If some patient already holds the number, the sequence stays where it is.
    if (MedicalRecordNumbers(c).ExisteProntuario(PRONTUARIO, 0) != 0)
        return;
    KeyGenerator(c).setValue(QStringLiteral("GEN_EMPRESA_PRONTUARIO"), numero);
}

void MedicalRecordOperations::UpdateTelefoneCliente(int CD_CLIENTE, const QString &NR_TELEFONE)
{
    // The telephone is written directly, with no check on its content and no transaction of its
    // own.
    m_conecta.SQLCnPrincipal().execute(QStringLiteral("UPDATE CLIENTES SET TELEFONE = ? WHERE REGISTRO = ?"),
                                       {NR_TELEFONE, CD_CLIENTE});
}

} // namespace corvalis
