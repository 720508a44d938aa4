// The administration screens as the desk uses them: connection and server
// settings, backup and restore, maintenance, medical-record numbers,
// permissions, password change, and the menu following the rights.

#include "DialogRecorder.h"
#include "ScreenTestHelpers.h"
#include "TestMain.h"
#include "TestSession.h"

#include "AliasFile.h"
#include "ScreenCatalog.h"
#include "ServerAliases.h"
#include "TFrameConfiguraBancoDados.h"
#include "TfrmAlteraProntuarioCliente.h"
#include "TfrmAlteraSenhaUsuario.h"
#include "TfrmBackup.h"
#include "TfrmConfigUsuario.h"
#include "TfrmConfiguraConexao.h"
#include "TfrmConfiguraServidor.h"
#include "TfrmCorrigeProntuariosAntigos.h"
#include "TfrmManutencaoSistema.h"
#include "TfrmPrincipal.h"
#include "auth/AccessRights.h"
#include "auth/PasswordPolicy.h"
#include "auth/UserDirectory.h"
#include "config/AppPaths.h"
#include "db/TFrmConecta.h"
#include "services/BaseServices.h"
#include "services/Session.h"
#include "ui/FileChooser.h"
#include "ui/controls/TQXLockup.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Replaces whatever code the lookup holds with the given number, then leaves the field, as a
// person would. Focus comes first so the key events reach the edit. Select-all plus Backspace
// clears any old code, so typing 7 over "12" leaves "7" and not "127". The closing Tab moves focus
// away, and the callers read the lookup's reaction (messages, cleared code, focus) only after it.
void typeCode(TQXLockup *lookup, int code)
{
    lookup->codeEdit()->setFocus();
    lookup->codeEdit()->selectAll();
    QTest::keyClick(lookup->codeEdit(), Qt::Key_Backspace);
    QTest::keyClicks(lookup->codeEdit(), QString::number(code));
    QTest::keyClick(lookup->codeEdit(), Qt::Key_Tab);
}

// Reads the whole file as UTF-8. A file that cannot be opened reads as an empty string, so a
// missing file and an empty one look the same here; callers only use contains or startsWith on the
// result.
QString readFile(const QString &path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

// Creates or overwrites the file with exactly the given bytes. On a failed open, QVERIFY marks the
// test failed and returns from this helper only, so the calling test keeps running past the call.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // `out` closes when it leaves scope at the end of this helper, so the bytes are on disk before
    // the caller builds a screen that reads them.
    out.write(content);
}

// Answers the file and folder choosers as a person would, and remembers
// what was asked.
class ScriptedChooser : public FileChooser
{
public:
    // Installs itself as the process-wide chooser and keeps the one it replaced, which the
    // destructor puts back. Each test declares it before its screen, so locals are destroyed in
    // reverse order: the screen goes first and never outlives the scripted answers.
    ScriptedChooser() { m_previous = FileChooser::install(this); }
    ~ScriptedChooser() override { FileChooser::install(m_previous); }
    // Records the dialog title and starting path, ignores the filters, and returns whatever
    // `answer` holds. That is empty until a test sets it.
    QString openFile(QWidget *, const QString &title, const QString &start, const QString &, const QString &) override
    {
        asked << title;
        starts << start;
        return answer;
    }
    // Folder choices record only the title, so `starts` holds the starting paths of file choices
    // alone.
    QString folder(QWidget *, const QString &title, const QString &) override
    {
        asked << title;
        return answer;
    }
    // The reply given to every later call until a test changes it.
    QString answer;
    // Titles of every chooser opened, in order, so `asked.last()` is the most recent request.
    QStringList asked;
    QStringList starts;

private:
    // The chooser that was installed before this one, restored on destruction.
    FileChooser *m_previous = nullptr;
};

// Creates the desk-clerk login with a fixed name and password and returns its user code. The fixed
// login means each test calls it at most once, always on a TestSession of its own.
int clerk(Connection &c)
{
    return UserDirectory(c).createUser(QStringLiteral("recepcao"), QStringLiteral("senha-da-recepcao"), false);
}

// Adds one permission row for the user, with status 'T'. The restriction code is copied from the
// PARAMETROS row whose NM_CHAVE equals the right's key. If no such row exists, the SELECT yields
// nothing and no row is inserted, without any error.
void grant(Connection &c, int user, AccessRights::Right right)
{
    c.execute(QStringLiteral("INSERT INTO USUARIO_PERMISSAO (CD_USUARIO, CD_RESTRICAO, FL_STATUS) "
                             "SELECT ?, CD_RESTRICAO, 'T' FROM PARAMETROS WHERE NM_CHAVE = ?"),
              {user, AccessRights::key(right)});
}

} // namespace

// QtTest runs the private slots below in declaration order, and calls each `_data` slot to feed
// rows to the test of the same name. Some tests rely on this order, because a few share the
// workstation settings file.
class tst_AdminScreens : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before any test slot.
    void initTestCase();
    void connectionFrameRules();
    void connectionFrameValidation_data();
    void connectionFrameValidation();
    void connectionScreenStoresATestedSet();
    void connectionScreenStoresNothingWhenTheTestFails();
    void serverScreenKeepsTheAliases();
    void serverScreenUncheckedDatabase();
    void serverScreenWithoutTheFile();
    void serverScreenBrowsing();
    void backupChecks();
    void backupAndRestoreFromTheScreen();
    void backupRefusedWithoutTheRight();
    void telephoneMaintenance();
    void medicalRecordCorrectionScreen();
    void medicalRecordChangeScreen();
    void permissionsScreenIsForSuperUsers();
    void permissionsScreen();
    void passwordScreen();
    void menuFollowsTheRights();

private:
    // A temporary folder that lives as long as the test object and is removed with it. It holds
    // the workstation settings that the screens read and write.
    QTemporaryDir m_config;
};

void tst_AdminScreens::initTestCase()
{
    // Prepares the database environment and registers the screens before any test builds a
    // TestSession or opens a screen.
    TestDatabase::prepareEnvironment();
    registerScreens();
    // The connection screen writes the workstation's settings: here, a
    // folder of this test's own.
    qputenv("CORVALIS_CONFIG_DIR", QFile::encodeName(m_config.path()));
}

