#pragma once

#include "AdmissionSearchQuery.h"
#include "TPesquisaInternadoTF.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QRadioButton;

namespace corvalis {

class Session;
class TQXGrid;
class TQXLockup;

// "Pesquisa de internações": the pick dialog of the admission-code fields.
// The clerk chooses a patient (typing the code, or F6 for the patient
// search), sees every in-patient admission of that patient, open or
// discharged, with the details of the one under the cursor, and picks one;
// its code is written into the calling field (looked up when the field is
// a lookup).
//
//     TfrmPesquisaInternacao::search(session(), this, TTipoResult::trInternacao,
//                                       m_internacao, TPesquisaInternadoTF::tpiTodos);
class TfrmPesquisaInternacao : public QDialog
{
    Q_OBJECT
public:
    TfrmPesquisaInternacao(Session &session, QWidget *owner, TTipoResult tipo, QWidget *alvo,
                           TPesquisaInternadoTF filtro);
    ~TfrmPesquisaInternacao() override;

    // Shows the search modally; true when an admission was picked.
    static bool search(Session &session, QWidget *owner, TTipoResult tipo, QWidget *alvo, TPesquisaInternadoTF filtro);

    // Loads a patient: details, admissions, focus on the list.
    void loadPatient(int registro);
    // Picks the admission under the cursor (when there is one) and closes.
    void choose();

    int patientLoaded() const { return m_cliente; }
    int chosenAdmission() const { return m_escolhida; }
    TTipoResult resultType() const { return m_tipo; }
    TQXLockup *patientField() const { return m_lkpCliente; }
    TQXGrid *list() const { return m_lista; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *readOnlyField(const QString &nome);
    void searchPatient();
    void showDetails();
    void clearDetails();

    Session &m_session;
    AdmissionSearchQuery m_query;
    TTipoResult m_tipo;
    QPointer<QWidget> m_alvo;
    int m_cliente = 0;
    int m_escolhida = 0;

    QRadioButton *m_rbInternados = nullptr;
    QRadioButton *m_rbTodos = nullptr;
    TQXLockup *m_lkpCliente = nullptr;
    TQXGrid *m_lista = nullptr;

    QLineEdit *m_nascimento = nullptr;
    QLineEdit *m_prontuario = nullptr;
    QLineEdit *m_cpf = nullptr;
    QLineEdit *m_documento = nullptr;
    QLineEdit *m_sexo = nullptr;
    QLineEdit *m_pai = nullptr;
    QLineEdit *m_mae = nullptr;

    QLineEdit *m_setor = nullptr;
    QLineEdit *m_tipoAposento = nullptr;
    QLineEdit *m_tipoLeito = nullptr;
    QLineEdit *m_medico = nullptr;
    QLineEdit *m_quarto = nullptr;
    QLineEdit *m_leito = nullptr;
    QLineEdit *m_nmQuarto = nullptr;
    QLineEdit *m_nmLeito = nullptr;
};

} // namespace corvalis
