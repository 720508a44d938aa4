#pragma once

#include "ui/TfrmModeloMdiChild.h"

#include <functional>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace corvalis {

struct ImportProgress;

// "Importação de tabelas externas": loads the month's SUS unified procedure
// table (a zip archive) and the drug and material price list (a text file),
// showing each step in the status bar and the work done in the progress
// bars. An import may be cancelled; a cancelled or refused import changes
// nothing.
class TfrmImportaTabelasExternas : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    explicit TfrmImportaTabelasExternas(Session &session, QWidget *parent = nullptr);

    QLineEdit *sigtapFile() const { return m_arquivoSigtap; }
    QLineEdit *brasindiceFile() const { return m_arquivoBrasindice; }
    QPushButton *importSigtapButton() const { return m_importarSigtap; }
    QPushButton *importBrasindiceButton() const { return m_importarBrasindice; }
    QPushButton *cancelButton() const { return m_cancelar; }
    QProgressBar *mainProgress() const { return m_pbPrincipal; }
    QProgressBar *secondaryProgress() const { return m_pbSecundario; }
    QStatusBar *statusLine() const { return m_status; }
    bool isImporting() const { return m_importando; }

    // What the file dialogs answer: a file that exists goes into the field
    // and allows its import; otherwise the import is not allowed and the
    // field keeps what it had.
    void sigtapFileChosen(const QString &path);
    void brasindiceFileChosen(const QString &path);

    // "Status: ..." as the status bar shows a step.
    static QString statusText(const QString &status);

public slots:
    void btnArquivoSigtapClick();
    void btnArquivoBrasindiceClick();
    void btnImportarSigtapClick();
    void btnImportarBrasindiceClick();
    void btnCancelarClick();

protected:
    bool FormCloseQuery() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setStatus(const QString &status);
    void run(QProgressBar *bar, const std::function<void(const ImportProgress &)> &work);

    QLineEdit *m_arquivoSigtap = nullptr;
    QLineEdit *m_arquivoBrasindice = nullptr;
    QPushButton *m_botaoArquivoSigtap = nullptr;
    QPushButton *m_botaoArquivoBrasindice = nullptr;
    QPushButton *m_importarSigtap = nullptr;
    QPushButton *m_importarBrasindice = nullptr;
    QPushButton *m_cancelar = nullptr;
    QProgressBar *m_pbPrincipal = nullptr;
    QProgressBar *m_pbSecundario = nullptr;
    QStatusBar *m_status = nullptr;
    bool m_importando = false;
    bool m_cancelPedido = false;
};

} // namespace corvalis