// Checks the input rules of the database frame on its own, without a session: the status text at
// rest, the masks on the server and port fields, and how `fill` maps a stored target onto the
// controls.
void tst_AdminScreens::connectionFrameRules()
{
    TFrameConfiguraBancoDados frame(QStringLiteral("Base"));
    QCOMPARE(frame.lblStatus()->text(), QStringLiteral("Status: Aguardando."));
    // Remote has to be chosen before typing, because the next step checks the mask the server
    // field applies.
    frame.cbTipoServidor()->setCurrentIndex(TFrameConfiguraBancoDados::Remoto);
    frame.edtServidor()->clear();
    QTest::keyClicks(frame.edtServidor(), QStringLiteral("srv10.0.0.5"));
    QCOMPARE(frame.edtServidor()->text(), QStringLiteral("10.0.0.5")); // letters cannot be typed
    // Switching to Local overwrites the server field with the loopback address, whatever was typed
    // before.
    frame.cbTipoServidor()->setCurrentIndex(TFrameConfiguraBancoDados::Local);
    QCOMPARE(frame.edtServidor()->text(), QStringLiteral("127.0.0.1"));
    // The port field rejects letters. Only the absence of the typed letter is checked, because the
    // field may already hold text.
    QTest::keyClicks(frame.edtPorta(), QStringLiteral("x"));
    QVERIFY(!frame.edtPorta()->text().contains(u'x'));

    // A stored set fills the frame; the password is never filled in.
    DatabaseTarget stored = DatabaseTarget::parse(QStringLiteral("10.1.1.1/3051:/srv/q.fdb"));
    // An empty charset is given on purpose. The combo still shows WIN1252 afterwards, which is the
    // value `fill` falls back to.
    ConnectionSettings::Details details;
    details.charset = QString();
    frame.fill(stored, details);
    QCOMPARE(frame.cbTipoServidor()->currentIndex(), int(TFrameConfiguraBancoDados::Remoto));
    QCOMPARE(frame.target().connectionString(), stored.connectionString());
    QCOMPARE(frame.cbCharSet()->currentText(), QStringLiteral("WIN1252"));
    QVERIFY(frame.edtSenha()->text().isEmpty());
    // A target that sets only a path, with no host, is shown as Embarcado, and the server field is
    // disabled.
    DatabaseTarget embedded;
    embedded.path = QStringLiteral("/dados/corvalis.fdb");
    frame.fill(embedded, {});
    QCOMPARE(frame.cbTipoServidor()->currentIndex(), int(TFrameConfiguraBancoDados::Embarcado));
    QVERIFY(frame.target().isEmbedded());
    QVERIFY(!frame.edtServidor()->isEnabled());
}

// Each row gives the server type, the version index, the server text, whether the database file
// exists, the password, and the expected message, dialog title and focused widget. An empty
// message means validation passes and no dialog appears. The titles are compared exactly: the
// version row ends in a full stop, the others in an exclamation mark.
void tst_AdminScreens::connectionFrameValidation_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("existingFile");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    const int local = TFrameConfiguraBancoDados::Local;
    const int remote = TFrameConfiguraBancoDados::Remoto;
    const int embedded = TFrameConfiguraBancoDados::Embarcado;
    // Version index 0 is the "no version" choice. This is checked before the server or file.
    QTest::newRow("no version") << local << 0 << "127.0.0.1" << true << "x"
                                << "É necessário informar a versão do Firebird para a conexão, verifique!"
                                << "Dados inválidos."
                                << "cbVersao";
    QTest::newRow("no server") << remote << 3 << "" << true << "x"
                               << "É necessário informar o nome do servidor ou seu endereço IP, verifique!"
                               << "Dados inválidos!"
                               << "edtServidor";
    // For Local a missing file is refused. The same missing file is accepted for Remoto in the
    // next-but-one row, because the file is only looked up on the server.
    QTest::newRow("local file missing") << local << 3 << "127.0.0.1" << false << "x"
                                        << "O arquivo informado é inválido, verifique!"
                                        << "Dados inválidos!"
                                        << "edtArquivo";
    // With Local, an empty password is refused. Embarcado accepts it, as the last row shows.
    QTest::newRow("a stored set without password")
        << local << 3 << "127.0.0.1" << true << ""
        << "É necessário informar a senha para acesso ao banco de dados, verifique!"
        << "Dados inválidos!"
        << "edtSenha";
    QTest::newRow("remote file is the server's to find") << remote << 3 << "10.0.0.5" << false << "x"
                                                         << ""
                                                         << ""
                                                         << "";
    QTest::newRow("embedded takes no password") << embedded << 3 << "" << true << ""
                                                << ""
                                                << ""
                                                << "";
}

// Runs one row of the table above against a fresh frame and a fresh temporary folder.
void tst_AdminScreens::connectionFrameValidation()
{
    QFETCH(int, type);
    QFETCH(int, version);
    QFETCH(QString, server);
    QFETCH(bool, existingFile);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("q.fdb"));
    // The folder is new for each row, so without this write the path names no file.
    if (existingFile)
        writeFile(file, "x");
    DialogRecorder recorder;
    TFrameConfiguraBancoDados frame(QStringLiteral("Base"));
    // The frame must be shown and active, or no widget takes focus and the `focus` column could
    // not be checked.
    showActive(&frame);
    frame.cbTipoServidor()->setCurrentIndex(type);
    frame.cbVersao()->setCurrentIndex(version);
    frame.edtServidor()->setText(server);
    frame.edtArquivo()->setText(file);
    frame.edtSenha()->setText(password);
    // `validate` returns true exactly on rows that expect no message. The next comparison then
    // requires the recorder's last text to be empty as well.
    QCOMPARE(frame.validate(), message.isEmpty());
    QCOMPARE(recorder.lastText(), message);
    if (!message.isEmpty()) {
        QCOMPARE(recorder.messages().last().title, title);
        QCOMPARE(recorder.messages().last().icon, Dialogs::Icon::Information);
        QCOMPARE(focused(), focus);
    }
}

