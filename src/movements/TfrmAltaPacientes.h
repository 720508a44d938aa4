#pragma once

#include "DischargeLookups.h"
#include "DischargePatient.h"
#include "TfrmModeloFormInternacao.h"

#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace corvalis {

class TQXLockup;
class TransferDestinationFields;
class TQXMaskEdit;

// "Alta de clientes": discharges one admitted patient. The clerk names the
// admission, the screen shows where the patient is and takes the discharge
// type, moment, diagnoses, the main procedure (SUS billing or infection
// control) and, for a death or a transfer to another institution, what they
// need. The discharge is written whole or not at all; then the SUS account
// or the infection-control data follow. The screen stays open for the next
// discharge.
class TfrmAltaPacientes : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    TfrmAltaPacientes(Session &session, QWidget *parent = nullptr);

    // The steps of the buttons and of leaving the admission field, also run
    // by tests.
    void btnConfirmarClick();
    void btnCancelarClick();
    void admissionExit();

    // The admission loaded on the screen, 0 when none.
    int admission() const { return m_internacao; }
    // The admission's insurer is SUS (FisSUS).
    bool isSus() const { return m_sus; }
    // Nobody was in hospital: the screen said so and closes.
    bool refusedOnOpening() const { return m_recusadaAoAbrir; }

    // Opens the births screen for an admission whose birth procedure has no
    // birth recorded. By default the registered births screen, when the
    // program has one; tests install their own.
    using RegistroDeParto = std::function<void(QWidget *owner, int internacao)>;
    static void setBirthRecord(RegistroDeParto abrir);

private:
    void buildScreen();
    void clearScreen();
    void clearDetails();
    void refreshSearches();
    void loadAdmission(int codigo);
    void dischargeTypeFound();
    void cidExit(TQXLockup *campo);
    void procedureExit();
    void openAdmissionSearch();
    void openBirthRecord(int internacao);
    PedidoAlta request();
    int isCodeActive(TQXLockup *lookup);
    void applyTypeRules(bool limparDesabilitados);

    DischargePatient m_alta;
    DischargeLookups m_lookups;
    int m_internacao = 0;
    bool m_sus = false;
    bool m_parto = false;
    bool m_cid1Habilitado = true;
    bool m_procedimentoHabilitado = true;
    bool m_recusadaAoAbrir = false;
    bool m_relendo = false; // lookups read again by the checks: their handlers stay quiet
    QString m_competencia;
    QString m_sexo;
    int m_idade = 0;

    QLineEdit *QXDBEdtBtnCD_INTERNAMENTO = nullptr;
    QToolButton *btnPesquisaInternacao = nullptr;
    QLineEdit *edtCliente = nullptr;
    QLineEdit *edtNascimento = nullptr;
    QLineEdit *edtSexo = nullptr;
    QLineEdit *edtConvenio = nullptr;
    QLineEdit *edtEspecialidade = nullptr;
    QLineEdit *edtDtInternacao = nullptr;
    QLineEdit *edtSetor = nullptr;
    QLineEdit *edtQuarto = nullptr;
    QLineEdit *edtDescQuarto = nullptr;
    QLineEdit *edtLeito = nullptr;
    QLineEdit *edtDescLeito = nullptr;
    QLineEdit *edtTipoQuarto = nullptr;
    TQXLockup *QXLkpCD_MEDICO = nullptr;
    TQXLockup *QXLkpCD_CID1 = nullptr;
    TQXLockup *QXLkpCD_CID2 = nullptr;
    TQXLockup *QXLkpCD_TIPO_ALTA = nullptr;
    QLineEdit *QXDBEditDocObito = nullptr;
    TQXMaskEdit *QXMaskEdtDT_ALTA = nullptr;
    TQXMaskEdit *QXMaskEdtHR_ALTA = nullptr;
    TQXLockup *QXLkpCID10_OBITO = nullptr;
    TQXLockup *QXLkpCID10_OBITO_MORTE = nullptr;
    TransferDestinationFields *grpTransferencia = nullptr;
    QGroupBox *grpProcedimento = nullptr;
    TQXLockup *QXLkpCD_PROCEDIMENTO = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;
};

} // namespace corvalis
