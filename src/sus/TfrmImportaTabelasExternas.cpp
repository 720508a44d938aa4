/*
 * Window for two imports: a SIGTAP zip archive and a Brasíndice text file, each chosen with a file
 * dialog or with F6 in its read-only field. Both import buttons go through run. It disables the
 * pickers, fields and import buttons, enables Cancelar, and hands the work an ImportProgress. Its
 * callbacks update the status bar and the chosen progress bar, then pump events so a Cancel click
 * can set m_cancelPedido during the work. m_importando is true while run works, and FormCloseQuery
 * refuses to close the window during that time.
 */
#include "TfrmImportaTabelasExternas.h"

#include "BrasindiceImport.h"
#include "ImportProgress.h"
#include "ImportRefused.h"
#include "TQXImportaTabelaUnificada.h"
#include "db/DatabaseError.h"
#include "services/Session.h"
#include "ui/Application.h"
#include "ui/ButtonsBusy.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// At most this many divergences are listed in the dialog; any beyond it are summed up as a count.
constexpr int DivergenciasMostradas = 20;

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Auto-default is turned off for every button built here.
    b->setAutoDefault(false);
    return b;
}

QLineEdit *fileField(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // The field is read-only, so its text changes only through sigtapFileChosen or
    // brasindiceFileChosen.
    e->setReadOnly(true);
    e->setMinimumWidth(420);
    return e;
}

QProgressBar *bar(const char *name, QWidget *parent)
{
    auto *b = new QProgressBar(parent);
    b->setObjectName(QString::fromLatin1(name));
    // The bar shows a percentage; run's progress callback maps done and total onto this 0 to 100
    // range.
    b->setRange(0, 100);
    b->setValue(0);
    return b;
}

} // namespace

