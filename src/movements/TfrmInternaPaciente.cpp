#include "TfrmInternaPaciente.h"

namespace corvalis {

TfrmInternaPaciente::TfrmInternaPaciente(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
{
    setObjectName(QStringLiteral("frmInternaPaciente"));
    setWindowTitle(QStringLiteral("Internamento"));
}

void TfrmInternaPaciente::SetPaciente(int cdPaciente)
{
    m_paciente = cdPaciente;
}

} // namespace corvalis
