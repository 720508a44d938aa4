/*
 * Changes one patient's medical-record number after a chain of checks. patient() reads the
 * register row, holder() finds another patient who already holds a number, and heldBy() words that
 * warning. confirm() checks the right, that the patient exists, that the number differs and that
 * nobody else holds it, then writes the main register and then the SUS billing database. All
 * comparisons use the FormataNR_PRONTUARIO form, so numbers that format alike count as equal.
 */
#include "MedicalRecordChange.h"

#include "MedicalRecordOperations.h"
#include "auth/AccessRights.h"
#include "db/DatabaseError.h"
#include "db/TFrmConecta.h"
#include "services/MedicalRecordNumbers.h"
#include "services/OperacaoRecusada.h"

namespace corvalis {

const QString MedicalRecordChange::SameNumber
    = QStringLiteral("Os números dos prontuários devem ser diferentes, verifique!");

MedicalRecordChange::MedicalRecordChange(TFrmConecta &conecta, int userCode)
    : m_conecta(conecta)
    , m_userCode(userCode)
{ }

LookupDefinition MedicalRecordChange::patientLookup()
{
    LookupDefinition d;
    d.sql = QStringLiteral("SELECT NOME, FL_ATIVO FROM CLIENTES WHERE REGISTRO = :REGISTRO");
    d.nameFields = {QStringLiteral("NOME")};
    d.activeField = QStringLiteral("FL_ATIVO");
    d.notFoundMessage = QStringLiteral("Cliente não localizado, deve ser informado o código do cliente, verifique!");
    d.inactiveMessage = QStringLiteral("Este cliente encontra-se desativado, verifique o cadastro de clientes!");
    d.notFoundKind = LookupDefinition::MessageKind::Warning;
    d.inactiveKind = LookupDefinition::MessageKind::Information;
    return d;
}

MedicalRecordChange::Patient MedicalRecordChange::patient(int code)
{
    Patient p;
    const RowSet rows = m_conecta.SQLCnPrincipal().select(
        QStringLiteral("SELECT REGISTRO, NOME, PRONTUARIO, NASCIMENTO, PAI, MAE, CGC, CPF_CLI, FL_ATIVO "
                       "FROM CLIENTES WHERE REGISTRO = ?"),
        {code});
    // An unknown code answers a Patient whose found is false and whose other fields keep their
    // defaults.
    if (rows.isEmpty())
        return p;
    p.found = true;
    p.code = rows.value(0, QStringLiteral("REGISTRO")).toInt();
    p.name = rows.value(0, QStringLiteral("NOME")).toString().trimmed();
    p.number = rows.value(0, QStringLiteral("PRONTUARIO")).toString().trimmed();
    p.birth = rows.value(0, QStringLiteral("NASCIMENTO")).toDate();
    p.father = rows.value(0, QStringLiteral("PAI")).toString().trimmed();
    p.mother = rows.value(0, QStringLiteral("MAE")).toString().trimmed();
    p.document = rows.value(0, QStringLiteral("CGC")).toString().trimmed();
    p.cpf = rows.value(0, QStringLiteral("CPF_CLI")).toString().trimmed();
    // Active only when FL_ATIVO trims to "T". Null or any other value counts as inactive.
    p.active = rows.value(0, QStringLiteral("FL_ATIVO")).toString().trimmed() == u"T";
    return p;
}

MedicalRecordChange::Patient MedicalRecordChange::holder(const QString &number, int except)
{
    // Text without a number, as hasNumber() judges it, can be held by nobody, so no query is made.
    if (!MedicalRecordNumbers::hasNumber(number))
        return {};
    const int code = MedicalRecordNumbers(m_conecta.SQLCnPrincipal()).ExisteProntuario(number, except);
    // A code greater than 0 names the holder, whose row is then read again through patient().
    return code > 0 ? patient(code) : Patient {};
}

QString MedicalRecordChange::heldBy(const Patient &holder)
{
    return QStringLiteral("Este prontuário já existe para o seguinte cliente:\r\n    Código: %1.\r\nProntuário: "
                          "%2.\r\n      Nome: %3.\r\nNascimento: %4.\r\n Documento: %5.")
        .arg(holder.code)
        .arg(holder.number, holder.name, holder.birth.toString(QStringLiteral("dd/MM/yyyy")), holder.document);
}

void MedicalRecordChange::confirm(int code, const QString &newNumber)
{
    // The right is checked before anything is read.
    AccessRights(m_conecta.SQLCnPrincipal(), m_userCode).require(AccessRights::Right::MedicalRecords);
    const Patient current = patient(code);
    if (!current.found)
        throw OperacaoRecusada(Recusa::warning(
            QStringLiteral("Cliente não localizado, deve ser informado o código do cliente, verifique!"),
            Recusa::Campo::Cliente));
    const QString formatted = MedicalRecordNumbers::FormataNR_PRONTUARIO(newNumber);
    // Both sides are formatted before comparing, so a new number that formats to the current one
    // is refused as the same.
    if (formatted == MedicalRecordNumbers::FormataNR_PRONTUARIO(current.number))
        throw OperacaoRecusada(Recusa::information(SameNumber, Recusa::Campo::Nenhum));
    // The patient itself is excluded, so its own current number never counts as held.
    const Patient other = holder(formatted, code);
    if (other.found)
        throw OperacaoRecusada(Recusa::warning(heldBy(other), Recusa::Campo::Nenhum));

    MedicalRecordOperations operations(m_conecta);
    // The main register is written first, and its DatabaseError goes out unchanged. An error from
    // the SUS write is rethrown with a message saying the register was already changed, keeping
    // the original kind and detail.
    operations.UpdateProntuarioCliente(formatted, code);
    try {
        operations.UpdateProntuarioSUS(formatted, code);
    } catch (const DatabaseError &error) {
        throw DatabaseError(QStringLiteral("O prontuário foi alterado no cadastro do cliente, mas o banco do "
                                           "faturamento SUS não pôde ser atualizado: %1")
                                .arg(error.message()),
                            error.kind(), error.detail());
    }
}

} // namespace corvalis
