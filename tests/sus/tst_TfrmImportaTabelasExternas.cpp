/*
 * Exercises the screen that imports external tables from two files, a SIGTAP zip archive and a
 * Brasíndice price list, into the test database. initTestCase writes one valid archive into a
 * temporary directory that lasts as long as the test object, and most tests reuse it. Choosing a
 * file enables the matching import button only when that file exists. The import runs inside the
 * button click but still processes events, which lets zero-delay timers press Cancel or try to
 * close the window mid-import. Counts of SUN_TB_PROCEDIMENTO and FAT_BR_LAB_ITEM_APR rows show
 * what an import wrote.
 */
#include "DialogRecorder.h"
#include "SigtapArchive.h"
#include "TestMain.h"
#include "TestSession.h"
#include "TfrmImportaTabelasExternas.h"

#include "db/Connection.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// The sample path is resolved against CORVALIS_SOURCE_DIR, so that variable must point at the
// source tree when the tests run.
QString priceSample()
{
    return QDir(qEnvironmentVariable("CORVALIS_SOURCE_DIR")).filePath(u"tests/sus-core/data/brasindice_amostra.txt"_qs);
}

// A failing QVERIFY here returns from this helper only; the test continues but is already recorded
// as failed.
void showActive(QWidget &screen)
{
    screen.show();
    QApplication::setActiveWindow(&screen);
    QVERIFY(QTest::qWaitForWindowActive(&screen));
}

// A successful import of the archive from initTestCase leaves 3 procedures, and a refused or
// cancelled import leaves 0.
int procedures(TestSession &s)
{
    return s.count(u"SELECT COUNT(*) FROM SUN_TB_PROCEDIMENTO"_qs);
}

} // namespace

class tst_TfrmImportaTabelasExternas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void opensWithNothingToImport();
    void choosingFiles_data();
    void choosingFiles();
    void statusTexts_data();
    void statusTexts();
    void importsAnArchive();
    void aRefusedArchiveIsToldAndChangesNothing();
    void aCancelledImportChangesNothing();
    void theScreenStaysOpenWhileImporting();
    void importsThePriceListAndTellsOddLines();

private:
    // Owns the temporary directory, so the archive and every file derived from it disappear with
    // the test object.
    QTemporaryDir m_files;
    QString m_archive;
};

void tst_TfrmImportaTabelasExternas::initTestCase()
{
    // The archive is built once, and each test that uses it starts from its own fresh session, so
    // earlier imports never carry over.
    m_archive = SigtapArchive(u"202005"_qs).write(m_files.filePath(u"TabelaUnificada_202005.zip"_qs));
}

void tst_TfrmImportaTabelasExternas::opensWithNothingToImport()
{
    TestSession s;
    TfrmImportaTabelasExternas tela(s.session());
    QCOMPARE(tela.windowTitle(), u"Importação de tabelas externas"_qs);
    QCOMPARE(tela.statusLine()->currentMessage(), u"Status: Sem informação."_qs);
    QVERIFY(!tela.importSigtapButton()->isEnabled());
    QVERIFY(!tela.importBrasindiceButton()->isEnabled());
    QVERIFY(!tela.cancelButton()->isEnabled());
    // Both path fields are read-only, so a path can only arrive through the two file-chosen
    // methods.
    QVERIFY(tela.sigtapFile()->isReadOnly());
    QVERIFY(tela.brasindiceFile()->isReadOnly());
}

void tst_TfrmImportaTabelasExternas::choosingFiles_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("a file that exists") << true;
    QTest::newRow("a file that does not") << false;
}