TfrmImportaTabelasExternas::TfrmImportaTabelasExternas(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
{
    setObjectName(QStringLiteral("frmImportaTabelasExternas"));
    setWindowTitle(QStringLiteral("Importação de tabelas externas"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;

    m_arquivoSigtap = fileField("edtArquivoSigtap", this);
    m_botaoArquivoSigtap = button(QStringLiteral("..."), "btnArquivoSigtap", this);
    m_importarSigtap = button(QStringLiteral("Importar SIGTAP"), "btnImportarSigtap", this);
    auto *rotuloSigtap = new QLabel(QStringLiteral("Arquivo de importação SIGTAP:"), this);
    rotuloSigtap->setBuddy(m_arquivoSigtap);
    grid->addWidget(rotuloSigtap, 0, 0, 1, 3);
    grid->addWidget(m_arquivoSigtap, 1, 0);
    grid->addWidget(m_botaoArquivoSigtap, 1, 1);
    grid->addWidget(m_importarSigtap, 1, 2);

    m_arquivoBrasindice = fileField("edtArquivoBrasindice", this);
    m_botaoArquivoBrasindice = button(QStringLiteral("..."), "btnArquivoBrasindice", this);
    m_importarBrasindice = button(QStringLiteral("Importar Brasíndice"), "btnImportarBrasindice", this);
    auto *rotuloBrasindice = new QLabel(QStringLiteral("Arquivo de importação BRASÍNDICE:"), this);
    rotuloBrasindice->setBuddy(m_arquivoBrasindice);
    grid->addWidget(rotuloBrasindice, 2, 0, 1, 3);
    grid->addWidget(m_arquivoBrasindice, 3, 0);
    grid->addWidget(m_botaoArquivoBrasindice, 3, 1);
    grid->addWidget(m_importarBrasindice, 3, 2);
    grid->setColumnStretch(0, 1);
    layout->addLayout(grid);

    m_pbPrincipal = bar("pbPrincipal", this);
    m_pbSecundario = bar("pbSecundario", this);
    layout->addWidget(m_pbPrincipal);
    layout->addWidget(m_pbSecundario);
    auto *linhaCancelar = new QHBoxLayout;
    m_cancelar = button(QStringLiteral("Cancelar"), "btnCancelar", this);
    // Cancel is enabled only inside run, between the start and end of an import.
    m_cancelar->setEnabled(false);
    linhaCancelar->addStretch(1);
    linhaCancelar->addWidget(m_cancelar);
    layout->addLayout(linhaCancelar);
    layout->addStretch(1);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setSizeGripEnabled(false);
    layout->addWidget(m_status);

    // The filter lets F6 pressed in either field open that field's file dialog.
    for (QLineEdit *e : {m_arquivoSigtap, m_arquivoBrasindice})
        e->installEventFilter(this);
    ErrorBoundary::connect(m_botaoArquivoSigtap, &QPushButton::clicked, this,
                           &TfrmImportaTabelasExternas::btnArquivoSigtapClick);
    ErrorBoundary::connect(m_botaoArquivoBrasindice, &QPushButton::clicked, this,
                           &TfrmImportaTabelasExternas::btnArquivoBrasindiceClick);
    ErrorBoundary::connect(m_importarSigtap, &QPushButton::clicked, this,
                           &TfrmImportaTabelasExternas::btnImportarSigtapClick);
    ErrorBoundary::connect(m_importarBrasindice, &QPushButton::clicked, this,
                           &TfrmImportaTabelasExternas::btnImportarBrasindiceClick);
    ErrorBoundary::connect(m_cancelar, &QPushButton::clicked, this, &TfrmImportaTabelasExternas::btnCancelarClick);

    // Each import button stays disabled until its file-chosen method accepts an existing file.
    m_importarSigtap->setEnabled(false);
    m_importarBrasindice->setEnabled(false);
    setStatus(QStringLiteral("Sem informação"));
    resize(640, 260);
}

// A step without its own ending gets a period: "Done" becomes "Status: Done.", while "Done!"
// becomes "Status: Done!".
QString TfrmImportaTabelasExternas::statusText(const QString &status)
{
    // Steps that end in their own punctuation keep it.
    const bool ends = status.endsWith(u'.') || status.endsWith(u'!') || status.endsWith(u'?');
    return QStringLiteral("Status: ") + status + (ends ? QString() : QStringLiteral("."));
}

void TfrmImportaTabelasExternas::setStatus(const QString &status)
{
    m_status->showMessage(statusText(status));
    // repaint paints at once, so a step shows even when set in the middle of long work before
    // control returns to the event loop.
    m_status->repaint();
}

bool TfrmImportaTabelasExternas::eventFilter(QObject *watched, QEvent *event)
{
    // F6 opens a dialog only while that field's "..." button is enabled, and the key is consumed
    // then; any other case falls through to the base filter.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F6) {
        if (watched == m_arquivoSigtap && m_botaoArquivoSigtap->isEnabled()) {
            btnArquivoSigtapClick();
            return true;
        }
        if (watched == m_arquivoBrasindice && m_botaoArquivoBrasindice->isEnabled()) {
            btnArquivoBrasindiceClick();
            return true;
        }
    }
    return TfrmModeloMdiChild::eventFilter(watched, event);
}

void TfrmImportaTabelasExternas::sigtapFileChosen(const QString &path)
{
    // isFile is false for missing paths and for folders; in both cases the import button is
    // disabled and the field keeps its text.
    const bool existe = QFileInfo(path).isFile();
    if (existe)
        m_arquivoSigtap->setText(path);
    m_importarSigtap->setEnabled(existe);
}

void TfrmImportaTabelasExternas::brasindiceFileChosen(const QString &path)
{
    const bool existe = QFileInfo(path).isFile();
    if (existe)
        m_arquivoBrasindice->setText(path);
    m_importarBrasindice->setEnabled(existe);
}

void TfrmImportaTabelasExternas::btnArquivoSigtapClick()
{
    // The dialog starts from the current field text; cancelling it returns an empty path, which
    // leaves field and button as they were.
    const QString path
        = QFileDialog::getOpenFileName(this, QStringLiteral("Arquivo de importação SIGTAP"), m_arquivoSigtap->text(),
                                       QStringLiteral("Arquivos Compactados (*.zip)"));
    if (!path.isEmpty())
        sigtapFileChosen(path);
}

void TfrmImportaTabelasExternas::btnArquivoBrasindiceClick()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Arquivo de importação BRASÍNDICE"),
                                                      m_arquivoBrasindice->text(),
                                                      QStringLiteral("Arquivo de Texto - BRASINDICE (*.txt)"));
    if (!path.isEmpty())
        brasindiceFileChosen(path);
}

