/*
 * Serves the inpatient exam request screen without the screen itself. load and stored read the
 * admission and its kind-'I' requests. competence and exam look up a procedure in a given
 * competence, and examRefusal checks it against the patient's age and sex. confirm validates the
 * admission, re-checks the exams of the New rows, then runs one statement per row inside a single
 * transaction retried on lock conflicts, answering the number of statements run.
 */
#include "ExamRequests.h"

#include "AdmissionDetails.h"
#include "UnifiedTableCodes.h"
#include "db/Connection.h"
#include "db/LockRetry.h"
#include "services/BillingServices.h"
#include "services/OperacaoRecusada.h"

namespace corvalis {

const QString ExamRequests::PerguntaExcluir = QStringLiteral("Tem certeza que deseja excluir esse registro?");
const QString ExamRequests::TituloExcluir = QStringLiteral("Exclusão de registro!");
const QString ExamRequests::PerguntaFechar = QStringLiteral("Tem certeza que deseja cancelar as alterações?");
const QString ExamRequests::TituloFechar = QStringLiteral("Cancelar alteração!");
const QString ExamRequests::FalhaGravacao
    = QStringLiteral("Houveram erros na gravação, revise os dados e tente novamente!");
const QString ExamRequests::TituloFalhaGravacao = QStringLiteral("Problema na gravação!");

namespace {

using Campo = Recusa::Campo;

// For example, 7 and "ANA" give "7 - ANA".
QString joined(const QVariant &code, const QVariant &name)
{
    return QStringLiteral("%1 - %2").arg(code.toString(), name.toString());
}

} // namespace

ExamRequests::ExamRequests(Connection &connection)
    : m_c(connection)
{ }

// A non-positive code or an empty result leaves encontrada false and every other field at its
// default.
ExamAdmission ExamRequests::load(int internacao)
{
    ExamAdmission a;
    if (internacao <= 0)
        return a;
    const RowSet rows = m_c.select(QStringLiteral("SELECT INTERNACAO, DT_INTERNACAO, CD_PACIENTE, NM_PACIENTE, "
                                                  "IDADE_ATUAL, SEXO, CD_MEDICO, NM_MEDICO, CD_CONVENIO, NM_CONVENIO "
                                                  "FROM PP_INT_GET_DETALHES_INTERNACAO(?)"),
                                   {internacao});
    if (rows.isEmpty())
        return a;
    a.encontrada = true;
    a.internacao = internacao;
    a.dtInternacao = rows.value(0, QStringLiteral("DT_INTERNACAO")).toDateTime();
    a.paciente = rows.value(0, QStringLiteral("CD_PACIENTE")).toInt();
    a.cdNmPaciente = joined(rows.value(0, QStringLiteral("CD_PACIENTE")), rows.value(0, QStringLiteral("NM_PACIENTE")));
    a.idadeAtual = rows.value(0, QStringLiteral("IDADE_ATUAL")).toInt();
    // Trimmed here; examRefusal compares only its first letter, uppercased.
    a.sexo = rows.value(0, QStringLiteral("SEXO")).toString().trimmed();
    a.medico = rows.value(0, QStringLiteral("CD_MEDICO")).toInt();
    a.cdNmMedico = joined(rows.value(0, QStringLiteral("CD_MEDICO")), rows.value(0, QStringLiteral("NM_MEDICO")));
    a.convenio = rows.value(0, QStringLiteral("CD_CONVENIO")).toInt();
    a.cdNmConvenio = joined(rows.value(0, QStringLiteral("CD_CONVENIO")), rows.value(0, QStringLiteral("NM_CONVENIO")));
    return a;
}

// Thrown by confirm when the admission vanished between the screen's load and the write.
Recusa ExamRequests::notFound()
{
    return Recusa::information(QStringLiteral("O atendimento informado não foi localizado, verifique!"),
                               Campo::Internacao, QStringLiteral("Atendimento não localizado!"));
}

QList<ExamRequestRow> ExamRequests::stored(int internacao)
{
    QList<ExamRequestRow> result;
    // Only the admission's own requests: emergency-care attendances number
    // their requests with codes of their own.
    const RowSet rows = m_c.select(
        QStringLiteral("SELECT S.ID, S.CD_ATENDIMENTO, S.CD_PROC_INTERNO, S.DT_COMPETENCIA_PROC, S.OBSERVACAO, "
                       "(SELECT FIRST 1 P.NO_PROCEDIMENTO FROM SUN_TB_PROCEDIMENTO P "
                       "WHERE P.CD_PROC_INTERNO = S.CD_PROC_INTERNO ORDER BY P.DT_COMPETENCIA DESC) AS NO_PROCEDIMENTO "
                       "FROM H_ATENDIMENTO_SADT S WHERE S.CD_ATENDIMENTO = ? AND S.TP_ATENDIMENTO = 'I' ORDER BY S.ID"),
        {internacao});
    for (qsizetype i = 0; i < rows.size(); ++i) {
        ExamRequestRow row;
        row.id = rows.value(i, QStringLiteral("ID")).toInt();
        row.atendimento = rows.value(i, QStringLiteral("CD_ATENDIMENTO")).toInt();
        row.procInterno = rows.value(i, QStringLiteral("CD_PROC_INTERNO")).toInt();
        // Trimmed so it can be passed back unchanged to exam and to the update in confirm.
        row.competencia = rows.value(i, QStringLiteral("DT_COMPETENCIA_PROC")).toString().trimmed();
        row.observacao = rows.value(i, QStringLiteral("OBSERVACAO")).toString();
        row.nome = rows.value(i, QStringLiteral("NO_PROCEDIMENTO")).toString();
        row.status = ExamRequestRow::Status::Stored;
        result << row;
    }
    return result;
}

QString ExamRequests::competence()
{
    // An empty SIGTAP competence falls back to the current month in yyyyMM form.
    const QString vigente = BillingServices(m_c).GloGetCompetenciaSIGTAP().trimmed();
    return vigente.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyyMM")) : vigente;
}

// The competence must match exactly; a code missing from that competence leaves encontrado false,
// which examRefusal refuses.
ExamRequests::Exam ExamRequests::exam(int procInterno, const QString &competencia)
{
    Exam e;
    if (procInterno <= 0)
        return e;
    const RowSet rows = m_c.select(QStringLiteral("SELECT FIRST 1 NO_PROCEDIMENTO, TP_SEXO, VL_IDADE_MINIMA, "
                                                  "VL_IDADE_MAXIMA FROM VW_FAT_SRC_PROC_SUS "
                                                  "WHERE CD_PROC_INTERNO = ? AND DT_COMPETENCIA = ?"),
                                   {procInterno, competencia});
    if (rows.isEmpty())
        return e;
    e.encontrado = true;
    e.nome = rows.value(0, QStringLiteral("NO_PROCEDIMENTO")).toString();
    // Stored trimmed and uppercased so it compares directly with the patient's first letter.
    e.sexo = rows.value(0, QStringLiteral("TP_SEXO")).toString().trimmed().toUpper();
    e.idadeMinimaMeses = rows.value(0, QStringLiteral("VL_IDADE_MINIMA")).toDouble();
    e.idadeMaximaMeses = rows.value(0, QStringLiteral("VL_IDADE_MAXIMA")).toDouble();
    return e;
}

std::optional<Recusa> ExamRequests::examRefusal(const Exam &e, int idade, const QString &sexo)
{
    if (!e.encontrado)
        return Recusa::information(QStringLiteral("EXAME não encontrado, verifique!"), Campo::Exame);
    // The limits are taken from the exam row and passed unconverted; the age given is the
    // patient's current age from load.
    if (!UnifiedTableCodes::fitsAge(idade, e.idadeMinimaMeses, e.idadeMaximaMeses))
        return Recusa::information(QStringLiteral("A idade informada do paciente não coincide com a idade prevista no "
                                                  "EXAME, por favor verifique!"),
                                   Campo::Exame, QStringLiteral("Idade inválida!"));
    // Compares the exam's sex with the patient's first letter, uppercased. For example, a patient
    // "feminino" gives "F": an exam "M" is refused, while "F" or "I" passes.
    if (e.sexo != sexo.trimmed().left(1).toUpper() && e.sexo != u"I")
        return Recusa::information(QStringLiteral("O sexo informado do paciente não coincide com o sexo previsto no "
                                                  "EXAME, por favor verifique!"),
                                   Campo::Exame, QStringLiteral("Sexo inválido!"));
    return std::nullopt;
}

Recusa ExamRequests::noExam()
{
    return Recusa::information(QStringLiteral("Por favor selecione um EXAME!"), Campo::Exame,
                               QStringLiteral("EXAME Inválido!"));
}

// Only checks that an admission code was entered; its existence is checked by confirm.
std::optional<Recusa> ExamRequests::validate(int internacao)
{
    if (internacao <= 0)
        return Recusa::information(QStringLiteral("Por favor selecione um ATENDIMENTO!"), Campo::Internacao,
                                   QStringLiteral("ATENDIMENTO Inválido!"));
    return std::nullopt;
}

// An empty list answers 0 before the admission is read. Only New rows have their exams re-checked;
// Stored and Deleted rows are written as they stand.
int ExamRequests::confirm(int internacao, const QList<ExamRequestRow> &rows)
{
    if (const auto recusa = validate(internacao))
        throw OperacaoRecusada(*recusa);
    if (rows.isEmpty())
        return 0;
    const ExamAdmission a = load(internacao);
    if (!a.encontrada)
        throw OperacaoRecusada(notFound());
    for (const ExamRequestRow &row : rows)
        if (row.status == ExamRequestRow::Status::New)
            if (const auto recusa = examRefusal(exam(row.procInterno, row.competencia), a.idadeAtual, a.sexo))
                throw OperacaoRecusada(*recusa);
    // Each attempt recounts from zero in a fresh transaction, so the answer is the committed
    // attempt's count.
    return retryOnLockConflict(m_c, [&] {
        Transaction transaction(m_c);
        int statements = 0;
        for (const ExamRequestRow &row : rows) {
            // Observations longer than 300 characters are cut to 300 before any write.
            const QVariant observacao = row.observacao.left(300);
            switch (row.status) {
            case ExamRequestRow::Status::New:
                // The row is bound to the internacao argument, not to row.atendimento, and always
                // as kind 'I'.
                m_c.execute(QStringLiteral("INSERT INTO H_ATENDIMENTO_SADT (ID, CD_ATENDIMENTO, TP_ATENDIMENTO, "
                                           "CD_PROC_INTERNO, OBSERVACAO, DT_COMPETENCIA_PROC) VALUES (NEXT VALUE FOR "
                                           "GEN_HATENDIMENTOSADT_ID, ?, 'I', ?, ?, ?)"),
                            {internacao, row.procInterno, observacao, row.competencia});
                break;
            case ExamRequestRow::Status::Stored:
                // Only the admission's own rows, whatever the list holds.
                m_c.execute(QStringLiteral("UPDATE H_ATENDIMENTO_SADT SET CD_PROC_INTERNO = ?, OBSERVACAO = ?, "
                                           "DT_COMPETENCIA_PROC = ? WHERE ID = ? AND CD_ATENDIMENTO = ? "
                                           "AND TP_ATENDIMENTO = 'I'"),
                            {row.procInterno, observacao, row.competencia, row.id, internacao});
                break;
            case ExamRequestRow::Status::Deleted:
                // Restricted like the update, so an id belonging to another attendance deletes
                // nothing.
                m_c.execute(QStringLiteral("DELETE FROM H_ATENDIMENTO_SADT WHERE ID = ? AND CD_ATENDIMENTO = ? "
                                           "AND TP_ATENDIMENTO = 'I'"),
                            {row.id, internacao});
                break;
            }
            // Every row counts, including an update or delete whose restriction matched no row.
            ++statements;
        }
        transaction.commit();
        return statements;
    });
}

} // namespace corvalis
