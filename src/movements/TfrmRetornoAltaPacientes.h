#pragma once

#include "ReturnAfterDischarge.h"
#include "TfrmModeloFormInternacao.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace corvalis {

class TQXLockup;
class TQXMaskEdit;

// "Retorno de alta": a patient discharged a few days ago comes back and the
// same admission goes on. The screen takes the discharged admission, the
// physician, sector, room and bed the patient returns to and the moment of
// the return; the return, its three movements and the reopened admission
// are written in one transaction, and a SUS account already exported is
// withdrawn when the configuration says so.
class TfrmRetornoAltaPacientes : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    TfrmRetornoAltaPacientes(Session &session, QWidget *parent = nullptr);
    ~TfrmRetornoAltaPacientes() override;

    // The steps of the buttons and of leaving the admission field, also run
    // by tests.
    void btnConfirmarClick();
    void btnCancelarClick();
    void admissionExit();
    void openBedSearch();

    // The log entry held for the return being prepared. (The return's own
    // key is drawn when it is written, so that keys follow the order in
    // which events are written.)
    int cdLog() const { return m_cdLog; }
    // The admission loaded on the screen, 0 when none.
    int admission() const { return m_internacao; }
    // The return moment from the date and time fields.
    QDateTime moment() const;

protected:
    void FormClose() override;

private:
    void buildScreen();
    void reset();
    void clearDetails();
    void loadAdmission(int codigo);
    void openAdmissionSearch();
    void roomChosen();
    void discardLog();
    PedidoRetorno request();
    int isCodeActive(TQXLockup *lookup);

    ReturnAfterDischarge m_retorno;
    int m_cdLog = 0;
    int m_internacao = 0;

    QLineEdit *QXDBEdtBtnCD_INTERNAMENTO = nullptr;
    QToolButton *btnPesquisaInternacao = nullptr;
    QLineEdit *edtCliente = nullptr;
    QLineEdit *edtNascimento = nullptr;
    QLineEdit *edtSexo = nullptr;
    QLineEdit *edtMedicoAnterior = nullptr;
    QLineEdit *edtConvenio = nullptr;
    QLineEdit *edtEspecialidade = nullptr;
    QLineEdit *edtSetorAnterior = nullptr;
    QLineEdit *edtQuartoAnterior = nullptr;
    QLineEdit *edtDescQuartoAnterior = nullptr;
    QLineEdit *edtTipoQuarto = nullptr;
    QLineEdit *edtLeitoAnterior = nullptr;
    QLineEdit *edtDescLeitoAnterior = nullptr;
    QLineEdit *edtDtInternacao = nullptr;
    QLineEdit *edtDtAlta = nullptr;
    TQXLockup *QXLkpCD_MEDICO = nullptr;
    TQXLockup *QXLkpCD_SETOR = nullptr;
    TQXMaskEdit *QXMaskEdtDT_RETORNO = nullptr;
    TQXMaskEdit *QXMaskEdtHR_RETORNO = nullptr;
    QLineEdit *QXDBEdtBtnCD_QUARTO = nullptr;
    QToolButton *btnPesquisaQuarto = nullptr;
    QLineEdit *QXDBEdtBtnLEITO = nullptr;
    QLineEdit *qxEdtDescQuarto = nullptr;
    QLineEdit *qxEdtDescLeito = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;
};

} // namespace corvalis
