#pragma once

#include "db/RowSet.h"
#include "ui/TfrmModeloMdiChild.h"

#include <QDate>

class QPushButton;

namespace corvalis {

class RecordCard;
class TQXGrid;
class TQXMaskEdit;

// "Visualiza clientes que receberam alta no periodo": the discharges of a
// period of whole days with each one's card. It follows the discharges
// other workstations write (or undo), back on the row the clerk had chosen.
class TfrmVisualizaAltaPacientes : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    TfrmVisualizaAltaPacientes(Session &session, QWidget *parent, const QDate &inicio, const QDate &fim);

    TQXMaskEdit *startDate() const { return edtDataInicial; }
    TQXMaskEdit *endDate() const { return edtDataFinal; }
    TQXGrid *discharges() const { return grdAltas; }
    QPushButton *printButton() const { return btnImprimir; }
    RecordCard *card() const { return m_card; }

public slots:
    void btnPesquisarClick();
    // The period last searched, as the list shows it, in the preview.
    void btnImprimirClick();

private:
    // Checks the dates and reloads; answers false when a date was refused.
    bool search();
    void reload();
    void showCard();

    QDate m_start;
    QDate m_end;
    RowSet m_cards;
    TQXMaskEdit *edtDataInicial = nullptr;
    TQXMaskEdit *edtDataFinal = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    TQXGrid *grdAltas = nullptr;
    RecordCard *m_card = nullptr;
};

} // namespace corvalis
