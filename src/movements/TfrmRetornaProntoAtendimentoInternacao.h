#pragma once

#include "EmergencyCareReturn.h"
#include "TfrmModeloFormInternacao.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace corvalis {

class TQXLockup;
class TQXMaskEdit;
class TransferDestinationFields;

// "Retorno de internações do pronto atendimento": the admissions of a month
// that went to emergency care are listed; the clerk marks those that come
// back and gives each its proper discharge. Each marked admission is
// returned in its own transaction.
class TfrmRetornaProntoAtendimentoInternacao : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    TfrmRetornaProntoAtendimentoInternacao(Session &session, QWidget *parent = nullptr);

    // The steps of the buttons and of the grid, also run by tests.
    void btnFiltrarClick();
    void btnConfirmaClick();
    void btnCancelaClick();
    void toggleRow(int row); // a click in the "Retornar" cell
    void storeMoment(); // the button beside "Data/Hora da alta:"

    const QList<EmergencyReturnRow> &rows() const { return m_rows; }
    int modifiedCount() const { return m_modified; }

private:
    void buildScreen();
    void reset();
    void fillMonths();
    void showRows();
    void currentRowChanged(int row);
    void panelFromRow();
    void panelToRow();
    void updatePanelState();
    void dischargeTypeFound();
    void updateStatus();
    QString searchStatus() const;
    QString modifiedStatus() const;

    EmergencyCareReturn m_return;
    QList<EmergencyReturnRow> m_rows;
    int m_current = -1;
    int m_modified = 0;
    bool m_filling = false;

    QComboBox *cbxAno = nullptr;
    QComboBox *cbxMes = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QTableWidget *grdRetorno = nullptr;
    QWidget *pnlAlta = nullptr;
    TQXLockup *QXLkpCD_TIPO_ALTA = nullptr;
    QLineEdit *edtDocObito = nullptr;
    TQXMaskEdit *QXMaskEdtDT_ALTA = nullptr;
    TQXMaskEdit *QXMaskEdtHR_ALTA = nullptr;
    QToolButton *btnGravaData = nullptr;
    TransferDestinationFields *m_destino = nullptr;
    QLabel *lblTotalPesquisa = nullptr;
    QLabel *lblTotalModificados = nullptr;
    QPushButton *btnConfirma = nullptr;
    QPushButton *btnCancela = nullptr;
};

} // namespace corvalis
