#pragma once

#include "ui/TfrmModeloMdiChild.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace corvalis {

// "Mensagens HL7 pendentes": for each configured peer, how many messages it
// has not acknowledged yet and why the last attempt failed; below, the
// messages still owed to some peer, oldest first.
class TfrmMensagensHL7 : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    explicit TfrmMensagensHL7(Session &session, QWidget *parent = nullptr);

    QLabel *lblSituacao() const { return m_situacao; }
    QTableWidget *grdDestinos() const { return m_destinos; }
    QTableWidget *grdPendentes() const { return m_pendentes; }

public slots:
    void btnAtualizarClick();

private:
    QLabel *m_situacao = nullptr;
    QTableWidget *m_destinos = nullptr;
    QTableWidget *m_pendentes = nullptr;
    QPushButton *m_atualizar = nullptr;
    QPushButton *m_fechar = nullptr;
};

} // namespace corvalis
