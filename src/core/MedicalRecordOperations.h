#pragma once

#include <QString>

namespace corvalis {

class TFrmConecta;

// Medical-record numbers and the patient's telephone, written where the
// admission desk keeps them: the patient register, the previous system's
// admissions and the SUS billing database.
class MedicalRecordOperations
{
public:
    explicit MedicalRecordOperations(TFrmConecta &conecta);

    // A new number for a patient without one, written at once; empty when the
    // patient already has a number.
    QString GeraProntuario(int CD_CLIENTE);
    // The patient's number and that of the patient's admissions of the
    // previous system, in one transaction.
    void UpdateProntuarioCliente(const QString &CD_PRONTUARIO, int CD_CLIENTE);
    // The number of the patient's record in the SUS billing database.
    void UpdateProntuarioSUS(const QString &CD_PRONTUARIO, int CD_CLIENTE);
    void UpdateProntuarioClienteInternaSUS(const QString &CD_PRONTUARIO, int CD_CLIENTE);
    // Moves the sequence to a number no patient holds; anything else is ignored.
    void SetProntuarioValue(const QString &PRONTUARIO);
    void UpdateTelefoneCliente(int CD_CLIENTE, const QString &NR_TELEFONE);

private:
    TFrmConecta &m_conecta;
};

} // namespace corvalis