// Saves the main set as embedded, pointing at the test database. The save tests the connection
// before writing, and the typed password must not reach the settings file.
void tst_AdminScreens::connectionScreenStoresATestedSet()
{
    TestSession s;
    DialogRecorder recorder;
    TfrmConfiguraConexao screen(s.session());
    // Only the billing program edits the SUS billing and CIH sets.
    QVERIFY(!screen.frameSus()->fieldsEnabled());
    QVERIFY(!screen.frameCih()->edtArquivo()->isEnabled());
    TFrameConfiguraBancoDados *main = screen.framePrincipal();
    main->cbTipoServidor()->setCurrentIndex(TFrameConfiguraBancoDados::Embarcado);
    main->edtArquivo()->setText(s.db().mainTarget().path);
    // Index 3 is the same version index that the valid rows of the validation table use.
    main->cbVersao()->setCurrentIndex(3);
    main->edtSenha()->setText(QStringLiteral("nao-vai-para-o-arquivo"));
    // Pressing Gravar tests the connection first. Only then does it write the settings, report
    // success and accept the dialog.
    click(&screen, "btnGravar");
    QCOMPARE(main->lblStatus()->text(), TFrameConfiguraBancoDados::StatusSucesso);
    QCOMPARE(recorder.lastText(),
             QStringLiteral("Conexão estabelecida com sucesso!\r\nÉ necessário reiniciar o "
                            "sistema para aplicar as modificações!"));
    QCOMPARE(screen.result(), int(QDialog::Accepted));
    // The raw text of the file is checked, so the password is absent in any form, not just from
    // the parsed fields.
    const QString written = readFile(AppPaths::connectionSettingsFile());
    QVERIFY(!written.contains(u"nao-vai"));
    const ConnectionSettings stored = ConnectionSettings::load(AppPaths::connectionSettingsFile());
    QCOMPARE(stored.main.path, s.db().mainTarget().path);
    QVERIFY(stored.main.isEmbedded());
    // The file is removed so the next test can check that a failed save writes nothing; that test
    // relies on starting without the file.
    QFile::remove(AppPaths::connectionSettingsFile());
}

// Sets up a remote target that cannot connect. The screen must then report the error in the status
// label and in a dialog, and write no settings file.
void tst_AdminScreens::connectionScreenStoresNothingWhenTheTestFails()
{
    TestSession s;
    DialogRecorder recorder;
    TfrmConfiguraConexao screen(s.session());
    TFrameConfiguraBancoDados *main = screen.framePrincipal();
    main->cbTipoServidor()->setCurrentIndex(TFrameConfiguraBancoDados::Remoto);
    main->edtServidor()->setText(QStringLiteral("127.0.0.1"));
    // The test relies on no service answering on local port 1, so the connection test fails
    // quickly.
    main->edtPorta()->setText(QStringLiteral("1")); // nothing listens there
    main->edtArquivo()->setText(QStringLiteral("/srv/q.fdb"));
    main->cbVersao()->setCurrentIndex(3);
    main->edtSenha()->setText(QStringLiteral("segredo"));
    click(&screen, "btnGravar");
    // The status label carries the error text and turns red. This is separate from the dialog
    // checked below.
    QVERIFY(main->lblStatus()->text().startsWith(u"Ocorreu o seguinte erro no teste de conexão: "));
    QVERIFY(main->lblStatus()->styleSheet().contains(u"red"));
    QCOMPARE(recorder.lastText(), QStringLiteral("Erro na conexão com o servidor, verifique!!"));
    QCOMPARE(recorder.messages().last().icon, Dialogs::Icon::Error);
    // Holds only because the previous test removed the file it wrote.
    QVERIFY(!QFile::exists(AppPaths::connectionSettingsFile()));
}

// Loads an alias file that has a comment line, a `security.db` entry with a braced block, and
// three aliases whose files exist. Saving it unchanged must keep every known alias value and the
// untouched header, and store one company flag per database.
void tst_AdminScreens::serverScreenKeepsTheAliases()
{
    TestSession s;
    QTemporaryDir dir;
    const QString aliases = dir.filePath(QStringLiteral("databases.conf"));
    for (const char *name : {"qxdados.fdb", "hospital.fdb", "BPAMAG.GDB"})
        writeFile(dir.filePath(QString::fromLatin1(name)), "x");
    const QByteArray original
        = QStringLiteral("# Aliases do servidor\n"
                         "security.db = $(dir_secDb)/security3.fdb\n{\n\tRemoteAccess = false\n}\n"
                         "principal = %1\nsus = %2\nbpa = %3\n")
              .arg(dir.filePath(QStringLiteral("qxdados.fdb")), dir.filePath(QStringLiteral("hospital.fdb")),
                   dir.filePath(QStringLiteral("BPAMAG.GDB")))
              .toUtf8();
    writeFile(aliases, original);
    // The settings file tells the screen where the alias file is. It must exist when the screen is
    // constructed, and it is removed right after so later tests do not read it.
    writeFile(AppPaths::connectionSettingsFile(),
              QStringLiteral("{\"arquivo_aliases\": \"%1\"}").arg(aliases).toUtf8());
    DialogRecorder recorder;
    TfrmConfiguraServidor screen(s.session());
    QFile::remove(AppPaths::connectionSettingsFile());
    QCOMPARE(screen.filePath(), aliases);
    QCOMPARE(screen.path(0)->text(), dir.filePath(QStringLiteral("qxdados.fdb")));
    // A checkbox is checked when its alias names an existing file. Index 2 has no alias in the
    // file, so its box is clear and its path field read-only.
    QVERIFY(screen.checkBox(1)->isChecked());
    QVERIFY(!screen.checkBox(2)->isChecked()); // CIH: no path
    QVERIFY(screen.path(2)->isReadOnly());
    QVERIFY(screen.checkBox(7)->isChecked());
    QVERIFY(recorder.messages().isEmpty());

    // Saving with nothing changed must raise no dialog. If one appears, its text is printed with
    // the failure.
    click(&screen, "btnGravarAlias");
    QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.lastText()));
    AliasFile before;
    before.setText(QString::fromUtf8(original));
    AliasFile after;
    QVERIFY(after.load(aliases));
    // Every alias the program knows must read the same value from the written file as from the
    // original text. Aliases missing from both files compare equal as well.
    for (const ServerAliases::Alias &alias : ServerAliases::aliases())
        QCOMPARE(after.value(alias.key), before.value(alias.key));
    // The comment, the `security.db` line and the opening brace stay at the start of the file.
    // Lines the program does not own are kept in place.
    QVERIFY(readFile(aliases).startsWith(u"# Aliases do servidor\nsecurity.db = $(dir_secDb)/security3.fdb\n{"));
    // Saving also stores one company flag per database: 'T' for the checked one, 'F' for the CIH
    // entry that had no path.
    QCOMPARE(s.services().config.empresa(QStringLiteral("FL_CONN_BPA")), QStringLiteral("T"));
    QCOMPARE(s.services().config.empresa(QStringLiteral("FL_EXPORTA_CIH")), QStringLiteral("F"));
}

