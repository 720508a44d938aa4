#pragma once

#include "TfrmModeloFormInternacao.h"
#include "services/Recusa.h"

class QPushButton;

namespace corvalis {

class AdmissionPatientPanel;
class RoomBedFields;
class TQXLockup;
class TQXMaskEdit;
struct PedidoCorrecao;

// "Altera Internamento": corrects the insurer, specialty, physician, sector,
// room and bed of the admission's current configuration in place, adding
// nothing to its history. A new bed must have been free from the moment the
// corrected movement took effect, since from then on it holds the patient.
class TfrmAlteraInternamento : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    TfrmAlteraInternamento(Session &session, QWidget *parent = nullptr);

    // The steps of the fields and buttons, also run by tests.
    void QXDBEdtBtnCD_INTERNAMENTOExit();
    void btnConfirmarClick();
    void btnCancelarClick();

private:
    void buildScreen();
    void clearScreen();
    void clearDetails();
    void load();
    PedidoCorrecao request() const;

    AdmissionPatientPanel *m_cliente = nullptr;
    TQXLockup *QXLkpCD_CONVENIO = nullptr;
    TQXLockup *QXLkpCD_ESPECIALIDADE = nullptr;
    TQXLockup *QXLkpCD_MEDICO = nullptr;
    TQXLockup *QXLkpCD_SETOR = nullptr;
    RoomBedFields *m_leito = nullptr;
    TQXMaskEdit *QXMaskEdtDT_INTERNAMENTO = nullptr;
    TQXMaskEdit *QXMaskEdtHR_INTERNAMENTO = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;
};

} // namespace corvalis
