#pragma once

#include "ui/TfrmModeloMdiChild.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace corvalis {

// "Manutenção do sistema": rewrites every patient's telephone numbers in one
// format (TelephoneCorrection), with a status line and a progress bar.
class TfrmManutencaoSistema : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    explicit TfrmManutencaoSistema(Session &session, QWidget *parent = nullptr);

    QLabel *lblStatus() const { return m_status; }
    QProgressBar *progress() const { return m_progresso; }

public slots:
    void btnCorrigirClick();

protected:
    bool FormCloseQuery() override;

private:
    void showStatus(const QString &status);

    QCheckBox *m_telefone = nullptr;
    QPushButton *m_corrigir = nullptr;
    QProgressBar *m_progresso = nullptr;
    QLabel *m_status = nullptr;
    bool m_rodando = false;
};

} // namespace corvalis
