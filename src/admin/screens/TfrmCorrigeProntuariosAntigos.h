#pragma once

#include "ui/TfrmModeloMdiChild.h"

class QLabel;
class QPushButton;

namespace corvalis {

// "Correção de prontuários antigos": counts the duplicated medical-record
// numbers, offers to settle them and brings every number to the current
// format.
class TfrmCorrigeProntuariosAntigos : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    explicit TfrmCorrigeProntuariosAntigos(Session &session, QWidget *parent = nullptr);

    QLabel *lblOperacao() const { return m_operacao; }
    QLabel *lblCliente() const { return m_cliente; }
    QLabel *lblProntuario() const { return m_prontuario; }

public slots:
    void btnAcertarClick();

private:
    void operation(const QString &texto);
    bool reformat();

    QLabel *m_operacao = nullptr;
    QLabel *m_cliente = nullptr;
    QLabel *m_prontuario = nullptr;
    QPushButton *m_acertar = nullptr;
    int m_mantidos = 0; // patients the last pass left as they were
};

} // namespace corvalis
