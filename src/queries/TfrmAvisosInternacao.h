#pragma once

#include "TfrmModeloFormInternacao.h"

#include <QDateTime>

class QLabel;
class QTimer;

namespace corvalis {

// "Informações": the small panel pinned to the upper right corner of the
// workspace after login, with the day's admission counters of the whole
// hospital (kept current as other workstations admit and discharge) and the
// clerk's connection data. It takes no input.
class TfrmAvisosInternacao : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    static constexpr int Width = 187;

    explicit TfrmAvisosInternacao(Session &session, QWidget *parent = nullptr);

    QString line(const char *objectName) const;
    // Reads the counters again.
    void loadCounters();
    // Puts the panel back in the upper right corner of its workspace.
    void pin();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTimeConnected();

    QDateTime m_lastLogon;
    bool m_pinning = false;
    QLabel *lblInternamentosDia = nullptr;
    QLabel *lblPacientesInternados = nullptr;
    QLabel *lblAltasDia = nullptr;
    QLabel *lblObitosDia = nullptr;
    QLabel *lblTotalClientesHospital = nullptr;
    QLabel *lblTempoConectado = nullptr;
    QLabel *lblHoraAcesso = nullptr;
    QLabel *lblUsuario = nullptr;
    QLabel *lblIP = nullptr;
    QTimer *m_clock = nullptr;
};

} // namespace corvalis
