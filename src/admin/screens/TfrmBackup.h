#pragma once

#include "ui/TfrmModeloMdiChild.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace corvalis {

struct DatabaseTarget;

// "Backup dos bancos de dados Corvalis": backs up the main database and, on
// request, the SUS billing database with gbak, each to its own file in the
// chosen folder, showing gbak's lines in the log; and restores a backup into
// a new database, which is opened and counted before the clerk is told it
// worked.
class TfrmBackup : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    static const QString ArquivoPrincipal; // "qxdados.fbk"
    static const QString ArquivoSus; // "hospital.fbk"

    explicit TfrmBackup(Session &session, QWidget *parent = nullptr);

    QCheckBox *chkPrincipal() const { return m_principal; }
    QCheckBox *chkSus() const { return m_sus; }
    QLineEdit *edtDestino() const { return m_destino; }
    QPlainTextEdit *memLog() const { return m_log; }
    QLineEdit *edtArquivoBackup() const { return m_arquivoBackup; }
    QLineEdit *edtNovoBanco() const { return m_novoBanco; }
    bool isRunning() const { return m_rodando; }

public slots:
    void btnBackupClick();
    void btnDestinoClick();
    void btnArquivoBackupClick();
    void btnRestaurarClick();

protected:
    bool FormCloseQuery() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DatabaseTarget mainTarget() const;
    DatabaseTarget susTarget() const;
    void appendLog(const QString &line);

    QCheckBox *m_principal = nullptr;
    QCheckBox *m_sus = nullptr;
    QLineEdit *m_destino = nullptr;
    QToolButton *m_btnDestino = nullptr;
    QPushButton *m_backup = nullptr;
    QPlainTextEdit *m_log = nullptr;
    QLineEdit *m_arquivoBackup = nullptr;
    QToolButton *m_btnArquivoBackup = nullptr;
    QLineEdit *m_novoBanco = nullptr;
    QPushButton *m_restaurar = nullptr;
    bool m_rodando = false;
};

} // namespace corvalis