// Starts with a single alias whose file exists. Unticking its box must lock the path field, hide
// its browse button, and write the alias with an empty value.
void tst_AdminScreens::serverScreenUncheckedDatabase()
{
    TestSession s;
    QTemporaryDir dir;
    const QString aliases = dir.filePath(QStringLiteral("databases.conf"));
    const QString tabela = dir.filePath(QStringLiteral("TABUNIF.GDB"));
    writeFile(tabela, "x");
    writeFile(aliases, QStringLiteral("sigtap = %1\n").arg(tabela).toUtf8());
    writeFile(AppPaths::connectionSettingsFile(),
              QStringLiteral("{\"arquivo_aliases\": \"%1\"}").arg(aliases).toUtf8());
    DialogRecorder recorder;
    TfrmConfiguraServidor screen(s.session());
    QFile::remove(AppPaths::connectionSettingsFile());
    // Loaded checked, because the alias names an existing file; the click below clears it.
    QVERIFY(screen.checkBox(3)->isChecked());
    screen.checkBox(3)->click();
    QVERIFY(screen.path(3)->isReadOnly());
    QVERIFY(!screen.button(3)->isVisible());
    // The view shows the file as it will be written.
    QCOMPARE(screen.memAliases()->toPlainText().split(u'\n').first(), QStringLiteral("sigtap="));
    click(&screen, "btnGravarAlias");
    QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.lastText()));
    // The saved file begins with that same line, so the preview matches what is written.
    QVERIFY(readFile(aliases).startsWith(u"sigtap=\n"));
    QCOMPARE(s.services().config.empresa(QStringLiteral("FL_CONN_SIGTAP")), QStringLiteral("F"));
}

// Points the settings at an alias file that does not exist. The screen must show an error on
// opening and disable editing, and must not create the file.
void tst_AdminScreens::serverScreenWithoutTheFile()
{
    TestSession s;
    QTemporaryDir dir;
    writeFile(
        AppPaths::connectionSettingsFile(),
        QStringLiteral("{\"arquivo_aliases\": \"%1\"}").arg(dir.filePath(QStringLiteral("databases.conf"))).toUtf8());
    DialogRecorder recorder;
    TfrmConfiguraServidor screen(s.session());
    QFile::remove(AppPaths::connectionSettingsFile());
    QCOMPARE(recorder.lastText(), QStringLiteral("Não encontrado arquivo databases.conf, impossível continuar!"));
    QCOMPARE(recorder.messages().last().icon, Dialogs::Icon::Error);
    QVERIFY(!screen.path(0)->isEnabled());
    QVERIFY(!screen.path(1)->isEnabled());
    QVERIFY(!screen.btnGravarAlias()->isEnabled());
    QVERIFY(!screen.memAliases()->isEnabled());
    // The failed load leaves the folder as it was; no empty alias file is written.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("databases.conf"))));
}

// Drives the browse button through the scripted chooser. A chosen file that does not exist is
// refused; an existing one fills the path and the preview. Saving with a path that names no file
// is refused before anything is written.
void tst_AdminScreens::serverScreenBrowsing()
{
    TestSession s;
    QTemporaryDir dir;
    const QString aliases = dir.filePath(QStringLiteral("databases.conf"));
    writeFile(aliases, QStringLiteral("principal = %1\n").arg(dir.filePath(QStringLiteral("velho.fdb"))).toUtf8());
    writeFile(AppPaths::connectionSettingsFile(),
              QStringLiteral("{\"arquivo_aliases\": \"%1\"}").arg(aliases).toUtf8());
    DialogRecorder recorder;
    // Declared before the screen, so the screen is destroyed first and the chooser's answers stay
    // valid for its whole life.
    ScriptedChooser chooser;
    TfrmConfiguraServidor screen(s.session());
    QFile::remove(AppPaths::connectionSettingsFile());
    showActive(&screen);
    chooser.answer = dir.filePath(QStringLiteral("nao-existe.fdb"));
    screen.browse(0);
    QCOMPARE(chooser.asked.last(), QStringLiteral("Busca de arquivo de banco de dados."));
    // The chooser starts at qxdados.fdb in the alias's folder, not at the velho.fdb that the alias
    // names.
    QCOMPARE(chooser.starts.last(), dir.filePath(QStringLiteral("qxdados.fdb"))); // the proposed name
    QCOMPARE(recorder.lastText(), QStringLiteral("Não foi possível encontrar o arquivo, verifique!"));
    // After the refusal, focus returns to the path field of the first database.
    QCOMPARE(focused(), QStringLiteral("edtCaminhoPRINCIPAL"));
    const QString novo = dir.filePath(QStringLiteral("novo.fdb"));
    writeFile(novo, "x");
    chooser.answer = novo;
    screen.browse(0);
    QCOMPARE(screen.path(0)->text(), novo);
    // The preview is rebuilt at once, in the same "name=value" form the save writes.
    QVERIFY(screen.memAliases()->toPlainText().contains(u"principal=" + novo));
    // A path that names no file is refused when saving, with its own message.
    screen.path(0)->setText(dir.filePath(QStringLiteral("sumiu.fdb")));
    recorder.clear();
    click(&screen, "btnGravarAlias");
    QCOMPARE(recorder.lastText(),
             QStringLiteral("Banco de dados do sistema não localizado ou não informado, verifique!"));
    QCOMPARE(focused(), QStringLiteral("edtCaminhoPRINCIPAL"));
    // The refused save left the file untouched; it still names the original database.
    QVERIFY(readFile(aliases).contains(u"velho.fdb"));
}

