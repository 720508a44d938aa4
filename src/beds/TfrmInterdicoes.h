#pragma once

#include "StartInterdiction.h"
#include "TfrmModeloFormInternacao.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace corvalis {

class InterdictionFields;
class TQXLockup;

// "Inicia Interdições": takes a bed, a room (with its beds) or a sector
// (with its rooms and their beds) out of use from the moment the blank
// interdiction was prepared, to the minute.
class TfrmInterdicoes : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    TfrmInterdicoes(Session &session, QWidget *parent = nullptr);

    // The steps of the fields and buttons, also run by tests.
    void cbxTipoChange();
    void btnPesquisaQuartoClick();
    void btnGravarClick();
    void btnCancelarClick();

    InterdictionFields *fields() const { return m_campos; }
    QDateTime start() const { return m_inicio; }

private:
    void buildScreen();
    void prepare();
    StartInterdiction::Pedido request() const;
    QWidget *focusFor(Recusa::Campo campo) const;

    QDateTime m_inicio;
    InterdictionFields *m_campos = nullptr;
    TQXLockup *m_setor = nullptr;
    QLineEdit *m_data = nullptr;
    QLineEdit *m_hora = nullptr;
    QPlainTextEdit *m_observacoes = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_gravar = nullptr;
    QPushButton *m_cancelar = nullptr;
};

} // namespace corvalis
