#pragma once

#include "types/QxTypes.h"

namespace corvalis {

class Connection;

// What the admission screens ask before they act.
class AdmissionStatus
{
public:
    explicit AdmissionStatus(Connection &connection);

    // 0 free, 1 in hospital, 2 deceased (PP_INT_GET_STATUS_PACIENTE).
    TStatusPaciente GetStatusPaciente(int cdCliente);
    // The same, and 3 when the patient's last discharge is less than the
    // readmission limit ago (GetQTDiasLimiteRetornoInternacao).
    TStatusPaciente GetStatusPacienteComLimiteRetorno(int cdCliente);
    // Whole days since the patient's last discharge, or -1 without one.
    int GetQtDiasUltimaInternacaoPaciente(int cdCliente, const QDate &hoje);

    TStatusInternacao GetStatusInternacao(int cdInternacao);
    bool InternacaoPodeRetornar(int cdInternacao);
    // The admission's latest event (latest moment, then highest key) is a
    // return; and that return's moment.
    bool isInternacaoComRetorno(int cdInternacao);
    QDateTime GetDataRetornoInternacao(int cdInternacao);
    TConfiguracaoAtualInternacao GetConfiguracaoAtualInternacao(int cdInternacao);
    bool ExistePartoInternacao(int cdInternacao);

private:
    Connection &m_connection;
};

} // namespace corvalis