// Walks the backup checks in order: no database chosen, a blank destination, then a destination
// that does not exist. Each failure shows its own message and runs no backup.
void tst_AdminScreens::backupChecks()
{
    TestSession s;
    DialogRecorder recorder;
    ScriptedChooser chooser;
    TfrmBackup screen(s.session());
    showActive(&screen);
    // The SUS box stays disabled until a backup has run. Failed checks do not enable it, as the
    // last line shows.
    QVERIFY(!screen.chkSus()->isEnabled());
    // The default destination is a `bkp` folder inside the data folder, and it already exists when
    // the screen opens.
    QCOMPARE(screen.edtDestino()->text(), QDir(AppPaths::dataDir()).filePath(QStringLiteral("bkp")));
    QVERIFY(QFileInfo(screen.edtDestino()->text()).isDir());

    click(&screen, "btnBackup");
    QCOMPARE(recorder.lastText(),
             QStringLiteral("É necessário escolher no mínimo uma base de dados para o backup, verifique!"));
    QCOMPARE(recorder.messages().last().title, QStringLiteral("Base do backup!"));
    QCOMPARE(focused(), QStringLiteral("chkPrincipal"));

    screen.chkPrincipal()->setChecked(true);
    // A destination of only spaces counts as blank. After the message the screen also opens the
    // folder chooser, whose empty answer changes nothing.
    screen.edtDestino()->setText(QStringLiteral("   "));
    click(&screen, "btnBackup");
    QCOMPARE(recorder.lastText(), QStringLiteral("É necessário informar o destino dos arquivos de backup, verifique!"));
    QCOMPARE(recorder.messages().last().title, QStringLiteral("Destino do backup!"));
    QCOMPARE(chooser.asked.last(), QStringLiteral("Selecione o local para salvar o arquivo!"));

    screen.edtDestino()->setText(QStringLiteral("/nao/existe"));
    click(&screen, "btnBackup");
    // The path check runs before anything is logged, so the log stays empty.
    QCOMPARE(recorder.lastText(), QStringLiteral("O caminho do arquivo é inválido, verifique!"));
    QVERIFY(screen.memLog()->toPlainText().isEmpty());
    QVERIFY(!screen.chkSus()->isEnabled());
}

// Backs up the main database, then both, into a temporary folder. It then restores the main backup
// into a new file and opens it to find the patient added first. A second restore onto the same
// file must fail.
void tst_AdminScreens::backupAndRestoreFromTheScreen()
{
    TestSession s;
    s.fixtures().patient(QStringLiteral("Paciente Salvo"));
    DialogRecorder recorder;
    ScriptedChooser chooser;
    QTemporaryDir dir;
    TfrmBackup screen(s.session());
    showActive(&screen);
    chooser.answer = dir.path();
    // Takes the destination from the scripted folder answer, the same path a person would pick.
    screen.btnDestinoClick();
    QCOMPARE(screen.edtDestino()->text(), dir.path());
    screen.chkPrincipal()->setChecked(true);
    click(&screen, "btnBackup");
    QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.lastText()));
    // The log is kept as lines. The last one closes the run, and a start banner opens it.
    QStringList log = screen.memLog()->toPlainText().split(u'\n');
    QCOMPARE(log.last(), QStringLiteral("Backup concluído."));
    QVERIFY(log.contains(QStringLiteral("/***********INICIO DO PROCESSO***********/")));
    // The backup file is named after the database (qxdados.fdb gives qxdados.fbk), and it must not
    // be empty.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("qxdados.fbk"))).size() > 0);
    QVERIFY(screen.chkSus()->isEnabled()); // once "Backup" was pressed

    // Both databases: each to its own file, and the log keeps both runs.
    screen.chkSus()->setChecked(true);
    click(&screen, "btnBackup");
    log = screen.memLog()->toPlainText().split(u'\n');
    // The log is appended, not cleared: the first run's line plus this one makes 2.
    QCOMPARE(log.count(QStringLiteral("Backup concluído.")), 2);
    QVERIFY(log.contains(QStringLiteral("  Base de dados: ") + s.db().susTarget().path));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("hospital.fbk"))).size() > 0);

    // A restore into a new file, checked before the clerk hears it worked.
    screen.edtArquivoBackup()->setText(dir.filePath(QStringLiteral("qxdados.fbk")));
    screen.edtNovoBanco()->setText(dir.filePath(QStringLiteral("novo.fdb")));
    click(&screen, "btnRestaurar");
    QVERIFY2(recorder.lastText().startsWith(u"Banco restaurado e conferido em"), qPrintable(recorder.lastText()));
    DatabaseTarget restored;
    restored.path = dir.filePath(QStringLiteral("novo.fdb"));
    // An embedded target with only the restored path. The connection is closed before the next
    // restore touches that file.
    Connection c(QStringLiteral("restaurado-tela"), restored);
    c.open();
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE NOME = 'Paciente Salvo'")).toInt(), 1);
    c.close();
    // The target file now exists, so restoring again is refused with an error dialog.
    click(&screen, "btnRestaurar");
    QCOMPARE(recorder.messages().last().icon, Dialogs::Icon::Error);
    QVERIFY(recorder.lastText().contains(u"Já existe"));
}

// A session for the clerk, who has no backup right. Pressing Backup with valid inputs must show
// only the refusal, leaving the destination folder and the log empty.
void tst_AdminScreens::backupRefusedWithoutTheRight()
{
    TestSession s;
    const UserAccount account = UserDirectory(s.connection()).find(clerk(s.connection()));
    // Reuses the administrator's connection and swaps only the account, so the rights checked are
    // the clerk's.
    Session session(s.session().conecta(), account);
    DialogRecorder recorder;
    QTemporaryDir dir;
    TfrmBackup screen(session);
    screen.edtDestino()->setText(dir.path());
    screen.chkPrincipal()->setChecked(true);
    click(&screen, "btnBackup");
    QCOMPARE(recorder.messages().last().title, AccessRights::RefusalTitle);
    QVERIFY(QDir(dir.path()).isEmpty());
    QVERIFY(screen.memLog()->toPlainText().isEmpty());
}