void tst_TfrmImportaTabelasExternas::choosingFiles()
{
    QFETCH(bool, exists);
    TestSession s;
    TfrmImportaTabelasExternas tela(s.session());
    // Both methods are called first with files that exist. In the "does not" row, they are called
    // again with a path that was never created.
    tela.sigtapFileChosen(m_archive);
    tela.brasindiceFileChosen(priceSample());
    const QString missing = m_files.filePath(u"sumiu.zip"_qs);
    if (!exists) {
        tela.sigtapFileChosen(missing);
        tela.brasindiceFileChosen(missing);
    }
    // The field keeps the last file that existed.
    QCOMPARE(tela.sigtapFile()->text(), m_archive);
    QCOMPARE(tela.brasindiceFile()->text(), priceSample());
    // Choosing a missing file leaves the last good path in the field but still turns the import
    // button off.
    QCOMPARE(tela.importSigtapButton()->isEnabled(), exists);
    QCOMPARE(tela.importBrasindiceButton()->isEnabled(), exists);
}

void tst_TfrmImportaTabelasExternas::statusTexts_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("shown");
    // Each row pairs a step text with its status line. "Status: " is always prepended, and a full
    // stop is added only when the step has no ending punctuation of its own.
    QTest::newRow("plain") << u"Formatando estrutura da tabela 1 de 41"_qs
                           << u"Status: Formatando estrutura da tabela 1 de 41."_qs;
    QTest::newRow("own full stop") << u"Carregando metadados."_qs << u"Status: Carregando metadados."_qs;
    QTest::newRow("ellipsis") << u"Gravando registros..."_qs << u"Status: Gravando registros..."_qs;
    QTest::newRow("exclamation") << u"Processo concluído!"_qs << u"Status: Processo concluído!"_qs;
}

void tst_TfrmImportaTabelasExternas::statusTexts()
{
    QFETCH(QString, step);
    QFETCH(QString, shown);
    // statusText is static, so the rows need no window or database.
    QCOMPARE(TfrmImportaTabelasExternas::statusText(step), shown);
}

void tst_TfrmImportaTabelasExternas::importsAnArchive()
{
    TestSession s;
    TfrmImportaTabelasExternas tela(s.session());
    showActive(tela);
    DialogRecorder dialogs;
    tela.sigtapFileChosen(m_archive);
    tela.importSigtapButton()->click();
    // A successful import raises no dialog. It reports only through the status line and a full
    // progress bar.
    QCOMPARE(dialogs.messages().size(), 0);
    QCOMPARE(tela.statusLine()->currentMessage(), u"Status: Importação finalizada."_qs);
    QCOMPARE(procedures(s), 3);
    QCOMPARE(tela.mainProgress()->value(), 100);
    QVERIFY(tela.importSigtapButton()->isEnabled());
    QVERIFY(tela.sigtapFile()->isEnabled());
    QVERIFY(!tela.cancelButton()->isEnabled());
    // Afterwards the screen is back in its idle state: import and path enabled, cancel disabled,
    // and isImporting false.
    QVERIFY(!tela.isImporting());

    // A file that went away meanwhile: nothing happens, nothing is said.
    const QString gone = m_files.filePath(u"copia.zip"_qs);
    // The copy is chosen while it exists, so the button is enabled, and then it is removed before
    // the click.
    QVERIFY(QFile::copy(m_archive, gone));
    tela.sigtapFileChosen(gone);
    QVERIFY(QFile::remove(gone));
    tela.importSigtapButton()->click();
    QCOMPARE(dialogs.messages().size(), 0);
    QCOMPARE(tela.statusLine()->currentMessage(), u"Status: Importação finalizada."_qs);
}

