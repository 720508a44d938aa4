/*
 * The backup screen builds its form, then runs two commands. "Backup" checks the chosen databases
 * and folder, checks the user's right through BackupJob, and backs up the main database and, when
 * ticked, the SUS one into fixed file names in that folder, sending each output line to the log.
 * "Restaurar" checks the backup file and the new database's path, fills in the account, and runs a
 * restore whose result is shown in a dialog. m_rodando is shared by both commands and by
 * FormCloseQuery: while it is set, a second click returns at once and the screen refuses to close.
 * F6 in either path field opens the matching chooser through eventFilter.
 */
#include "TfrmBackup.h"

#include "BackupJob.h"
#include "ScreenParts.h"
#include "config/AppPaths.h"
#include "config/SecretStore.h"
#include "db/TFrmConecta.h"
#include "services/BaseServices.h"
#include "services/OperacaoRecusada.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/FileChooser.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvalis {

// Fixed names joined to the chosen folder in btnBackupClick, so the two databases always go to two
// different files in the same folder.
const QString TfrmBackup::ArquivoPrincipal = QStringLiteral("qxdados.fbk");
const QString TfrmBackup::ArquivoSus = QStringLiteral("hospital.fbk");

namespace {

// Builds the address label as host/port:path. For example, host "srv", port 3050 and path
// "/d/x.fdb" give "Endereço: srv/3050:/d/x.fdb". An embedded target shows "local" and port 0 in
// place of its host and port.
QString endereco(const DatabaseTarget &target)
{
    return QStringLiteral("Endereço: %1/%2:%3")
        .arg(target.isEmbedded() ? QStringLiteral("local") : target.host)
        .arg(target.isEmbedded() ? 0 : target.port)
        .arg(target.path);
}

// Makes a disabled check box that mirrors one switch of DatabaseBackup::Options. The clerk sees
// the setting but has no way to change it here.
QCheckBox *opcao(const QString &texto, const char *nome, bool marcada, QWidget *parent)
{
    auto *box = new QCheckBox(texto, parent);
    box->setObjectName(QString::fromLatin1(nome));
    box->setChecked(marcada);
    box->setEnabled(false); // shown as they are, never changed
    return box;
}

} // namespace

