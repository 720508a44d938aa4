#pragma once

#include "EmergencyCareSearchQuery.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QPushButton;

namespace corvalis {

class Session;
class TQXGrid;
class TQXLockup;
class TQXMaskEdit;

// "Pesquisa movimentos do Pronto Atendimento": the pick dialog of the
// emergency-care attendance fields. Lists the attendances of a period (the
// last seven days at first), or every attendance of one patient, newest
// first, optionally only those not finished; the picked attendance code is
// written into the calling field.
class TfrmPesquisaProntoAtendimento : public QDialog
{
    Q_OBJECT
public:
    TfrmPesquisaProntoAtendimento(Session &session, QWidget *owner, QWidget *alvo);
    ~TfrmPesquisaProntoAtendimento() override;

    // Shows the search modally; true when an attendance was picked.
    static bool search(Session &session, QWidget *owner, QWidget *alvo);

    // Lists the attendances for what the header says.
    void refresh();
    // Picks the attendance under the cursor and closes; nothing on an empty list.
    void choose();

    int chosenAttendance() const { return m_escolhido; }
    TQXLockup *patientField() const { return m_lkpCliente; }
    TQXMaskEdit *startDate() const { return m_dtInicial; }
    TQXMaskEdit *endDate() const { return m_dtFinal; }
    QCheckBox *onlyUnfinished() const { return m_naoFinalizados; }
    QPushButton *searchButton() const { return m_pesquisar; }
    TQXGrid *list() const { return m_lista; }

private:
    void searchPatient();
    EmergencyCareSearchQuery::Filtro filter() const;

    Session &m_session;
    EmergencyCareSearchQuery m_query;
    QPointer<QWidget> m_alvo;
    int m_escolhido = 0;

    TQXLockup *m_lkpCliente = nullptr;
    TQXMaskEdit *m_dtInicial = nullptr;
    TQXMaskEdit *m_dtFinal = nullptr;
    QCheckBox *m_naoFinalizados = nullptr;
    QPushButton *m_pesquisar = nullptr;
    TQXGrid *m_lista = nullptr;
};

} // namespace corvalis
