#pragma once

#include "CorrectAfterDischarge.h"
#include "TfrmModeloFormInternacao.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace corvalis {

class TQXLockup;
class TransferDestinationFields;
class TQXMaskEdit;

// "Alteração de dados do internamento pós alta": corrects, in place and
// without a movement, the insurer, specialty and physician of a discharged
// admission and its discharge (type, certificate, moment and, for a transfer
// to another institution, the destination). Only when the configuration
// allows it. Everything is written in one transaction; an account already
// exported to SUS is exported again.
class TfrmAlteraDadosInternacaoPosAlta : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    TfrmAlteraDadosInternacaoPosAlta(Session &session, QWidget *parent = nullptr);

    // The steps of the buttons and of leaving the admission field, also run
    // by tests.
    void btnConfirmarClick();
    void btnCancelarClick();
    void admissionExit();
    void openAdmissionSearch();

    // The admission loaded on the screen, 0 when none.
    int admission() const { return m_carregada ? m_internacao : 0; }
    // The configuration does not allow the correction: the screen said so and closes.
    bool refusedOnOpening() const { return m_recusadaAoAbrir; }

private:
    void buildScreen();
    void reset();
    void closeWindow();
    void loadAdmission(int codigo);
    void applyTypeRules();
    void dischargeTypeFound();
    PedidoPosAlta request();
    int isCodeActive(TQXLockup *lookup);

    CorrectAfterDischarge m_correcao;
    bool m_recusadaAoAbrir = false;
    bool m_carregada = false;
    bool m_relendo = false; // lookups read again by the checks: their handlers stay quiet
    int m_internacao = 0;
    int m_cdAlta = 0;
    int m_idTransferencia = 0;

    QLineEdit *QXDBEdtBtnCD_INTERNAMENTO = nullptr;
    QToolButton *btnPesquisaInternacao = nullptr;
    QLineEdit *edtCliente = nullptr;
    QLineEdit *edtNascimento = nullptr;
    QLineEdit *edtSexo = nullptr;
    QLineEdit *edtBairro = nullptr;
    QLineEdit *edtEndereco = nullptr;
    QLineEdit *edtCidade = nullptr;
    QLineEdit *edtSetor = nullptr;
    QLineEdit *edtQuarto = nullptr;
    QLineEdit *edtLeito = nullptr;
    QLineEdit *edtTipoQuarto = nullptr;
    TQXLockup *QXLkpCD_CONVENIO = nullptr;
    TQXLockup *QXLkpCD_ESPECIALIDADE = nullptr;
    TQXLockup *QXLkpCD_MEDICO = nullptr;
    TQXLockup *QXLkpCD_TIPO_ALTA = nullptr;
    QLineEdit *QXDBEditDocObito = nullptr;
    TQXMaskEdit *QXMaskEdtDT_ALTA = nullptr;
    TQXMaskEdit *QXMaskEdtHR_ALTA = nullptr;
    TransferDestinationFields *grpTransferencia = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;
};

} // namespace corvalis
