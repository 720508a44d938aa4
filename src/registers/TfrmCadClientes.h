#pragma once

#include "ui/register/TfrmModeloCadastro.h"

namespace corvalis {

// The patient register: the fields of CLIENTES, the patient's status shown
// above the buttons, and the steps a screen built on it (the admission
// desk's own register) hooks into: the save and cancel buttons
// (btnGravarClick, btnCancelarClick), the record entering edit
// (recordLoaded), the record written (afterSave, recordSaved), the
// code field's exit (codeExit) and getStatusCliente.
class TfrmCadClientes : public TfrmModeloCadastro
{
    Q_OBJECT
public:
    explicit TfrmCadClientes(Session &session, QWidget *parent = nullptr);

    // The patient on screen: 0 none (new record), 1 in hospital, 2
    // deceased, 3 free to be admitted, 4 deactivated (StatusCliente).
    int getStatusCliente();
    // Code of the patient on screen, or of the one just saved.
    int patientCode() const;

protected:
    void recordLoaded() override;
    void newRecordPrepared() override;
    void afterSave() override;

private:
    void showStatus();

    int m_ultimoGravado = 0;
};

} // namespace corvalis
