#pragma once

#include "ExamRequestList.h"
#include "services/Recusa.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace corvalis {

class Connection;

// The admission an exam request is made for.
struct ExamAdmission
{
    bool encontrada = false;
    int internacao = 0;
    QDateTime dtInternacao;
    QString cdNmPaciente; // code " - " name
    int idadeAtual = 0;
    QString sexo;
    QString cdNmMedico;
    QString cdNmConvenio;
    int paciente = 0;
    int convenio = 0;
    int medico = 0;
};

// The exam requests of an inpatient (TfrmSolicitacaoExamesInternacao)
// without the screen: the admission and its stored requests (kind "I"
// only: the table also holds emergency-care requests), the exam look-up and
// its checks, and the whole list written in one transaction.
class ExamRequests
{
public:
    static const QString PerguntaExcluir; // "Tem certeza que deseja excluir esse registro?"
    static const QString TituloExcluir; // "Exclusão de registro!"
    static const QString PerguntaFechar; // "Tem certeza que deseja cancelar as alterações?"
    static const QString TituloFechar; // "Cancelar alteração!"
    static const QString FalhaGravacao; // "Houveram erros na gravação, ..."
    static const QString TituloFalhaGravacao; // "Problema na gravação!"

    struct Exam
    {
        bool encontrado = false;
        QString nome;
        QString sexo;
        double idadeMinimaMeses = 0;
        double idadeMaximaMeses = 0;
    };

    explicit ExamRequests(Connection &connection);

    ExamAdmission load(int internacao);
    static Recusa notFound(); // "O atendimento informado não foi localizado, verifique!"
    QList<ExamRequestRow> stored(int internacao);

    // The SIGTAP competence in force, or the current month before any import.
    QString competence();
    Exam exam(int procInterno, const QString &competencia);
    // The look-up's checks for the patient's current age and sex.
    static std::optional<Recusa> examRefusal(const Exam &exam, int idade, const QString &sexo);
    // "Adicionar Exame" with no exam chosen.
    static Recusa noExam();

    // "Confirmar" with no admission.
    static std::optional<Recusa> validate(int internacao);
    // Writes the list: inserts the new rows, rewrites the stored ones and
    // deletes the marked ones, all in one transaction; the new rows' exams
    // are checked again first. Answers the statements run (0: nothing to
    // write). Throws OperacaoRecusada or DatabaseError, writing nothing.
    int confirm(int internacao, const QList<ExamRequestRow> &rows);

private:
    Connection &m_c;
};

} // namespace corvalis
