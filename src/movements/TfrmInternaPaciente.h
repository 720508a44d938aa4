#pragma once

#include "TfrmModeloFormInternacao.h"

namespace corvalis {

// "Internamento": admits one patient into a sector, room and bed.
class TfrmInternaPaciente : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    TfrmInternaPaciente(Session &session, QWidget *parent = nullptr);

    // The patient to admit, given by the patient register.
    void SetPaciente(int cdPaciente);
    int paciente() const { return m_paciente; }

private:
    int m_paciente = 0;
};

} // namespace corvalis