TfrmBackup::TfrmBackup(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Backup dos bancos de dados Corvalis"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        ScreenParts::banner(QStringLiteral("[ BANCOS DE DADOS PARA O BACKUP ]"), QStringLiteral("lblFaixa"), this));

    auto *grade = new QGridLayout;
    m_principal = new QCheckBox(QStringLiteral("Banco Principal"), this);
    m_principal->setObjectName(QStringLiteral("chkPrincipal"));
    m_sus = new QCheckBox(QStringLiteral("Banco faturamento SUS"), this);
    m_sus->setObjectName(QStringLiteral("chkSus"));
    // The SUS box starts disabled. Only the scope guard in btnBackupClick enables it, and that
    // guard is reached only after the checks and the right check have passed, so until then only
    // the main database can be chosen.
    m_sus->setEnabled(false);
    auto *enderecoPrincipal = new QLabel(endereco(mainTarget()), this);
    enderecoPrincipal->setObjectName(QStringLiteral("lblEnderecoPrincipal"));
    // The label reads the configured SUS target directly, not susTarget(), so showing the address
    // never looks up a password.
    auto *enderecoSus = new QLabel(endereco(session.conecta().settings().sus), this);
    enderecoSus->setObjectName(QStringLiteral("lblEnderecoSus"));
    grade->addWidget(m_principal, 0, 0);
    grade->addWidget(enderecoPrincipal, 0, 1);
    grade->addWidget(m_sus, 1, 0);
    grade->addWidget(enderecoSus, 1, 1);

    auto *destino = new QWidget(this);
    auto *linhaDestino = new QHBoxLayout(destino);
    linhaDestino->setContentsMargins(0, 0, 0, 0);
    m_destino = new QLineEdit(destino);
    m_destino->setObjectName(QStringLiteral("edtDestino"));
    m_destino->setReadOnly(true);
    // Filtered so that F6 can open the folder chooser even though the field is read-only.
    m_destino->installEventFilter(this);
    m_btnDestino = new QToolButton(destino);
    m_btnDestino->setObjectName(QStringLiteral("btnDestino"));
    m_btnDestino->setText(QStringLiteral("..."));
    linhaDestino->addWidget(m_destino, 1);
    linhaDestino->addWidget(m_btnDestino);
    auto *rotuloDestino = new QLabel(QStringLiteral("Local de destino:"), this);
    rotuloDestino->setBuddy(m_destino);
    grade->addWidget(rotuloDestino, 2, 0);
    grade->addWidget(destino, 2, 1);
    grade->setColumnStretch(1, 1);
    layout->addLayout(grade);

    m_backup = ScreenParts::button(QStringLiteral("Backup"), "btnBackup", this);
    layout->addWidget(m_backup, 0, Qt::AlignLeft);

    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("memLog"));
    m_log->setReadOnly(true);
    m_log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_log->setMinimumHeight(220);
    layout->addWidget(m_log, 1);

    // The switches gbak is given, shown as they are.
    const DatabaseBackup::Options switches;
    // The boxes read the members of a default-constructed Options, so they show its default
    // values.
    auto *opcoes = new QGroupBox(QStringLiteral(" Configurações do backup: "), this);
    opcoes->setObjectName(QStringLiteral("grpOpcoes"));
    auto *linhaOpcoes = new QHBoxLayout(opcoes);
    linhaOpcoes->addWidget(opcao(QStringLiteral("Recolher lixo"), "chkRecolherLixo", switches.collectGarbage, opcoes));
    linhaOpcoes->addWidget(
        opcao(QStringLiteral("Ignorar erros de checksum"), "chkIgnorarChecksum", switches.ignoreChecksums, opcoes));
    linhaOpcoes->addWidget(
        opcao(QStringLiteral("Ignorar transações em limbo"), "chkIgnorarLimbo", switches.ignoreLimbo, opcoes));
    linhaOpcoes->addWidget(opcao(QStringLiteral("Transportável"), "chkTransportavel", switches.transportable, opcoes));
    linhaOpcoes->addWidget(opcao(QStringLiteral("Detalhamento"), "chkDetalhamento", switches.verbose, opcoes));
    layout->addWidget(opcoes);

    // Beyond the backup: a restore into a new database, checked before the
    // clerk is told it worked.
    auto *restauracao = new QGroupBox(QStringLiteral(" Restauração em um banco novo: "), this);
    restauracao->setObjectName(QStringLiteral("grpRestauracao"));
    auto *gradeRestauracao = new QGridLayout(restauracao);
    auto *arquivo = new QWidget(restauracao);
    auto *linhaArquivo = new QHBoxLayout(arquivo);
    linhaArquivo->setContentsMargins(0, 0, 0, 0);
    m_arquivoBackup = new QLineEdit(arquivo);
    m_arquivoBackup->setObjectName(QStringLiteral("edtArquivoBackup"));
    m_arquivoBackup->installEventFilter(this);
    m_btnArquivoBackup = new QToolButton(arquivo);
    m_btnArquivoBackup->setObjectName(QStringLiteral("btnArquivoBackup"));
    m_btnArquivoBackup->setText(QStringLiteral("..."));
    linhaArquivo->addWidget(m_arquivoBackup, 1);
    linhaArquivo->addWidget(m_btnArquivoBackup);
    m_novoBanco = new QLineEdit(restauracao);
    m_novoBanco->setObjectName(QStringLiteral("edtNovoBanco"));
    m_novoBanco->setPlaceholderText(QStringLiteral("/pasta/novo.fdb ou servidor/porta:/pasta/novo.fdb"));
    m_restaurar = ScreenParts::button(QStringLiteral("Restaurar"), "btnRestaurar", restauracao);
    gradeRestauracao->addWidget(new QLabel(QStringLiteral("Arquivo de backup:"), restauracao), 0, 0);
    gradeRestauracao->addWidget(arquivo, 0, 1);
    gradeRestauracao->addWidget(new QLabel(QStringLiteral("Novo banco:"), restauracao), 1, 0);
    gradeRestauracao->addWidget(m_novoBanco, 1, 1);
    gradeRestauracao->addWidget(m_restaurar, 1, 2);
    gradeRestauracao->setColumnStretch(1, 1);
    layout->addWidget(restauracao);

    ErrorBoundary::connect(m_backup, &QPushButton::clicked, this, &TfrmBackup::btnBackupClick);
    ErrorBoundary::connect(m_btnDestino, &QToolButton::clicked, this, &TfrmBackup::btnDestinoClick);
    ErrorBoundary::connect(m_btnArquivoBackup, &QToolButton::clicked, this, &TfrmBackup::btnArquivoBackupClick);
    ErrorBoundary::connect(m_restaurar, &QPushButton::clicked, this, &TfrmBackup::btnRestaurarClick);

    // The program's data folder: the program's own folder is not the
    // user's to write on this system.
    const QString pasta = QDir(AppPaths::dataDir()).filePath(QStringLiteral("bkp"));
    QDir().mkpath(pasta);
    m_destino->setText(pasta);
}

