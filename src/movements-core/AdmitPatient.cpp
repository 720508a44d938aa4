/*
 * Checks and carries out a patient's admission from the admission screen's request. validate runs
 * the checks in screen order and returns the first refusal, and each refusal names the field to
 * focus. confirm then writes, in one retried transaction, the medical record number, the phone
 * when asked, the new admission through AdmissionMovements and the insurer card when asked. Forms
 * are printed only after the commit, so a printing failure never undoes the admission; its message
 * is kept in m_printingProblem instead. Both use the main connection of TFrmConecta.
 */
#include "AdmitPatient.h"

#include "AdmissionEligibility.h"
#include "AdmissionMovements.h"
#include "FormPrinter.h"
#include "InsuranceCardRules.h"
#include "MedicalRecordOperations.h"
#include "MovementLookups.h"
#include "PostAdmissionPrinting.h"
#include "StayRecord.h"
#include "data/DocumentNumbers.h"
#include "data/LookupQuery.h"
#include "db/DatabaseError.h"
#include "db/LockRetry.h"
#include "db/TFrmConecta.h"
#include "definitions/CadastroDefinicoes.h"
#include "services/BedStatus.h"
#include "services/DateTimeText.h"
#include "services/MedicalRecordNumbers.h"
#include "services/RegisterQueries.h"