// The company number carries an area code; one patient's number lacks it. The correction must
// count 1 of 2 patients changed and give that number the company's prefix: "3333-4444" becomes
// "(41)3333-4444".
void tst_AdminScreens::telephoneMaintenance()
{
    TestSession s;
    s.connection().execute(QStringLiteral("UPDATE EMPRESA SET TELEFONE = '(41)3030-0000' WHERE CODIGO = 1"));
    const int ana = s.fixtures().patient(QStringLiteral("Ana"));
    s.fixtures().patient(QStringLiteral("Bia"));
    s.connection().execute(QStringLiteral("UPDATE CLIENTES SET TELEFONE = '3333-4444' WHERE REGISTRO = ?"), {ana});
    DialogRecorder recorder;
    TfrmManutencaoSistema screen(s.session());
    QCOMPARE(screen.lblStatus()->text(), QStringLiteral("Status: Aguardando indicação."));
    click(&screen, "btnCorrigir");
    QCOMPARE(screen.lblStatus()->text(),
             QStringLiteral("Status: Concluído, 1 de 2 clientes com telefones corrigidos."));
    // One progress step per patient, so the bar ends at 2.
    QCOMPARE(screen.progress()->value(), 2);
    QCOMPARE(s.connection().scalar(QStringLiteral("SELECT TELEFONE FROM CLIENTES WHERE REGISTRO = ?"), {ana}),
             QVariant(QStringLiteral("(41)3333-4444")));
}

// Three patients have the record numbers "123", "12-3" and "456". The screen finds one problem and
// asks first. Answering No still pads well-formed numbers to eight digits, but keeps the problem
// number for a person to settle.
void tst_AdminScreens::medicalRecordCorrectionScreen()
{
    TestSession s;
    Fixtures f = s.fixtures();
    f.patient(QStringLiteral("A Primeiro"), QDate(1970, 1, 1), QStringLiteral("123"));
    const int second = f.patient(QStringLiteral("B Segundo"), QDate(1970, 1, 1), QStringLiteral("12-3"));
    const int third = f.patient(QStringLiteral("C Terceiro"), QDate(1970, 1, 1), QStringLiteral("456"));
    DialogRecorder recorder;
    // The recorder answers the one question with No.
    recorder.answer({Dialogs::Answer::No});
    TfrmCorrigeProntuariosAntigos screen(s.session());
    click(&screen, "btnAcertar");
    QCOMPARE(recorder.messages().size(), 1);
    QVERIFY(recorder.messages().first().question);
    QCOMPARE(recorder.lastText(), QStringLiteral("Existem 1 registros problemáticos, deseja acertar agora?"));
    // Answered No: the format pass runs all the same, and leaves the
    // duplicated number for a person.
    auto number = [&s](int patient) {
        return s.connection()
            .scalar(QStringLiteral("SELECT PRONTUARIO FROM CLIENTES WHERE REGISTRO = ?"), {patient})
            .toString();
    };
    // "456" padded with zeros to eight digits.
    QCOMPARE(number(third), QStringLiteral("00000456"));
    // The number counted as a duplicate is left exactly as entered.
    QCOMPARE(number(second), QStringLiteral("12-3"));
    QVERIFY2(screen.lblOperacao()->text().contains(u"1 prontuário(s) duplicado(s) mantido(s)"),
             qPrintable(screen.lblOperacao()->text()));
    // The patient label is back to its bare caption once the pass ends.
    QCOMPARE(screen.lblCliente()->text(), QStringLiteral("Cliente:"));

    // Nothing left to fix.
    s.connection().execute(QStringLiteral("UPDATE CLIENTES SET PRONTUARIO = '00000999' WHERE REGISTRO = ?"), {second});
    recorder.clear();
    click(&screen, "btnAcertar");
    QVERIFY(recorder.messages().isEmpty());
    QCOMPARE(screen.lblOperacao()->text(), QStringLiteral("Operação: Não são necessárias alterações!"));
}

// Walks the record-number change. An inactive patient is refused. The new-number field pads to
// eight digits and checks for clashes on leaving. The same number is refused. A free number is
// saved and the screen reset.
void tst_AdminScreens::medicalRecordChangeScreen()
{
    TestSession s;
    Fixtures f = s.fixtures();
    const int ana = f.patient(QStringLiteral("Ana"), QDate(1970, 1, 1), QStringLiteral("00000010"));
    const int bia = f.patient(QStringLiteral("Bia"), QDate(1981, 2, 3), QStringLiteral("00000020"));
    const int inativo = f.patient(QStringLiteral("Caio"), QDate(1990, 1, 1), QStringLiteral("00000030"));
    s.connection().execute(QStringLiteral("UPDATE CLIENTES SET FL_ATIVO = 'F' WHERE REGISTRO = ?"), {inativo});
    DialogRecorder recorder;
    TfrmAlteraProntuarioCliente screen(s.session());
    showActive(&screen);
    // The new-number field starts as eight zeros, and typed digits fill it from the right.
    QCOMPARE(screen.edtProntuarioNovo()->text(), QStringLiteral("00000000"));

    // The inactive patient is refused, and focus stays on the lookup.
    typeCode(screen.QXLkpREGISTRO(), inativo);
    QCOMPARE(recorder.lastText(),
             QStringLiteral("Este cliente encontra-se desativado, verifique o cadastro de clientes!"));
    QCOMPARE(focused(), QStringLiteral("QXLkpREGISTRO"));

    typeCode(screen.QXLkpREGISTRO(), ana);
    QCOMPARE(screen.edtProntuarioAtual()->text(), QStringLiteral("00000010"));
    QTest::keyClicks(screen.edtProntuarioNovo(), QStringLiteral("20"));
    // Typing "20" gives "00000020", which is the second patient's number.
    QCOMPARE(screen.edtProntuarioNovo()->text(), QStringLiteral("00000020"));
    recorder.clear();
    QTest::keyClick(screen.edtProntuarioNovo(), Qt::Key_Tab); // leaving the field checks it
    // The clash message names the patient who already owns the number, by code.
    QVERIFY2(recorder.lastText().startsWith(u"Este prontuário já existe para o seguinte cliente:\r\n    Código: "
                                            + QString::number(bia)),
             qPrintable(recorder.lastText()));
    QCOMPARE(focused(), QStringLiteral("edtProntuarioNovo"));

    // The patient's current number typed again is refused before anything is saved.
    screen.edtProntuarioNovo()->setText(QStringLiteral("00000010"));
    click(&screen, "btnGravar");
    QCOMPARE(recorder.lastText(), QStringLiteral("Os números dos prontuários devem ser diferentes, verifique!"));
    QCOMPARE(recorder.messages().last().icon, Dialogs::Icon::Information);

    screen.edtProntuarioNovo()->setText(QStringLiteral("00000040"));
    recorder.clear();
    // A free number saves with no dialog. The lookup is then cleared and focused for the next
    // patient.
    click(&screen, "btnGravar");
    QVERIFY(recorder.messages().isEmpty());
    QCOMPARE(s.connection().scalar(QStringLiteral("SELECT PRONTUARIO FROM CLIENTES WHERE REGISTRO = ?"), {ana}),
             QVariant(QStringLiteral("00000040")));
    QVERIFY(screen.QXLkpREGISTRO()->codeEdit()->text().isEmpty());
    QCOMPARE(focused(), QStringLiteral("QXLkpREGISTRO"));
}

