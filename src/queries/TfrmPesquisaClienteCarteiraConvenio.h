#pragma once

#include "InsuranceCardSearchQuery.h"
#include "ui/TfrmModeloMdiChild.h"

class QLineEdit;
class QPushButton;

namespace corvalis {

class TQXGrid;

// "Pesquisa clientes pelo número da carteira do convênio": the clerk types
// the number printed on a patient's insurance card and sees the patients
// holding that card; Enter (or a double click) on one opens the patient
// register at that patient. Esc closes.
class TfrmPesquisaClienteCarteiraConvenio : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    explicit TfrmPesquisaClienteCarteiraConvenio(Session &session, QWidget *parent = nullptr);

    QLineEdit *cardField() const { return m_card; }
    QPushButton *searchButton() const { return m_search; }
    TQXGrid *results() const { return m_results; }

    void search();
    // Opens the patient register at the patient under the cursor.
    void openPatient();

signals:
    // Asked to show a patient in the register (the main window opens it).
    void patientChosen(int registro);

private:
    InsuranceCardSearchQuery m_query;
    QLineEdit *m_card = nullptr;
    QPushButton *m_search = nullptr;
    TQXGrid *m_results = nullptr;
};

} // namespace corvalis