// Used for the address label, for the main backup, and in btnRestaurarClick to lend its account
// when the new database is on the same host.
DatabaseTarget TfrmBackup::mainTarget() const
{
    // The connection in use carries the password it was opened with.
    return session().conecta().SQLCnPrincipal().target();
}

// An embedded target keeps the settings as they are. Otherwise the password is fetched from
// SecretStore on each call, that is, at the moment of the backup.
DatabaseTarget TfrmBackup::susTarget() const
{
    DatabaseTarget target = session().conecta().settings().sus;
    if (!target.isEmbedded())
        target.password = SecretStore::databasePassword(target);
    return target;
}

// Moves the scroll bar to its maximum after each line, so the latest output line stays in view.
void TfrmBackup::appendLog(const QString &line)
{
    m_log->appendPlainText(line);
    m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
}

void TfrmBackup::btnBackupClick()
{
    // Returns at once while any backup or restore is marked as running.
    if (m_rodando)
        return;
    {
        const QString titulo = QStringLiteral("Destino do backup!");
        // The first check shows its own message and title through failIf. The two custom checks
        // show their own dialog, open the folder chooser and return false, so the clerk has to
        // click "Backup" again even after choosing a folder.
        CheckSequence checks(this, QString(), Dialogs::Icon::Information);
        checks
            .failIf([this] { return !m_principal->isChecked() && !m_sus->isChecked(); },
                    QStringLiteral("É necessário escolher no mínimo uma base de dados para o backup, verifique!"),
                    m_principal, Dialogs::Icon::Information, QStringLiteral("Base do backup!"))
            .custom(
                [this, titulo] {
                    if (!m_destino->text().trimmed().isEmpty())
                        return true;
                    Dialogs::information(
                        QStringLiteral("É necessário informar o destino dos arquivos de backup, verifique!"), titulo,
                        this);
                    btnDestinoClick();
                    return false;
                },
                m_destino)
            .custom(
                [this, titulo] {
                    // The path must be an existing folder. A file path such as ".../bkp/x.fbk", or
                    // a folder that is missing, fails.
                    if (QFileInfo(m_destino->text().trimmed()).isDir())
                        return true;
                    Dialogs::information(QStringLiteral("O caminho do arquivo é inválido, verifique!"), titulo, this);
                    btnDestinoClick();
                    return false;
                },
                m_destino);
        if (!checks.run())
            return;
    }

    // Built from the main connection and the connected user's code. requireRight throws
    // OperacaoRecusada when the right is missing; the refusal is shown and nothing runs. This
    // happens before m_rodando is set, so the SUS box is not enabled on this path.
    BackupJob job(session().conecta().SQLCnPrincipal(), session().GetUserConnected());
    try {
        job.requireRight();
    } catch (const OperacaoRecusada &recusada) {
        Dialogs::recusa(recusada.recusa(), this);
        return;
    }

    m_rodando = true;
    // Runs after the buttons are restored: afterwards every box is enabled,
    // the SUS billing one included.
    const auto fim = qScopeGuard([this] {
        m_rodando = false;
        m_sus->setEnabled(true);
    });
    // The restore button and the destination field are locked too, so the other command cannot
    // start and the folder cannot change during the run.
    ButtonsBusy busy({m_backup, m_principal, m_sus, m_destino, m_restaurar});
    const QDir pasta(m_destino->text().trimmed());
    // The log of one command keeps every run: a failed first backup is
    // never hidden by a second one that worked.
    m_log->clear();
    // Collects the labels of the databases whose backup failed. If both fail, the dialog reads
    // "Banco Principal, Banco faturamento SUS".
    QStringList falhas;
    const auto sink = [this](const QString &line) { appendLog(line); };
    // A failed main backup does not stop the SUS backup; each result is only recorded.
    if (m_principal->isChecked() && !job.backup(mainTarget(), pasta.filePath(ArquivoPrincipal), sink))
        falhas << m_principal->text();
    if (m_sus->isChecked()) {
        // A blank line separates the SUS output from the main database's output in the shared log.
        appendLog(QString());
        if (!job.backup(susTarget(), pasta.filePath(ArquivoSus), sink))
            falhas << m_sus->text();
    }
    // A success shows no dialog; the log is its only record.
    if (!falhas.isEmpty())
        Dialogs::error(QStringLiteral("O backup não foi concluído: %1. Veja o registro do processo.")
                           .arg(falhas.join(QStringLiteral(", "))),
                       windowTitle(), this);
}