// The clerk is not a super user, so the permissions screen refuses on opening and closes itself.
void tst_AdminScreens::permissionsScreenIsForSuperUsers()
{
    TestSession s;
    const UserAccount account = UserDirectory(s.connection()).find(clerk(s.connection()));
    Session session(s.session().conecta(), account);
    DialogRecorder recorder;
    // Built on the heap and watched through a QPointer, which becomes null once the screen deletes
    // itself. The local variable never owns it.
    QPointer<TfrmConfigUsuario> screen = new TfrmConfigUsuario(session);
    screen->show();
    QVERIFY(screen->refusedOnOpening());
    QCOMPARE(recorder.lastText(), QStringLiteral("Esta tela requer privilégios de super usuário!"));
    QCOMPARE(recorder.messages().last().title, QStringLiteral("Acesso proibido!"));
    QCOMPARE(recorder.messages().last().icon, Dialogs::Icon::Warning);
    // QTRY_VERIFY keeps the event loop running until the deferred close has happened.
    QTRY_VERIFY(!screen); // it closes itself
}

// Sets up a clerk, a model user holding only the backup right, and a user registered as the
// standard user. The standard user cannot be edited. Importing the model changes only the grid,
// Cancelar stores nothing, and marking all then saving grants every right.
void tst_AdminScreens::permissionsScreen()
{
    TestSession s;
    Connection &c = s.connection();
    const int user = clerk(c);
    const int model = UserDirectory(c).createUser(QStringLiteral("modelo"), QStringLiteral("senha-modelo"), false);
    const int standard
        = UserDirectory(c).createUser(QStringLiteral("padrao qx"), QStringLiteral("senha-padrao"), false);
    grant(c, model, AccessRights::Right::Backup);
    // The standard user's code is stored with spaces around it. The screen still recognises that
    // user, as the refusal below shows.
    s.services().config.GloSetConfigSystemValue(QStringLiteral("EMPRESA"), QStringLiteral("FL_QX_USER"),
                                                QStringLiteral("1"), QStringLiteral(" %1 ").arg(standard));
    DialogRecorder recorder;
    TfrmConfigUsuario screen(s.session());
    showActive(&screen);
    QVERIFY(!screen.refusedOnOpening());
    QCOMPARE(focused(), QStringLiteral("QXLkpCOD"));

    // OK with no user chosen is refused.
    click(&screen, "btnOK");
    QCOMPARE(recorder.lastText(),
             QStringLiteral("É necessário escolher um usuário para configurar os parâmetros, verifique!"));

    typeCode(screen.QXLkpCOD(), standard);
    QCOMPARE(recorder.lastText(),
             QStringLiteral("Não é possível efetuar alterações para as permissões do Usuário "
                            "Padrão da QX Informática, verifique!"));
    // The standard user is refused, and the lookup code is cleared.
    QVERIFY(screen.QXLkpCOD()->codeEdit()->text().isEmpty());

    typeCode(screen.QXLkpCOD(), user);
    click(&screen, "btnOK");
    // One grid row per right. The list offers only the model, in upper case, as the source to copy
    // from.
    QCOMPARE(screen.grdPermissoes()->rowCount(), AccessRights::all().size());
    QCOMPARE(screen.lstUsuarios()->count(), 1);
    QCOMPARE(screen.lstUsuarios()->item(0)->text(), QStringLiteral("MODELO"));

    // Importing the model's states changes the grid only; "Cancelar" stores nothing.
    screen.lstUsuarios()->setCurrentRow(0);
    // Importing checks exactly the model's rights in column 2, here only Backup, and clears the
    // list selection.
    click(&screen, "btnImportar");
    int checked = 0;
    for (int row = 0; row < screen.grdPermissoes()->rowCount(); ++row)
        checked += screen.grdPermissoes()->item(row, 2)->checkState() == Qt::Checked;
    QCOMPARE(checked, 1);
    QVERIFY(!screen.lstUsuarios()->currentItem());
    // Cancelar discards the grid, so the imported right never reaches the database.
    click(&screen, "btnCancelar");
    QVERIFY(!AccessRights(c, user).allows(AccessRights::Right::Backup));
    QCOMPARE(screen.grdPermissoes()->rowCount(), 0);

    // Everything granted, then stored.
    typeCode(screen.QXLkpCOD(), user);
    click(&screen, "btnOK");
    // Every right is checked and then saved. Afterwards the grid empties and focus returns to the
    // lookup.
    click(&screen, "btnMarcarTodas");
    click(&screen, "btnGravar");
    for (const AccessRights::Right right : AccessRights::all())
        QVERIFY(AccessRights(c, user).allows(right));
    QCOMPARE(screen.grdPermissoes()->rowCount(), 0);
    QCOMPARE(focused(), QStringLiteral("QXLkpCOD"));
}

