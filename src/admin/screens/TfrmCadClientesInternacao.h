#pragma once

#include "TfrmCadClientes.h"

class QGroupBox;
class QRadioButton;

namespace corvalis {

// The admission desk's patient register: the patient register with the
// choice "Ação:" between registering only ("Cadastro") and registering and
// then admitting ("Internamento"). After a save with "Internamento" the
// patient's status decides whether the admission screen opens for them.
class TfrmCadClientesInternacao : public TfrmCadClientes
{
    Q_OBJECT
public:
    enum Acao { Cadastro = 0, Internamento = 1 };

    explicit TfrmCadClientesInternacao(Session &session, QWidget *parent = nullptr);

    int chosenAction() const;
    void setChosenAction(int acao);
    QGroupBox *rgAcao() const { return m_acao; }
    // The patient last handed to the admission screen (0 when none yet).
    int referredPatient() const { return m_encaminhado; }

public slots:
    void btnGravarClick() override;
    void btnCancelarClick() override;

protected:
    void recordLoaded() override;
    void newRecordPrepared() override;
    void afterSave() override;

private:
    void applyStatus();
    void proceed(int cdPaciente, int acao);
    // Opens the admission screen for the patient, modally, and frees it
    // when it closes.
    void openAdmission(int cdPaciente);

    QGroupBox *m_acao = nullptr;
    QRadioButton *m_cadastro = nullptr;
    QRadioButton *m_internamento = nullptr;
    bool m_prosseguir = false;
    int m_encaminhado = 0;
};

} // namespace corvalis
