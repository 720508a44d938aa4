// corvalis-admin report as a nightly job uses it: a report or form of the
// catalogue rendered to PDF without a display, the values checked as the
// screen checks them, refusals on standard error with their own exit code.

#include "Fixtures.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include "auth/UserDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// What one corvalis-admin run gave back. A run that does not finish in time returns the defaults,
// so code stays -1 and both texts are empty.
struct Result
{
    int code = -1;
    QString out;
    QString err;
};

// Runs an external tool for up to 60 seconds and returns only its standard output, the text the
// checks read.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class tst_ReportCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestDatabase::prepareEnvironment();
        // One Demo database serves every test in the class and is dropped in cleanupTestCase.
        m_db = std::make_unique<TestDatabase>(TestDatabase::Kind::Demo);
        Fixtures f(m_db->connection());
        const int room = f.room(9001, 0, 2);
        const int patient = f.patient(QStringLiteral("JOANA DA SILVA"));
        // One patient admitted on 10/03/2025 at 09:30, the day the listing asks for, so the
        // listing finds exactly one admission. m_admission also feeds the form tests.
        m_admission = f.admit(room, 1, QDateTime(QDate(2025, 3, 10), QTime(9, 30)), patient);
        // A user without super-user rights, for the refusal row that runs the machines report as
        // them.
        UserDirectory(m_db->connection())
            .createUser(QStringLiteral("balconista"), QStringLiteral("Senha 123 ok"), false);
    }
    // Drops the shared database once every test has run.
    void cleanupTestCase() { m_db.reset(); }

    void listingToPdf()
    {
        const QString pdf = m_out.filePath(QStringLiteral("listagem.pdf"));
        // The second value name is lower case yet takes effect, as the period line in the PDF
        // shows, so --set names are matched without regard to case.
        const Result r = report({QStringLiteral("TfrmRelListagemInternamentos"), QStringLiteral("--pdf"), pdf,
                                 QStringLiteral("--set"), QStringLiteral("DT_INICIAL=10/03/2025"),
                                 QStringLiteral("--set"), QStringLiteral("dt_final=10/03/2025")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // On success, standard output is one line with the title, the page count and the file.
        QCOMPARE(r.out.trimmed(), QStringLiteral("Listagem de Internamentos: 1 página(s) em %1").arg(pdf));
        // The PDF's text is checked only where pdftotext is installed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.contains(QStringLiteral("Listagem de Internamentos")));
        QVERIFY(text.contains(QStringLiteral("JOANA DA SILVA")));
        QVERIFY(text.contains(QStringLiteral("Período: 10/03/2025 a 10/03/2025")));
        QVERIFY(text.contains(QStringLiteral("Total de internamentos no período: 1")));
        // The heading comes from the Demo database's own data.
        QVERIFY(text.contains(QStringLiteral("ASSOCIAÇÃO BENEFICENTE HOSPITAL SÃO LUCAS")));
    }

    // The screen's own checks apply to the values given; nothing is written.
    void refusals_data()
    {
        // Each row gives the arguments, the expected exit code and the first line of standard
        // error. The codes seen here are 8 for values or rights the screen refuses, 1 for a report
        // or value the catalogue lacks, and 4 for an unknown user.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // 31/02/2025 is not a calendar day, so it fails the screen's date check.
        QTest::newRow("not a date") << QStringList {QStringLiteral("TfrmRelListagemInternamentos"),
                                                    QStringLiteral("--set"), QStringLiteral("DT_INICIAL=31/02/2025")}
                                    << 8 << "Dados inválidos!: Data inicial inválida, verifique! (DT_INICIAL)";
        QTest::newRow("final before initial")
            << QStringList {QStringLiteral("TfrmRelInternamentosData"), QStringLiteral("--set"),
                            QStringLiteral("DT_INICIAL=10/03/2025"), QStringLiteral("--set"),
                            QStringLiteral("DT_FINAL=09/03/2025")}
            << 8 << "Data inválida!: A data inicial deve ser menor ou igual a data final, verifique! (DT_INICIAL)";
        QTest::newRow("machines, not a super user")
            << QStringList {QStringLiteral("TfrmRelMaquinas"), QStringLiteral("--user"), QStringLiteral("balconista")}
            << 8
            << "Relatório de Máquinas que Acessam os Sistemas Corvalis: Esta tela requer privilégios de super "
               "usuário";
        QTest::newRow("unknown report") << QStringList {QStringLiteral("TfrmRelQueNaoExiste")} << 1
                                        << "Relatório desconhecido: TfrmRelQueNaoExiste (veja corvalis-admin report "
                                           "--list)";
        QTest::newRow("unknown value") << QStringList {QStringLiteral("TfrmRelMapaDietas"), QStringLiteral("--set"),
                                                       QStringLiteral("DT_INICIAL=1")}
                                       << 1 << "TfrmRelMapaDietas não tem o valor DT_INICIAL (veja --values).";
        QTest::newRow("unknown user") << QStringList {QStringLiteral("TfrmRelMapaDietas"), QStringLiteral("--user"),
                                                      QStringLiteral("ninguem")}
                                      << 4 << "O usuário ninguem não existe.";
        // The user is checked even when only the values are asked for.
        QTest::newRow("unknown user asking for values")
            << QStringList {QStringLiteral("TfrmRelMapaDietas"), QStringLiteral("--values"), QStringLiteral("--user"),
                            QStringLiteral("ninguem")}
            << 4 << "O usuário ninguem não existe.";
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        const QString pdf = m_out.filePath(QStringLiteral("recusado.pdf"));
        // --pdf is added to every row so that the check below can show no file was made.
        const Result r = report(arguments + QStringList {QStringLiteral("--pdf"), pdf});
        QCOMPARE(r.code, code);
        // Only the first line is compared; any later lines are not checked.
        QCOMPARE(r.err.split(u'\n').first(), message);
        QVERIFY(!QFileInfo::exists(pdf));
    }

    // Every report and form the catalogue holds, by the screen class that
    // names it, with its title.
    void list_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        QTest::newRow("listing") << "TfrmRelListagemInternamentos"
                                 << "Listagem de Internamentos";
        QTest::newRow("bill") << "TfrmRelFaturaCliente"
                              << "Consumo de Material e Medicamento";
        QTest::newRow("machines") << "TfrmRelMaquinas"
                                  << "Relatório de Máquinas que Acessam os Sistemas Corvalis";
        QTest::newRow("interdicted beds") << "TfrmRelLeitosInterditadosPeriodo"
                                          << "LEITOS QUE TIVERAM INTERDIÇÕES NO PERÍODO";
        QTest::newRow("infection-control sheet") << "TfrmRel243"
                                                 << "Ficha de Vigilância Epidemiológica de Infecção - SCIH";
        QTest::newRow("SUS report") << "TfrmRelLaudoSus"
                                    << "Laudo para Solicitação de Autorização de Internamento Hospitalar";
        QTest::newRow("numbered form") << "TfrmRel51"
                                       << "Prescrição médica";
        QTest::newRow("numbered form, older class spelling") << "TFrmRel162"
                                                             << "Ficha Obstétrica";
        QTest::newRow("newborn screening") << "TfrmImpTriagemNeoNatal"
                                           << "Ficha Individual de Monitoramento da Triagem Neonatal";
    }
    void list()
    {
        QFETCH(QString, screen);
        QFETCH(QString, title);
        // The list is the same for every row; each row looks up one screen in it.
        const Result r = report({QStringLiteral("--list")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        QStringList screens;
        for (const QString &line : lines) {
            // Each line is the screen name, two spaces, then the title. The title must not be
            // empty, and no name may appear twice.
            const QString name = line.section(QStringLiteral("  "), 0, 0);
            QVERIFY2(!line.section(QStringLiteral("  "), 1).trimmed().isEmpty(), qPrintable(line));
            QVERIFY2(!screens.contains(name), qPrintable(line));
            screens << name;
        }
        const qsizetype at = screens.indexOf(screen);
        QVERIFY2(at >= 0, qPrintable(lines.join(u'\n')));
        // The whole line must match, as in "TfrmRel51  Prescrição médica"; TFrmRel162 keeps its
        // capital F as listed.
        QCOMPARE(lines.at(at), screen + QStringLiteral("  ") + title);
    }

    // The values a report takes, described, with the default used when
    // --set does not give them; "today" is the day of the run.
    void values_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("expected");
        const QString today = QStringLiteral("%TODAY%"); // the day of the run, replaced then
        // Each line is the value name, a tab, its description and its default in parentheses; an
        // empty default shows as "(padrão: )".
        QTest::newRow("period and insurers")
            << "TfrmRelListagemInternamentos"
            << QStringList {
                   QStringLiteral("DT_INICIAL\tData inicial (dd/mm/aaaa) (padrão: ") + today + QStringLiteral(")"),
                   QStringLiteral("DT_FINAL\tData final (dd/mm/aaaa) (padrão: ") + today + QStringLiteral(")"),
                   QStringLiteral("CONVENIOS\tCódigos dos convênios, separados por vírgula; vazio: todos (padrão: )")};
        QTest::newRow("form of an admission")
            << "TfrmRel243" << QStringList {QStringLiteral("CD_INTERNAMENTO\tCódigo da internação (padrão: 0)")};
        QTest::newRow("bill, no default admission")
            << "TfrmRelFaturaCliente"
            << QStringList {QStringLiteral("CD_INTERNAMENTO\tCódigo da internação (padrão: )")};
    }
    void values()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, expected);
        // before and after bracket the run, giving the two days its default can hold.
        const QDate before = QDate::currentDate();
        const Result r = report({screen, QStringLiteral("--values")});
        const QDate after = QDate::currentDate();
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Listing the values must leave standard error empty.
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        // A run across midnight may take either day.
        QStringList onBefore;
        QStringList onAfter;
        for (const QString &line : expected) {
            // Dates are formatted dd/MM/yyyy, so 10 March 2025 becomes 10/03/2025, as in the
            // expected lines.
            onBefore << QString(line).replace(QStringLiteral("%TODAY%"), before.toString(QStringLiteral("dd/MM/yyyy")));
            onAfter << QString(line).replace(QStringLiteral("%TODAY%"), after.toString(QStringLiteral("dd/MM/yyyy")));
        }
        QVERIFY2(lines == onBefore || lines == onAfter, qPrintable(r.out));
    }

    // A file that cannot be written is told with its own exit code, and no
    // page is reported as made.
    void unwritableFile_data()
    {
        QTest::addColumn<QString>("pdf");
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("folder does not exist") << m_out.filePath(QStringLiteral("nao-existe/relatorio.pdf")) << false;
        QTest::newRow("path is a folder") << m_out.filePath(QStringLiteral("uma-pasta")) << false;
        QTest::newRow("read-only folder") << m_out.filePath(QStringLiteral("somente-leitura/relatorio.pdf")) << true;
    }
    void unwritableFile()
    {
        QFETCH(QString, pdf);
        QFETCH(bool, readOnlyFolder);
        // Made on every row so that the folder row names an existing directory; mkpath also
        // succeeds when the folder is already there.
        QVERIFY(QDir(m_out.path()).mkpath(QStringLiteral("uma-pasta")));
        if (readOnlyFolder) {
            const QString folder = QFileInfo(pdf).path();
            QVERIFY(QDir().mkpath(folder));
            // The owner may read and enter the folder but not write in it. If a probe file can be
            // written anyway, the case cannot arise for this user, and the row is skipped.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            QFile probe(QDir(folder).filePath(QStringLiteral("teste")));
            if (probe.open(QIODevice::WriteOnly)) {
                probe.close();
                probe.remove();
                QSKIP("this user writes in read-only folders");
            }
        }
        const Result r = report({QStringLiteral("TfrmRel243"), QStringLiteral("--pdf"), pdf, QStringLiteral("--set"),
                                 QStringLiteral("CD_INTERNAMENTO=%1").arg(m_admission)});
        // 9 is the exit code for a file that cannot be written; standard output stays empty
        // because no page is reported.
        QCOMPARE(r.code, 9);
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
        QVERIFY2(r.err.split(u'\n').contains(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(pdf)),
                 qPrintable(r.err));
        // isFile is used rather than exists, because in the folder row the path exists as a
        // directory.
        QVERIFY(!QFileInfo(pdf).isFile());
    }

    // A form of the admission, its bar code read back by a real reader.
    void formWithBarcode()
    {
        // The same form and admission as in unwritableFile, now written to a folder that exists.
        const QString pdf = m_out.filePath(QStringLiteral("ficha.pdf"));
        const Result r = report({QStringLiteral("TfrmRel243"), QStringLiteral("--pdf"), pdf, QStringLiteral("--set"),
                                 QStringLiteral("CD_INTERNAMENTO=%1").arg(m_admission)});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The infection-control sheet is one sheet in the file too.
        QCOMPARE(r.out.trimmed(),
                 QStringLiteral("Ficha de Vigilância Epidemiológica de Infecção - SCIH: 1 página(s) em %1").arg(pdf));
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QSKIP("pdftoppm or zbarimg is not installed");
        const QString image = m_out.filePath(QStringLiteral("ficha"));
        // Renders page 1 at 300 dpi into one PNG. -singlefile writes image + ".png" with no page
        // suffix, the name zbarimg reads next.
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-f"),
             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
             image});
        // The code is "I" followed by the admission number padded with zeros to seven digits, so
        // admission 42 reads "I0000042".
        QCOMPARE(
            run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), image + u".png"}).trimmed(),
            QStringLiteral("I%1").arg(m_admission, 7, 10, QLatin1Char('0')));
    }

private:
    // Runs corvalis-admin report with the given arguments followed by --db and the fixture's file,
    // waiting up to two minutes. A timeout gives the default Result.
    Result report(const QStringList &arguments)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The settings and data folders point into the temporary folder, so runs read and write
        // nothing outside it.
        env.insert(QStringLiteral("CORVALIS_CONFIG_DIR"), m_out.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("CORVALIS_DATA_DIR"), m_out.filePath(QStringLiteral("dados")));
        // The platform variable is removed so that the command must find its own way to render
        // without a display.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.start(QDir(qEnvironmentVariable("CORVALIS_BINARY_DIR")).filePath(QStringLiteral("src/admin/corvalis-admin")),
                QStringList {QStringLiteral("report")} + arguments
                    + QStringList {QStringLiteral("--db"), m_db->mainTarget().path});
        if (!p.waitForFinished(120000))
            return {};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // Created in initTestCase and shared by every test. m_out holds the PDFs, the images and the
    // command's config and data folders.
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_out;
    int m_admission = 0;
};

CORVALIS_TEST_GUILESS_MAIN(tst_ReportCommand)
#include "tst_ReportCommand.moc"
