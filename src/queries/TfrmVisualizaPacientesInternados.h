#pragma once

#include "db/RowSet.h"
#include "ui/TfrmModeloMdiChild.h"

class QPushButton;

namespace corvalis {

class RecordCard;
class TQXGrid;

// "Relação de clientes internados": who is in hospital now, one
// alphabetical list with each patient's card, or grouped by specialty with
// a count each (FL_AGRUPA_ESPECIALIDADE_F11). It reloads whenever it becomes
// the active window and when another workstation admits, moves or
// discharges, back on the patient the clerk had chosen.
class TfrmVisualizaPacientesInternados : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    explicit TfrmVisualizaPacientesInternados(Session &session, QWidget *parent = nullptr);

    bool grouped() const { return m_grouped; }
    TQXGrid *specialties() const { return grdEspecialidades; }
    TQXGrid *admissions() const { return grdInternados; }
    RecordCard *card() const { return m_card; }
    QPushButton *printButton() const { return btnImprimir; }

    // Reads the lists again at the current moment.
    void UpdateTabelas();
    // Who is in hospital now, in the preview.
    void btnImprimirClick();

protected:
    void changeEvent(QEvent *event) override;

private:
    void showAdmissions();
    void showCard();

    bool m_grouped = false;
    QDateTime m_moment;
    RowSet m_cards;
    TQXGrid *grdEspecialidades = nullptr;
    TQXGrid *grdInternados = nullptr;
    RecordCard *m_card = nullptr;
    QPushButton *btnImprimir = nullptr;
};

} // namespace corvalis
