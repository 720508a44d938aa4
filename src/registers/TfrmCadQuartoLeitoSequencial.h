#pragma once

#include "definitions/LeitosSequenciais.h"
#include "ui/TfrmModeloMdiChild.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace corvalis {

class TQXGrid;
class TQXLockup;

// Creates a room's beds in sequence ("Quarto e leito seqüencial"): the
// room, the first number, how many, how they are named. Beds the room
// already has are refused before anything is written; the new beds are
// written together or not at all.
class TfrmCadQuartoLeitoSequencial : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    explicit TfrmCadQuartoLeitoSequencial(Session &session, QWidget *parent = nullptr);

    LeitosSequenciais::Pedido request() const;

public slots:
    void btnConfirmarClick();
    void btnCancelarClick();

private:
    void loadBeds();
    void showPreview();
    void clear();

    TQXLockup *m_quarto = nullptr;
    QSpinBox *m_primeiro = nullptr;
    QSpinBox *m_quantidade = nullptr;
    QLineEdit *m_prefixo = nullptr;
    QRadioButton *m_numeros = nullptr;
    QRadioButton *m_letras = nullptr;
    QLineEdit *m_tipo = nullptr;
    QLabel *m_previa = nullptr;
    TQXGrid *m_leitos = nullptr;
    QPushButton *m_confirmar = nullptr;
    QPushButton *m_cancelar = nullptr;
    QPushButton *m_fechar = nullptr;
};

} // namespace corvalis
