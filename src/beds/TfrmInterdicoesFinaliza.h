#pragma once

#include "EndInterdiction.h"
#include "TfrmModeloFormInternacao.h"

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvalis {

class InterdictionFields;
class TQXLockup;

// "Encerramento de interdições": ends the open interdiction of a bed, a room
// (with its beds when asked) or a sector (with its rooms and their beds when
// asked). An item beneath an open interdiction cannot be ended on its own.
class TfrmInterdicoesFinaliza : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    TfrmInterdicoesFinaliza(Session &session, QWidget *parent = nullptr);

    // The steps of the fields and buttons, also run by tests.
    void cbxTipoChange();
    void QXLkpSetorFound();
    void btnPesquisaQuartoClick();
    // Loads the open interdiction of the room (and bed) in the fields.
    void loadRoom();
    void btnConfirmarClick();
    void btnCancelarClick();

    InterdictionFields *fields() const { return m_campos; }
    bool isLoaded() const { return m_aberta.has_value(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildScreen();
    void prepare();
    void display(const EndInterdiction::Aberta &aberta);
    void showRefusalAndFocus(const Recusa &recusa);

    std::optional<EndInterdiction::Aberta> m_aberta;
    InterdictionFields *m_campos = nullptr;
    TQXLockup *m_setor = nullptr;
    QCheckBox *m_quartosDoSetor = nullptr;
    QCheckBox *m_leitosDoQuarto = nullptr;
    QLineEdit *m_inicio = nullptr;
    QLineEdit *m_observacoes = nullptr;
    QLineEdit *m_dataFim = nullptr;
    QLineEdit *m_horaFim = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_confirmar = nullptr;
    QPushButton *m_cancelar = nullptr;
};

} // namespace corvalis
