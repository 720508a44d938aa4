#pragma once

#include "SurgeryStatistics.h"
#include "TfrmModeloFormInternacao.h"

#include <array>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace corvalis {

class TQXMaskEdit;

// "Estatística - Anestesiologia": the surgical and anaesthesia facts of one
// admission or emergency-care attendance, stored as one record per
// attendance under the kind of attendance it was loaded as.
class TfrmComplementaEstatisticaAnestesiologia : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    TfrmComplementaEstatisticaAnestesiologia(Session &session, QWidget *parent = nullptr);

    // The steps of the fields and buttons, also run by tests.
    void edtAtendimentoExit();
    void btnGravarClick();
    void btnCancelarClick();
    // Chooses the kind of attendance (1 admission, 2 emergency care).
    void setAttendanceType(int tipo);
    // Chooses a size (-1 none) or a group's answer (empty: none).
    void setSurgerySize(int porte);
    void setAnswer(SurgeryStatistics::Group group, std::optional<bool> sim);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildScreen();
    void reset();
    void applyRules();
    void display(const TEstatCirurgia &e);
    void search();
    int surgerySize() const;

    SurgeryStatistics::Kind m_tipo = SurgeryStatistics::Kind::Admission;
    SurgeryStatistics::Attendance m_atendimento;
    TEstatCirurgia m_shown;

    QRadioButton *rbInternacao = nullptr;
    QRadioButton *rbProntoAtendimento = nullptr;
    QLineEdit *edtAtendimento = nullptr;
    QToolButton *btnPesquisa = nullptr;
    QLineEdit *edtCliente = nullptr;
    QLineEdit *edtDtAtendimento = nullptr;
    QLineEdit *edtConvenio = nullptr;
    QLineEdit *edtMedico = nullptr;
    QButtonGroup *m_porte = nullptr;
    TQXMaskEdit *edtDataCirurgia = nullptr;
    std::array<QGroupBox *, SurgeryStatistics::GroupCount> m_grupos {};
    std::array<QButtonGroup *, SurgeryStatistics::GroupCount> m_respostas {};
    QPushButton *btnGravar = nullptr;
    QPushButton *btnCancelar = nullptr;
};

} // namespace corvalis
