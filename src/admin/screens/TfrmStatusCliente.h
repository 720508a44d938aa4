#pragma once

#include "ui/TfrmModeloMdiChild.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace corvalis {

class RecordBuffer;
class TQXLockup;

// "Controle do status do cliente": activates and deactivates a patient
// (CLIENTES.FL_ATIVO), refusing to deactivate one who is in hospital,
// recently discharged or deceased.
class TfrmStatusCliente : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    explicit TfrmStatusCliente(Session &session, QWidget *parent = nullptr);
    ~TfrmStatusCliente() override;

    RecordBuffer &record() const { return *m_registro; }

public slots:
    void btnGravarClick();
    void btnCancelarClick();

private:
    void clear();
    void patientFound();
    void patientNotFound();
    void recordLoaded();
    void chkAtivoClick();
    void searchPatient();
    void focusFirstControl();

    std::unique_ptr<RecordBuffer> m_registro;
    TQXLockup *m_cliente = nullptr;
    QCheckBox *m_ativo = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_gravar = nullptr;
    QPushButton *m_cancelar = nullptr;
};

} // namespace corvalis