void tst_TfrmImportaTabelasExternas::aRefusedArchiveIsToldAndChangesNothing()
{
    TestSession s;
    TfrmImportaTabelasExternas tela(s.session());
    showActive(tela);
    DialogRecorder dialogs;
    SigtapArchive broken(u"202006"_qs);
    broken.lines(u"tb_cid"_qs) << "A1";
    tela.sigtapFileChosen(broken.write(m_files.filePath(u"quebrado.zip"_qs)));
    tela.importSigtapButton()->click();
    QCOMPARE(dialogs.messages().size(), 1);
    // The message names the file, the line, and the length found against the layout's width.
    QCOMPARE(dialogs.lastText(), u"tb_cid.txt, linha 4: a linha tem 2 caracteres e o layout pede 35."_qs);
    QCOMPARE(dialogs.messages().first().title, u"Importação de tabelas externas"_qs);
    QCOMPARE(dialogs.messages().first().icon, Dialogs::Icon::Warning);
    // No procedures are written even though the bad line is in another table, so an import commits
    // nothing unless the whole archive is accepted.
    QCOMPARE(procedures(s), 0);
    QVERIFY(tela.importSigtapButton()->isEnabled());
    QVERIFY(!tela.cancelButton()->isEnabled());
}

void tst_TfrmImportaTabelasExternas::aCancelledImportChangesNothing()
{
    TestSession s;
    TfrmImportaTabelasExternas tela(s.session());
    showActive(tela);
    DialogRecorder dialogs;
    tela.sigtapFileChosen(m_archive);
    // The clerk presses "Cancelar" as soon as the window takes events.
    QTimer::singleShot(0, &tela, [&tela] {
        QVERIFY(tela.cancelButton()->isEnabled());
        tela.cancelButton()->click();
    });
    tela.importSigtapButton()->click();
    QCOMPARE(dialogs.lastText(), u"Importação cancelada; nada foi alterado."_qs);
    QCOMPARE(dialogs.messages().first().icon, Dialogs::Icon::Information);
    QCOMPARE(tela.statusLine()->currentMessage(), u"Status: Importação cancelada."_qs);
    // No procedures are written after a cancel, so the cancelled import rolled back everything it
    // had started.
    QCOMPARE(procedures(s), 0);
    QVERIFY(tela.importSigtapButton()->isEnabled());
}

void tst_TfrmImportaTabelasExternas::theScreenStaysOpenWhileImporting()
{
    TestSession s;
    TfrmImportaTabelasExternas tela(s.session());
    showActive(tela);
    DialogRecorder dialogs;
    tela.sigtapFileChosen(m_archive);
    // closed starts at true, so the check below also fails if the timer never fires during the
    // import.
    bool closed = true;
    QTimer::singleShot(0, &tela, [&] { closed = tela.close(); });
    tela.importSigtapButton()->click();
    QVERIFY(!closed);
    QCOMPARE(dialogs.messages().first().text, u"Há uma importação em andamento: cancele-a antes de fechar a tela."_qs);
    // The refused close does not stop the import; it runs on to "finalizada" and writes all 3
    // procedures.
    QCOMPARE(tela.statusLine()->currentMessage(), u"Status: Importação finalizada."_qs);
    QCOMPARE(procedures(s), 3);
}

void tst_TfrmImportaTabelasExternas::importsThePriceListAndTellsOddLines()
{
    TestSession s;
    TfrmImportaTabelasExternas tela(s.session());
    showActive(tela);
    DialogRecorder dialogs;
    tela.brasindiceFileChosen(priceSample());
    tela.importBrasindiceButton()->click();
    QCOMPARE(dialogs.messages().size(), 1);
    QCOMPARE(dialogs.lastText(),
             u"Códigos repetidos no arquivo com outros valores (ficou o primeiro):\r\n"
             "Linha 5: o laboratório 002 já veio diferente na linha 3; ficou o da linha 3."_qs);
    QCOMPARE(tela.statusLine()->currentMessage(), u"Status: Processo concluído!"_qs);
    // The repeated line is dropped rather than rejecting the whole file, so 4 rows are stored.
    QCOMPARE(s.count(u"SELECT COUNT(*) FROM FAT_BR_LAB_ITEM_APR"_qs), 4);
    QVERIFY(tela.importBrasindiceButton()->isEnabled());
}

CORVALIS_TEST_MAIN(tst_TfrmImportaTabelasExternas)
#include "tst_TfrmImportaTabelasExternas.moc"
