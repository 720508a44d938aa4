#pragma once

#include "TfrmModeloFormInternacao.h"
#include "services/Recusa.h"

class QPushButton;

namespace corvalis {

class AdmissionPatientPanel;
class RoomBedFields;
class TQXLockup;
struct PedidoTransferencia;

// "Transferências de clientes": records what changes while an admission
// stays open (insurer, specialty, physician, sector, room and bed). Every
// change becomes part of the admission's history: the transfer writes only
// what differs, dated at the moment of the confirmation, when the new bed is
// checked again inside the writing transaction.
class TfrmTransferenciaPacientesInternados : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    TfrmTransferenciaPacientesInternados(Session &session, QWidget *parent = nullptr);

    // The steps of the fields and buttons, also run by tests.
    void QXDBEdtBtnCD_INTERNAMENTOExit();
    void btnConfirmarClick();
    void btnCancelarClick();

private:
    void buildScreen();
    void clearScreen();
    void load();
    PedidoTransferencia request() const;

    AdmissionPatientPanel *m_cliente = nullptr;
    TQXLockup *QXLkpCD_CONVENIO = nullptr;
    TQXLockup *QXLkpCD_ESPECIALIDADE = nullptr;
    TQXLockup *QXLkpCD_MEDICO = nullptr;
    TQXLockup *QXLkpCD_SETOR = nullptr;
    RoomBedFields *m_leito = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;
};

} // namespace corvalis
