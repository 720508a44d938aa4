#pragma once

#include "EmergencyCareTransfer.h"
#include "TfrmModeloFormInternacao.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace corvalis {

class TQXMaskEdit;

// "Transferência de internamento para pronto atendimento": an admission that
// turns out to be an emergency-care attendance is closed with a transfer
// discharge, becomes an attendance of the same patient and takes its stock
// movements along, in one transaction.
class TfrmTransfereInternaProntoAtendimento : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    TfrmTransfereInternaProntoAtendimento(Session &session, QWidget *parent = nullptr);

    // The steps of the buttons and of leaving the admission field, also run
    // by tests.
    void btnGravarClick();
    void btnCancelarClick();
    void admissionExit();

    // The admission loaded on the screen, 0 when none.
    int admission() const { return m_internacao; }
    // Codes of the items of the two lists, in list order.
    static const QList<std::pair<QString, int>> &attendanceTypes();
    static const QList<std::pair<QString, int>> &accidents();

private:
    void buildScreen();
    void prepare();
    void clearDetails();
    void openAdmissionSearch();
    EmergencyTransferRequest request() const;

    EmergencyCareTransfer m_transfer;
    int m_internacao = 0;

    QLineEdit *QXDBEdtBtnCD_INTERNACAO = nullptr;
    QToolButton *btnPesquisaInternacao = nullptr;
    QList<std::pair<QString, QLineEdit *>> m_details; // column of the details row, box
    TQXMaskEdit *QXMaskEdtDT_TRANSFERENCIA = nullptr;
    TQXMaskEdit *QXMaskEdtHR_TRANSFERENCIA = nullptr;
    QComboBox *cbxTipoAtendimento = nullptr;
    QComboBox *cbxAcidenteTrabalho = nullptr;
    QCheckBox *chkGerarImpresso = nullptr;
    QPushButton *btnGravar = nullptr;
    QPushButton *btnCancelar = nullptr;
};

} // namespace corvalis