// The clerk starts with no password, so the screen skips the current-password step. The new
// password is checked for blank, mismatch and length before it is saved. A second screen then asks
// for the current password and checks it.
void tst_AdminScreens::passwordScreen()
{
    TestSession s;
    Connection &c = s.connection();
    const int user = clerk(c);
    UserDirectory(c).clearPassword(user);
    // The account is read after the password is cleared, so the session starts without one.
    Session session(s.session().conecta(), UserDirectory(c).find(user));
    DialogRecorder recorder;
    // Built on the heap and watched through a QPointer, because the screen closes itself after a
    // successful change.
    QPointer<TfrmAlteraSenhaUsuario> screen = new TfrmAlteraSenhaUsuario(session);
    showActive(screen);
    QCOMPARE(screen->lblUsuario()->text(), QStringLiteral("recepcao"));
    // No password yet: nothing to confirm first.
    QVERIFY(!screen->edtSenhaAtual()->isEnabled());
    QVERIFY(screen->edtNovaSenha()->isEnabled());

    // A password of only spaces counts as empty.
    screen->edtNovaSenha()->setText(QStringLiteral("         "));
    screen->edtRepitaSenha()->setText(QStringLiteral("         "));
    click(screen, "btnAlterar");
    QCOMPARE(recorder.lastText(), QStringLiteral("A senha informada deverá conter um valor, verifique!"));
    QCOMPARE(focused(), QStringLiteral("edtNovaSenha"));

    screen->edtNovaSenha()->setText(QStringLiteral("nova-senha-1"));
    screen->edtRepitaSenha()->setText(QStringLiteral("nova-senha-2"));
    click(screen, "btnAlterar");
    QCOMPARE(recorder.lastText(), QStringLiteral("As senhas informadas não coincidem, verifique!"));
    // After a mismatch both fields are cleared for retyping.
    QVERIFY(screen->edtNovaSenha()->text().isEmpty() && screen->edtRepitaSenha()->text().isEmpty());

    screen->edtNovaSenha()->setText(QStringLiteral("curta"));
    screen->edtRepitaSenha()->setText(QStringLiteral("curta"));
    click(screen, "btnAlterar");
    // "curta" is refused by the shared password policy, so its message is compared by reference,
    // not as a fixed string.
    QCOMPARE(recorder.lastText(), PasswordPolicy::TooShort);

    screen->edtNovaSenha()->setText(QStringLiteral("nova-senha-1"));
    screen->edtRepitaSenha()->setText(QStringLiteral("nova-senha-1"));
    click(screen, "btnAlterar");
    QCOMPARE(recorder.lastText(), QStringLiteral("Senha alterada com sucesso!"));
    // The change reaches the user directory: the new password now authenticates.
    QVERIFY(UserDirectory(c).authenticate(QStringLiteral("recepcao"), QStringLiteral("nova-senha-1")).isValid());
    QTRY_VERIFY(!screen); // done: the screen closes

    // Now with a password: the current one is asked and checked.
    DialogRecorder again;
    // It uses the same session, whose account was read before the change, yet it now asks for the
    // current password.
    TfrmAlteraSenhaUsuario second(session);
    showActive(&second);
    QVERIFY(second.edtSenhaAtual()->isEnabled());
    QVERIFY(!second.edtNovaSenha()->isEnabled());
    // A wrong current password is refused on leaving the field. Focus returns to it, and the new
    // field stays locked.
    QTest::keyClicks(second.edtSenhaAtual(), QStringLiteral("errada"));
    QTest::keyClick(second.edtSenhaAtual(), Qt::Key_Tab);
    QCOMPARE(again.lastText(), QStringLiteral("A senha informada não coincide com a senha atual, verifique!"));
    QCOMPARE(focused(), QStringLiteral("edtSenhaAtual"));
    QVERIFY(!second.edtNovaSenha()->isEnabled());
    second.edtSenhaAtual()->clear();
    // The right current password unlocks the new field and moves focus there.
    QTest::keyClicks(second.edtSenhaAtual(), QStringLiteral("nova-senha-1"));
    QTest::keyClick(second.edtSenhaAtual(), Qt::Key_Tab);
    QVERIFY(second.edtNovaSenha()->isEnabled());
    QCOMPARE(focused(), QStringLiteral("edtNovaSenha"));
}

// With only the backup right granted, the clerk's menu enables Backup, keeps the administration
// actions disabled, and leaves password change and one other action open. The administrator's menu
// enables all of them.
void tst_AdminScreens::menuFollowsTheRights()
{
    TestSession s;
    Connection &c = s.connection();
    const int user = clerk(c);
    grant(c, user, AccessRights::Right::Backup);
    Session session(s.session().conecta(), UserDirectory(c).find(user));
    TfrmPrincipal window(session);
    // The rights are applied to the actions at this call; the test does not check them before it.
    window.QXAfterConnect();
    QVERIFY(window.actionNamed(QStringLiteral("actBackup"))->isEnabled());
    for (const char *name : {"actManutencaoSistema", "actCadUsuario", "actConfiguraRestricoes", "actConfigSistema",
                             "actConfigConexao", "ActionSetores", "actCorrecaoProntuarios"})
        QVERIFY2(!window.actionNamed(QString::fromLatin1(name))->isEnabled(), name);
    QVERIFY(window.actionNamed(QStringLiteral("actAlteraSenha"))->isEnabled());
    QVERIFY(window.actionNamed(QStringLiteral("actAltaClientes"))->isEnabled());

    TfrmPrincipal admin(s.session());
    admin.QXAfterConnect();
    for (const char *name : {"actBackup", "actManutencaoSistema", "actCadUsuario", "actConfigConexao"})
        QVERIFY2(admin.actionNamed(QString::fromLatin1(name))->isEnabled(), name);
}

// Builds the test executable's `main` for this class.
CORVALIS_TEST_MAIN(tst_AdminScreens)
#include "tst_AdminScreens.moc"
