#pragma once

#include "BedBoard.h"
#include "ui/TfrmModeloMdiChild.h"

class QLineEdit;
class QPushButton;

namespace corvalis {

class TQXGrid;

// "Visualiza status [ Setor - Quarto - Leito ]": how many beds of each
// sector and room are free, occupied, interdicted or inactive at a typed
// moment, and the status of every bed, as a drill-down sectors, rooms of the
// chosen sector, beds of the chosen room. Read-only.
class TfrmVisualizaStatusQSL : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    TfrmVisualizaStatusQSL(Session &session, QWidget *parent = nullptr);

    // "Visualizar": refuses a moment that is not a date and time or lies in
    // the future (the grids keep their rows), otherwise reads the board.
    void btnVisualizarClick();
    // Reads the three levels again at the typed minute, keeping the rows the
    // clerk chose and where the grids were scrolled.
    void UpdateTabelas();

    const QDateTime &moment() const { return m_board.momento; }
    TQXGrid *sectors() const { return m_setores; }
    TQXGrid *rooms() const { return m_quartos; }
    TQXGrid *beds() const { return m_leitos; }

private:
    void buildScreen();
    // Another workstation changed beds, admissions or discharges.
    void refreshLive();
    void showRooms();
    void showBeds();

    BedBoard m_board;
    bool m_mostraAgora = true;
    QLineEdit *m_dataHora = nullptr;
    QPushButton *m_visualizar = nullptr;
    TQXGrid *m_setores = nullptr;
    TQXGrid *m_quartos = nullptr;
    TQXGrid *m_leitos = nullptr;
};

} // namespace corvalis