void TfrmImportaTabelasExternas::btnCancelarClick()
{
    // Only a flag is set; the running work sees it through cancelRequested whenever it asks.
    m_cancelPedido = true;
}

bool TfrmImportaTabelasExternas::FormCloseQuery()
{
    if (m_importando) {
        Dialogs::information(QStringLiteral("Há uma importação em andamento: cancele-a antes de fechar a tela."),
                             windowTitle(), this);
        return false;
    }
    return TfrmModeloMdiChild::FormCloseQuery();
}

void TfrmImportaTabelasExternas::run(QProgressBar *progressBar, const std::function<void(const ImportProgress &)> &work)
{
    // The file fields are in the busy list too, so neither choice can change while the work runs.
    ButtonsBusy ocupado({m_importarSigtap, m_importarBrasindice, m_botaoArquivoSigtap, m_botaoArquivoBrasindice,
                         m_arquivoSigtap, m_arquivoBrasindice});
    m_importando = true;
    // Clearing the flag here keeps a Cancel click from an earlier run from stopping this one.
    m_cancelPedido = false;
    m_cancelar->setEnabled(true);
    progressBar->setValue(0);

    // Long work runs here, on the window's thread: between rows the window
    // paints, and the cancel button is heard.
    ImportProgress progress;
    // processEvents lets the window repaint and a Cancel click arrive while the work continues on
    // this same thread; that same re-entry is why closing is refused while m_importando is set.
    progress.status = [this](const QString &status) {
        setStatus(status);
        QCoreApplication::processEvents();
    };
    progress.progress = [progressBar](qint64 done, qint64 total) {
        // Multiplying before dividing, in 64 bits, keeps the percentage exact: 250 done of 1000
        // gives 25, and a total of 0 gives 0 instead of dividing by zero.
        progressBar->setValue(total > 0 ? int(done * 100 / total) : 0);
        QCoreApplication::processEvents();
    };
    progress.cancelRequested = [this] { return m_cancelPedido; };

    try {
        work(progress);
    } catch (const ImportRefused &e) {
        // wasCancelled tells a cancellation, shown as information with a status line, from a
        // refusal, shown as a warning.
        if (e.wasCancelled()) {
            setStatus(QStringLiteral("Importação cancelada."));
            Dialogs::information(e.message(), windowTitle(), this);
        } else {
            Dialogs::warning(e.message(), windowTitle(), this);
        }
    } catch (const DatabaseError &e) {
        Application::reportException(e);
    }
    // This is reached after a normal end or after either caught exception, re-enabling the window
    // for the next import.
    m_cancelar->setEnabled(false);
    m_importando = false;
}

void TfrmImportaTabelasExternas::btnImportarSigtapClick()
{
    const QString path = m_arquivoSigtap->text();
    // The file is checked again because it may have been removed since it was chosen.
    if (!QFileInfo(path).isFile())
        return;
    run(m_pbPrincipal, [this, path](const ImportProgress &progress) {
        TQXImportaTabelaUnificada(services().connection, progress).importArchive(path);
    });
}

void TfrmImportaTabelasExternas::btnImportarBrasindiceClick()
{
    const QString path = m_arquivoBrasindice->text();
    if (!QFileInfo(path).isFile())
        return;
    run(m_pbSecundario, [this, path](const ImportProgress &progress) {
        const BrasindiceImport::Resultado r = BrasindiceImport(services().connection, progress).importFile(path);
        if (r.divergencias.isEmpty())
            return;
        // With 23 divergences the first 20 are listed, followed by "... e mais 3.".
        QStringList linhas = r.divergencias.mid(0, DivergenciasMostradas);
        if (r.divergencias.size() > DivergenciasMostradas)
            linhas << QStringLiteral("... e mais %1.").arg(r.divergencias.size() - DivergenciasMostradas);
        Dialogs::information(QStringLiteral("Códigos repetidos no arquivo com outros valores (ficou o primeiro):")
                                 + QStringLiteral("\r\n") + linhas.join(QStringLiteral("\r\n")),
                             windowTitle(), this);
    });
}

} // namespace corvalis