// The chooser opens at the current path. An empty result, such as a cancel, keeps the current
// text.
void TfrmBackup::btnDestinoClick()
{
    const QString escolhida = FileChooser::instance().folder(
        this, QStringLiteral("Selecione o local para salvar o arquivo!"), m_destino->text().trimmed());
    if (!escolhida.isEmpty())
        m_destino->setText(escolhida);
}

void TfrmBackup::btnArquivoBackupClick()
{
    // The file chooser starts in the backup destination folder, where btnBackupClick writes its
    // .fbk files.
    const QString escolhido = FileChooser::instance().openFile(
        this, QStringLiteral("Arquivo de backup"), m_destino->text().trimmed(),
        QStringLiteral("Backups do Firebird (*.fbk);;Todos os arquivos (*)"), QStringLiteral("fbk"));
    if (!escolhido.isEmpty())
        m_arquivoBackup->setText(escolhido);
}

// Restores a backup into a new database. The same m_rodando guard, log and ButtonsBusy are used as
// for the backup.
void TfrmBackup::btnRestaurarClick()
{
    if (m_rodando)
        return;
    const QString titulo = QStringLiteral("Restauração!");
    CheckSequence checks(this, titulo, Dialogs::Icon::Information);
    // The backup file must exist as a regular file, and the new database's path must not be blank.
    checks
        .failIf([this] { return !QFileInfo(m_arquivoBackup->text().trimmed()).isFile(); },
                QStringLiteral("É necessário informar um arquivo de backup existente, verifique!"), m_arquivoBackup)
        .failIf([this] { return m_novoBanco->text().trimmed().isEmpty(); },
                QStringLiteral("É necessário informar o caminho do banco novo, verifique!"), m_novoBanco);
    if (!checks.run())
        return;

    // An embedded path is made absolute against the process's current folder. For example,
    // "novo.fdb" becomes "<current folder>/novo.fdb".
    DatabaseTarget destino = DatabaseTarget::parse(m_novoBanco->text());
    if (destino.isEmbedded()) {
        destino.path = QFileInfo(destino.path).absoluteFilePath();
    } else {
        // The account of the main database's server when it is the same one.
        const DatabaseTarget principal = mainTarget();
        // Hosts are compared as plain text. "srv" and "SRV" count as different servers, so in that
        // case the password comes from SecretStore with the parsed account.
        if (destino.host == principal.host) {
            destino.user = principal.user;
            destino.password = principal.password;
        } else {
            destino.password = SecretStore::databasePassword(destino);
        }
    }

    BackupJob job(session().conecta().SQLCnPrincipal(), session().GetUserConnected());
    ButtonsBusy busy({m_backup, m_restaurar, m_principal, m_sus});
    m_rodando = true;
    // Here the guard only clears the flag; unlike the backup, it never enables the SUS box.
    const auto fim = qScopeGuard([this] { m_rodando = false; });
    m_log->clear();
    DatabaseBackup::Result resultado;
    // A refusal thrown by restore is shown and the method returns. The guard and ButtonsBusy still
    // undo their changes as the method exits.
    try {
        resultado
            = job.restore(m_arquivoBackup->text().trimmed(), destino, [this](const QString &line) { appendLog(line); });
    } catch (const OperacaoRecusada &recusada) {
        Dialogs::recusa(recusada.recusa(), this);
        return;
    }
    // On success, the dialog shows the target's display text and the result's summary; otherwise
    // it shows the result's error text.
    if (resultado.ok)
        Dialogs::information(
            QStringLiteral("Banco restaurado e conferido em %1:\r\n%2").arg(destino.displayText(), resultado.summary()),
            titulo, this);
    else
        Dialogs::error(QStringLiteral("A restauração não foi concluída:\r\n%1").arg(resultado.error), titulo, this);
}

// Returning false refuses the close while a backup or restore is marked as running.
bool TfrmBackup::FormCloseQuery()
{
    // gbak still writes: the screen stays until it ends.
    return !m_rodando;
}

bool TfrmBackup::eventFilter(QObject *watched, QEvent *event)
{
    // F6 in either path field opens its chooser and consumes the key. Every other event, and F6 in
    // any other widget, goes to the base filter.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F6) {
        if (watched == m_destino) {
            btnDestinoClick();
            return true;
        }
        if (watched == m_arquivoBackup) {
            btnArquivoBackupClick();
            return true;
        }
    }
    return TfrmModeloMdiChild::eventFilter(watched, event);
}

} // namespace corvalis