namespace corvalis {

const QString AdmitPatient::Titulo = QStringLiteral("Dados inconsistentes!");
const QString AdmitPatient::CardTakenTitle = QStringLiteral("Cliente já cadastrado");

namespace {

// The digits of the text, trimmed; it is used only to test whether anything numeric was typed.
QString digitos(const QString &text)
{
    return DocumentNumbers::digits(text).trimmed();
}

// Found and active, as the code field would show it.
bool active(Connection &c, const LookupDefinition &definition, int code)
{
    // A code that is found but inactive counts the same as one that is not found.
    const LookupResult result = LookupQuery::find(c, definition, code);
    return result.found && result.active;
}

} // namespace

AdmitPatient::AdmitPatient(TFrmConecta &conecta, int userCode, FormPrinter *printer)
    : m_conecta(conecta)
    , m_userCode(userCode)
    , m_printer(printer)
{ }

QString AdmitPatient::medicalRecordTaken(const TDetalhesCliente &d, const QString &number, bool full)
{
    // The full form adds the patient code and the number itself; validate uses the short form.
    if (full) {
        return QStringLiteral(
                   "Este prontuário já existe para o seguinte cliente:\r\n    Código: %1.\r\nProntuário: %2.\r\n"
                   "      Nome: %3.\r\nNascimento: %4.\r\n Documento: %5.")
            .arg(d.REGISTRO)
            .arg(number, d.NOME, DateTimeText::formatDate(d.NASCIMENTO), d.CGC);
    }
    return QStringLiteral("Este prontuário já existe para o seguinte cliente:\r\nNome: %1.\r\nDt. Nascimento: %2.\r\n"
                          "Documento: %3.")
        .arg(d.NOME, DateTimeText::formatDate(d.NASCIMENTO), d.CGC);
}

QString AdmitPatient::cardTaken(const TDetalhesCliente &other)
{
    return QStringLiteral("Este CARTÃO está cadastrado para o cliente\r\n\r\nCódigo: %1\r\nNome: %2\r\n"
                          "Nascimento: %3\r\nMãe: %4")
        .arg(other.REGISTRO)
        .arg(other.NOME, DateTimeText::formatDate(other.NASCIMENTO), other.MAE);
}

std::optional<Recusa> AdmitPatient::validate(const AdmissionRequest &r)
{
    using C = Recusa::Campo;
    Connection &c = m_conecta.SQLCnPrincipal();
    // Every refusal except the card warning uses Titulo and the information kind.
    const auto refuse = [](const QString &message, C field) { return Recusa::information(message, field, Titulo); };

    if (r.paciente <= 0)
        return refuse(QStringLiteral("Informe o código do cliente!"), C::Cliente);
    if (!active(c, MovementLookups::patient(), r.paciente))
        return refuse(QStringLiteral("Este cliente não está ativo!"), C::Cliente);
    const AdmissionEligibility::Answer eligibility = AdmissionEligibility(c).check(r.paciente);
    if (eligibility.refused())
        return refuse(eligibility.message(), C::ConfirmButton);
    if (r.prontuarioAberto) {
        // The number is checked only when its field is open for editing; if any other patient
        // holds it, the refusal shows that patient's details.
        if (const int other = MedicalRecordNumbers(c).ExisteProntuario(r.prontuario, r.paciente))
            return refuse(medicalRecordTaken(RegisterQueries(c).GetDetalhesCliente(other), r.prontuario, false),
                          C::Prontuario);
    }
    if (r.convenio <= 0)
        return refuse(QStringLiteral("Informe o código do convênio!"), C::Convenio);
    // The phone checks apply only when the request will store the phone; an empty number and an
    // invalid one get separate messages.
    if (r.gravarTelefone && digitos(r.telefone).isEmpty())
        return refuse(QStringLiteral("Informe o telefone para clientes SUS!"), C::Telefone);
    if (r.gravarTelefone && !DocumentNumbers::isTelefoneValido(r.telefone))
        return refuse(QStringLiteral("O número informado é inválido, verifique!"), C::Telefone);
    // The card checks run only when the card field is open and the insurer requires a card number.
    if (r.cartaoAberto && RegisterQueries(c).GetConvenioInfo(r.convenio).exigeNrCartao) {
        if (digitos(r.matricula).isEmpty())
            return refuse(QStringLiteral("É obrigatório o preenchimento do número do cartão do convênio.\r\nO paciente "
                                         "não possui este número indicado em seu cadastro, verifique!"),
                          C::Matricula);
        InsuranceCardRules cards(c);
        if (!cards.MatriculaConvenioValida(r.convenio, r.matricula))
            return refuse(QStringLiteral("O número da matricula é inválido!"), C::Matricula);
        const TDetalhesCliente other = cards.ExisteMatriculaParaOutroPaciente(r.paciente, r.convenio, r.matricula);
        if (other.encontrado)
            return Recusa::warning(cardTaken(other), C::Matricula, CardTakenTitle);
    }
    if (r.especialidade <= 0)
        return refuse(QStringLiteral("Informe o código da especialidade!"), C::Especialidade);
    if (!active(c, CadastroDefinicoes::specialtyLookup(), r.especialidade))
        return refuse(QStringLiteral("Esta especialidade não está ativa!"), C::Especialidade);
    if (r.medico <= 0)
        return refuse(QStringLiteral("Informe o código do médico!"), C::Medico);
    if (!active(c, MovementLookups::physician({}, MovementLookups::Physicians::Admitting), r.medico))
        return refuse(QStringLiteral("Este médico não está ativo!"), C::Medico);
    if (r.setor <= 0)
        return refuse(QStringLiteral("Informe o código do setor!"), C::Setor);
    if (!active(c, MovementLookups::admissionSector(), r.setor))
        return refuse(QStringLiteral("Este setor não está ativo!"), C::Setor);
    if (r.quarto <= 0)
        return refuse(QStringLiteral("Informe o código do quarto!"), C::Quarto);
    if (r.leito <= 0)
        return refuse(QStringLiteral("Informe o leito!"), C::Leito);
    // The bed is looked at the admission moment: a moment that cannot be
    // read is refused first, with the date's own message.
    if (!r.momento.dateRead())
        return refuse(QStringLiteral("A data do internamento é invalida!"), C::Nenhum);
    if (!r.momento.timeRead())
        return refuse(QStringLiteral("A hora do internamento é inválida!"), C::Hora);
    const QDateTime momento = r.momento.value();
    // Room, bed and bed status are checked at the requested moment, not now, so a back-dated
    // admission sees the bed as it was then.
    BedStatus beds(c);
    if (!beds.ExisteQuartoLeito(r.quarto, r.leito, momento))
        return refuse(
            QStringLiteral("Quarto e leito não encontrados para a data informada no internamento, verifique!"),
            C::Quarto);
    // Any status other than Livre refuses, and the message names that status.
    if (const TStatusLeito status = beds.GetStatusLeito(r.quarto, r.leito, momento); status != TStatusLeito::Livre)
        return refuse(QStringLiteral("Este leito encontra-se %1, escolha outro!").arg(bedStatusText(status)),
                      C::Quarto);
    // A future moment is refused only after the bed checks, so a bed problem is reported first.
    if (momento > QDateTime::currentDateTime())
        return refuse(QStringLiteral("A data do internamento deve ser menor ou igual a data atual, verifique!"),
                      C::Data);
    // A moment typed in the past must not fall inside another stay of the
    // patient (nor before one).
    if (StayRecord(c).conflictOfPatient(r.paciente, momento, {}, 0))
        return refuse(QStringLiteral("Este cliente possui outra internação neste período, por favor verifique!"),
                      C::Data);
    return std::nullopt;
}

int AdmitPatient::confirm(const AdmissionRequest &r)
{
    Connection &c = m_conecta.SQLCnPrincipal();
    // The admission code returned by the lambda is the value confirm answers.
    const int internacao = retryOnLockConflict(c, [&] {
        Transaction transaction(c);
        MedicalRecordOperations records(m_conecta);
        // The record number and the phone share the admission's transaction and commit with it.
        records.UpdateProntuarioCliente(r.prontuario, r.paciente);
        if (r.gravarTelefone)
            records.UpdateTelefoneCliente(r.paciente, r.telefone);
        const int code = AdmissionMovements(c, m_userCode)
                             .NovaInternacao({.patient = r.paciente,
                                              .placement = {.insurer = r.convenio,
                                                            .specialty = r.especialidade,
                                                            .physician = r.medico,
                                                            .sector = r.setor,
                                                            .room = r.quarto,
                                                            .bed = r.leito},
                                              .moment = r.momento.value(),
                                              .admissionType = r.tipoInternamento});
        if (r.gravarCartao) {
            // Stores the card as the patient's card for that insurer, replacing any earlier card
            // for the same pair; the holder name is the fixed "O MESMO".
            c.execute(QStringLiteral("UPDATE OR INSERT INTO INT_CONVENIOS_CLIENTE (CD_CLIENTE, CD_CONVENIO, MATRICULA, "
                                     "NM_TITULAR) VALUES (?, ?, ?, 'O MESMO') MATCHING (CD_CLIENTE, CD_CONVENIO)"),
                      {r.paciente, r.convenio, r.matricula.trimmed()});
        }
        transaction.commit();
        return code;
    });
    // Cleared on every confirm, so a problem from an earlier admission is never reported for this
    // one.
    m_printingProblem.clear();
    // Printing needs both the request's flag and a printer; with a null printer it is skipped
    // without a message.
    if (r.gerarImpressos && m_printer) {
        // Only form-printing and database errors are caught here, and after either one the
        // committed admission's code is still returned.
        try {
            PostAdmissionPrinting(c, *m_printer).print(internacao, r.convenio, r.especialidade, r.tipoInternamento);
        } catch (const FormPrintingFailed &failed) {
            m_printingProblem = failed.message();
        } catch (const DatabaseError &error) {
            m_printingProblem = error.message();
        }
    }
    return internacao;
}

} // namespace corvalis
