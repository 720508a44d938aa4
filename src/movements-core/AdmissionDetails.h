#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace corvalis {

class Connection;

// One admission as the movement screens show it (PP_INT_GET_DETALHES_INTERNACAO),
// and the steps every movement operation starts its transaction with.
struct AdmissionDetails
{
    bool encontrada = false;
    int internacao = 0;
    int paciente = 0;
    QString nmPaciente;
    QDate nascimento;
    QString sexo;
    int convenio = 0;
    QString tpConvenio;
    int especialidade = 0;
    int medico = 0;
    int setor = 0;
    int quarto = 0;
    int leito = 0;
    QDateTime dtInternacao;
    QDateTime dtAlta; // invalid while open
    int cdAlta = 0; // the discharge in force, 0 when none
    int cdTipoAlta = 0;
    QString tpInternamento;
    int idMedico = 0;
    int idSetor = 0;
    int idQuartoLeito = 0;

    bool sus() const { return tpConvenio.trimmed() == u"1"; }

    static AdmissionDetails read(Connection &connection, int internacao);
    // Locks the admission's row for the caller's transaction, so that two
    // workstations acting on one admission take turns; false when it does not
    // exist.
    static bool lock(Connection &connection, int internacao);
    // Locks the patient's row: operations that may leave the patient in
    // hospital take turns with new admissions of the same patient.
    static void lockPatient(Connection &connection, int paciente);
};

} // namespace corvalis
