#pragma once

#include "TfrmModeloFormInternacao.h"

class QLineEdit;
class QPushButton;

namespace corvalis {

class AdmissionPatientPanel;

// "Cancelamento de internamentos em aberto": an open admission that is to
// be undone is closed as cancelled (a discharge of type 12 now, the
// admission's kind "C" and its discharge date, in one transaction), never
// deleted. Billed admissions and those with consumption or fees are refused.
class TfrmExcluirInternamentoEmAberto : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    TfrmExcluirInternamentoEmAberto(Session &session, QWidget *parent = nullptr);

    // The steps of the fields and buttons, also run by tests.
    void QXDBEdtBtnCD_INTERNAMENTOExit();
    void btnConfirmarClick();
    void btnCancelarClick();

private:
    void buildScreen();
    void prepare();
    void load();
    void display();
    void clearDetails();

    AdmissionPatientPanel *m_cliente = nullptr;
    QLineEdit *edtConvenio = nullptr;
    QLineEdit *edtEspecialidade = nullptr;
    QLineEdit *edtMedico = nullptr;
    QLineEdit *edtSetor = nullptr;
    QLineEdit *edtQuarto = nullptr;
    QLineEdit *edtLeito = nullptr;
    QLineEdit *edtTipoQuarto = nullptr;
    QLineEdit *edtDtInternacao = nullptr;
    QLineEdit *qxEdtDescQuarto = nullptr;
    QLineEdit *qxEdtDescLeito = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;
};

} // namespace corvalis
