// corvalis-admin report as a nightly job uses it: a report or form of the
// catalogue rendered to PDF without a display, the values checked as the
// screen checks them, refusals on standard error with their own exit code.

#include "Fixtures.h"
#include "TestDatabase.h"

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

struct Result
{
    int code = -1;
    QString out;
    QString err;
};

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
        m_db = std::make_unique<TestDatabase>(TestDatabase::Kind::Demo);
        Fixtures f(m_db->connection());
        const int room = f.room(9001, 0, 2);
        const int patient = f.patient(QStringLiteral("JOANA DA SILVA"));
        m_admission = f.admit(room, 1, QDateTime(QDate(2025, 3, 10), QTime(9, 30)), patient);
        UserDirectory(m_db->connection())
            .createUser(QStringLiteral("balconista"), QStringLiteral("Senha 123 ok"), false);
    }
    void cleanupTestCase() { m_db.reset(); }

    void listingToPdf()
    {
        const QString pdf = m_out.filePath(QStringLiteral("listagem.pdf"));
        const Result r = report({QStringLiteral("TfrmRelListagemInternamentos"), QStringLiteral("--pdf"), pdf,
                                 QStringLiteral("--set"), QStringLiteral("DT_INICIAL=10/03/2025"),
                                 QStringLiteral("--set"), QStringLiteral("dt_final=10/03/2025")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out.trimmed(), QStringLiteral("Listagem de Internamentos: 1 página(s) em %1").arg(pdf));
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.contains(QStringLiteral("Listagem de Internamentos")));
        QVERIFY(text.contains(QStringLiteral("JOANA DA SILVA")));
        QVERIFY(text.contains(QStringLiteral("Período: 10/03/2025 a 10/03/2025")));
        QVERIFY(text.contains(QStringLiteral("Total de internamentos no período: 1")));
        QVERIFY(text.contains(QStringLiteral("ASSOCIAÇÃO BENEFICENTE HOSPITAL SÃO LUCAS")));
    }

    // The screen's own checks apply to the values given; nothing is written.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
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
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        const QString pdf = m_out.filePath(QStringLiteral("recusado.pdf"));
        const Result r = report(arguments + QStringList {QStringLiteral("--pdf"), pdf});
        QCOMPARE(r.code, code);
        QCOMPARE(r.err.split(u'\n').first(), message);
        QVERIFY(!QFileInfo::exists(pdf));
    }

    // A form of the admission, its bar code read back by a real reader.
    void formWithBarcode()
    {
        const QString pdf = m_out.filePath(QStringLiteral("ficha.pdf"));
        const Result r = report({QStringLiteral("TfrmRel243"), QStringLiteral("--pdf"), pdf, QStringLiteral("--set"),
                                 QStringLiteral("CD_INTERNAMENTO=%1").arg(m_admission)});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QSKIP("pdftoppm or zbarimg is not installed");
        const QString image = m_out.filePath(QStringLiteral("ficha"));
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-f"),
             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
             image});
        QCOMPARE(
            run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), image + u".png"}).trimmed(),
            QStringLiteral("I%1").arg(m_admission, 7, 10, QLatin1Char('0')));
    }

private:
    Result report(const QStringList &arguments)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVALIS_CONFIG_DIR"), m_out.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("CORVALIS_DATA_DIR"), m_out.filePath(QStringLiteral("dados")));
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

    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_out;
    int m_admission = 0;
};

QTEST_GUILESS_MAIN(tst_ReportCommand)
#include "tst_ReportCommand.moc"
