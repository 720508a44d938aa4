/*
 * Answers, with one status query, whether a patient may be admitted. check asks AdmissionStatus
 * for the patient's state, with or without the readmission limit, and maps it onto a Verdict. It
 * reads the configuration only for a deceased patient, and the day counts only for a recent
 * discharge. Answer turns the verdict into text: message for the two refusals,
 * recentDischargeQuestion for the confirmation.
 */
#include "AdmissionEligibility.h"

#include "AdmissionStatus.h"
#include "services/ConfigStore.h"
#include "services/RegisterQueries.h"
#include "services/SystemSettings.h"

namespace corvalis {

const QString AdmissionEligibility::RecentDischargeTitle = QStringLiteral("Paciente com alta dentro do limite!");

AdmissionEligibility::AdmissionEligibility(Connection &connection)
    : m_connection(connection)
{ }

AdmissionEligibility::Answer AdmissionEligibility::check(int patient, bool withReturnLimit)
{
    AdmissionStatus status(m_connection);
    Answer answer;
    switch (withReturnLimit ? status.GetStatusPacienteComLimiteRetorno(patient) : status.GetStatusPaciente(patient)) {
    case TStatusPaciente::Liberado:
        break;
    case TStatusPaciente::Internado:
        answer.verdict = Verdict::InHospital;
        break;
    case TStatusPaciente::Falecido:
        // When the AdmitDeceasedPatients flag is set, a deceased patient stays Eligible.
        if (!ConfigStore(m_connection).flag(SystemSettings::AdmitDeceasedPatients))
            answer.verdict = Verdict::Deceased;
        break;
    case TStatusPaciente::RetornoRecente:
        answer.verdict = Verdict::RecentDischarge;
        // Days are counted up to today's date; the limit comes from the register settings, for the
        // question text.
        answer.daysSinceDischarge = status.GetQtDiasUltimaInternacaoPaciente(patient, QDate::currentDate());
        answer.returnLimitDays = RegisterQueries(m_connection).GetQTDiasLimiteRetornoInternacao();
        break;
    }
    return answer;
}

QString AdmissionEligibility::Answer::message() const
{
    switch (verdict) {
    case Verdict::InHospital:
        return QStringLiteral("Este cliente já encontra-se internado, por favor verifique!");
    case Verdict::Deceased:
        return QStringLiteral("Este cliente possui registro de falecimento, por favor verifique!");
    case Verdict::Eligible:
    case Verdict::RecentDischarge:
        break;
    }
    // Eligible and RecentDischarge give an empty string, which stands for no refusal.
    return {};
}

QString AdmissionEligibility::Answer::recentDischargeQuestion() const
{
    // The lines are joined with CR LF. For example, 3 days and a 7-day limit give "alta há 3
    // dia(s)" and "é de 7 dia(s)". %3 is a rule of 39 underscores above the question.
    return QStringLiteral("Este paciente possui uma alta há %1 dia(s).\r\n"
                          "\r\n"
                          "O tempo limite para internamentos é de %2 dia(s).\r\n"
                          "\r\n"
                          "O sistema sugere um retorno de alta.\r\n"
                          "%3\r\n"
                          "Tem certeza que é uma nova internação?")
        .arg(daysSinceDischarge)
        .arg(returnLimitDays)
        .arg(QString(39, u'_'));
}

} // namespace corvalis
