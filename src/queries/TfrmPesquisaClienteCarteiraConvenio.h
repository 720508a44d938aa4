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
// register at that patient in the main window. Esc closes.
class TfrmPesquisaClienteCarteiraConvenio : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    // The screen class of the patient register the search opens.
    static const QString RegisterClass;

    explicit TfrmPesquisaClienteCarteiraConvenio(Session &session, QWidget *parent = nullptr);

    QLineEdit *cardField() const { return m_card; }
    QPushButton *searchButton() const { return m_search; }
    TQXGrid *results() const { return m_results; }

    void search();
    // Opens the patient register at the patient under the cursor.
    void openPatient();

signals:
    // The patient chosen, before the register opens at it.
    void patientChosen(int registro);

private:
    InsuranceCardSearchQuery m_query;
    QLineEdit *m_card = nullptr;
    QPushButton *m_search = nullptr;
    TQXGrid *m_results = nullptr;
};

} // namespace corvalis
