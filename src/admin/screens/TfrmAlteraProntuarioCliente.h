#pragma once

#include "MedicalRecordChange.h"
#include "ui/TfrmModeloMdiChild.h"

class QLineEdit;
class QPushButton;

namespace corvalis {

class TQXLockup;

// "Altera prontuário do cliente": gives one patient a new medical-record
// number, refusing a number another patient holds.
class TfrmAlteraProntuarioCliente : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    explicit TfrmAlteraProntuarioCliente(Session &session, QWidget *parent = nullptr);

    TQXLockup *QXLkpREGISTRO() const { return m_cliente; }
    QLineEdit *edtProntuarioAtual() const { return m_atual; }
    QLineEdit *edtProntuarioNovo() const { return m_novo; }
    QLineEdit *edtCpf() const { return m_cpf; }

public slots:
    void btnGravarClick();
    void btnCancelarClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clear();
    void display(const MedicalRecordChange::Patient &patient);
    void patientFound();
    void searchPatient();
    void newChanged();
    // Tells who holds the typed number, when someone does; false then.
    bool checkNew();

    MedicalRecordChange m_alteracao;
    int m_codigo = 0;
    bool m_formatando = false;
    TQXLockup *m_cliente = nullptr;
    QLineEdit *m_atual = nullptr;
    QLineEdit *m_nascimento = nullptr;
    QLineEdit *m_pai = nullptr;
    QLineEdit *m_mae = nullptr;
    QLineEdit *m_documento = nullptr;
    QLineEdit *m_cpf = nullptr;
    QLineEdit *m_novo = nullptr;
    QPushButton *m_gravar = nullptr;
    QPushButton *m_cancelar = nullptr;
};

} // namespace corvalis
