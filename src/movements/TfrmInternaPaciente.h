#pragma once

#include "AdmitPatient.h"
#include "TfrmModeloFormInternacao.h"
#include "types/QxTypes.h"

#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace corvalis {

class TQXLockup;
class TQXMaskEdit;

// "Internamento": admits one patient into a sector, room and bed under an
// insurer, a specialty and a physician. The confirm button runs the checks
// in their order; the admission is written with the patient's number, phone
// and insurance card in one transaction, and the bed is checked again while
// it is written.
class TfrmInternaPaciente : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    TfrmInternaPaciente(Session &session, QWidget *parent = nullptr);

    // The patient to admit, given by the patient register.
    void SetPaciente(int cdPaciente);
    int patient() const { return m_paciente; }

    // The steps of the buttons, also run by tests.
    void btnConfirmarClick();
    void btnCancelarClick();

    // The admission moment from the date and time fields.
    QDateTime moment() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The room field's keys and the fields' exits; true when the event was
    // taken.
    bool filterFieldEvent(QObject *watched, QEvent *event);

private:
    void buildScreen();
    void clearScreen();
    void loadPatient();
    void insurerExit();
    void insurerFound();
    void enrolmentExit();
    void medicalRecordExit();
    void timeExit();
    void roomExit();
    void openBedSearch();
    void openPatientSearch();
    // The fields as the admission takes them, the moment read once.
    AdmissionRequest request() const;
    bool isEditable(QLineEdit *edit) const;

    int m_paciente = 0;
    TConvenioInfo m_convenio;
    QString m_cartaoGravado;

    QLineEdit *QXEditProntuario = nullptr;
    TQXLockup *QXLkpCD_PACIENTE = nullptr;
    TQXMaskEdit *QXMaskEdtDT_INTERNAMENTO = nullptr;
    TQXMaskEdit *QXMaskEdtHR_INTERNAMENTO = nullptr;
    QLineEdit *QXEdtCARTAO_SUS = nullptr;
    TQXLockup *QXLkpCD_CONVENIO = nullptr;
    TQXMaskEdit *QXDBEdtNR_TELEFONE = nullptr;
    QLineEdit *QXDBEditMatriculaConvenio = nullptr;
    QLineEdit *QXEditGuiaConvenio = nullptr;
    TQXMaskEdit *QXMaskEditDataValidade = nullptr;
    TQXLockup *QXLkpCD_ESPECIALIDADE = nullptr;
    TQXLockup *QXLkpCD_MEDICO = nullptr;
    TQXLockup *QXLkpCD_SETOR = nullptr;
    QLineEdit *QXDBEdtBtnCD_QUARTO = nullptr;
    QToolButton *btnPesquisaQuarto = nullptr;
    QLineEdit *QXDBEdtBtnLEITO = nullptr;
    TQXLockup *QXLkpCD_TIPO_INTERNAMENTO = nullptr;
    QLineEdit *qxEdtDescLeito = nullptr;
    QLineEdit *qxEdtDescQuarto = nullptr;
    QLineEdit *edtNascimento = nullptr;
    QLineEdit *edtSexo = nullptr;
    QLineEdit *edtBairro = nullptr;
    QLineEdit *edtEndereco = nullptr;
    QLineEdit *edtCidade = nullptr;
    QLineEdit *edtTipoQuarto = nullptr;
    QCheckBox *CheckBoxImpressos = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;
};

} // namespace corvalis
