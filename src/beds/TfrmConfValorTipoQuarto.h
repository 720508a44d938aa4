#pragma once

#include "ui/TfrmModeloMdiChild.h"

#include <memory>

class QAction;
class QLineEdit;
class QPushButton;

namespace corvalis {

class RoomTypeRates;
class TQXGrid;
class TQXLockup;

// "Configuração de valor por tipo de aposento": the daily rate of a room
// type for each insurer. The grid lists the type's rates; its menu edits or
// deletes the row the clerk selected.
class TfrmConfValorTipoQuarto : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    explicit TfrmConfValorTipoQuarto(Session &session, QWidget *parent = nullptr);
    ~TfrmConfValorTipoQuarto() override;

    TQXLockup *roomType() const { return QXLkpCD_TP_QUARTO; }
    TQXLockup *insurer() const { return QXLkpCD_CONVENIO; }
    QLineEdit *value() const { return edtVALOR; }
    TQXGrid *grid() const { return grdValores; }
    QAction *editAction() const { return actEditar; }
    QAction *deleteAction() const { return actExcluir; }

    // The value typed in "Valor da diária:" ("1.234,56"); NaN when it is not a number.
    double typedValue() const;
    static QString valueText(double amount);

public slots:
    void roomTypeFound();
    void insurerFound();
    void btnAdicionarClick();
    void actEditarExecute();
    void actExcluirExecute();

private:
    void prepareNew();
    void loadGrid();
    QWidget *focusFor(int campo) const;

    std::unique_ptr<RoomTypeRates> m_rates;
    TQXLockup *QXLkpCD_TP_QUARTO = nullptr;
    TQXLockup *QXLkpCD_CONVENIO = nullptr;
    QLineEdit *edtVALOR = nullptr;
    QPushButton *btnAdicionar = nullptr;
    TQXGrid *grdValores = nullptr;
    QAction *actEditar = nullptr;
    QAction *actExcluir = nullptr;
};

} // namespace corvalis
