#pragma once

#include "TfrmModeloFormInternacao.h"
#include "services/Recusa.h"

class QPushButton;

namespace corvalis {

class AdmissionPatientPanel;
class RoomBedFields;
class TQXLockup;
class TQXMaskEdit;

// "Alteração da data do internamento": moves the admission's start, with
// the moment of its three opening movements, to another date and time. The
// change is monitored: it is recorded in the system log.
class TfrmAlteraDataInternamento : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    TfrmAlteraDataInternamento(Session &session, QWidget *parent = nullptr);

    // The steps of the fields and buttons, also run by tests.
    void QXDBEdtBtnCD_INTERNAMENTOExit();
    void btnConfirmarClick();
    void btnCancelarClick();

private:
    void buildScreen();
    void clearScreen();
    void clearDetails();
    void load();

    AdmissionPatientPanel *m_cliente = nullptr;
    TQXLockup *QXLkpCD_CONVENIO = nullptr;
    TQXLockup *QXLkpCD_ESPECIALIDADE = nullptr;
    TQXLockup *QXLkpCD_MEDICO = nullptr;
    TQXLockup *QXLkpCD_SETOR = nullptr;
    RoomBedFields *m_leito = nullptr;
    TQXMaskEdit *edtDataAtual = nullptr;
    TQXMaskEdit *edtHoraAtual = nullptr;
    TQXMaskEdit *QXMaskEdtDT_INTERNAMENTO = nullptr;
    TQXMaskEdit *QXMaskEdtHR_INTERNAMENTO = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;
};

} // namespace corvalis
