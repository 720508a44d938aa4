/*
 * Qt Test cases for how a database target is parsed from text, how connection settings are loaded
 * from and saved to a JSON file, and how a server's reachability is probed. Each data-driven test
 * has a _data function that builds named rows, and the matching test reads them with QFETCH or
 * QTEST. The settings tests work inside a QTemporaryDir, so every file they write is removed when
 * the test ends. The probe test checks the blocking reachable call, then the asynchronous ask,
 * which must answer later on the asking thread and stay silent once its context object is
 * destroyed.
 */
#include "TestMain.h"
#include "config/ConnectionSettings.h"
#include "db/DatabaseError.h"
#include "db/ServerProbe.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <optional>

using namespace corvalis;

class tst_ConnectionSettings : public QObject
{
    Q_OBJECT
private slots:
    void parseTarget_data();
    void parseTarget();
    void missingFileGivesEmbeddedDefaults();
    void serverSettingsRoundTrip();
    void damagedFileIsRefusedAndLeftAlone_data();
    void damagedFileIsRefusedAndLeftAlone();
    void serverProbe_data();
    void serverProbe();
};

void tst_ConnectionSettings::parseTarget_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("path");

    // A bare path with no host gives an empty host and the default port 3050, which the last row
    // also expects.
    QTest::newRow("embedded") << "/srv/db/qxdados.fdb"
                              << "" << 3050 << "/srv/db/qxdados.fdb";
    QTest::newRow("host and port") << "10.0.0.5/3051:/srv/db/q.fdb"
                                   << "10.0.0.5" << 3051 << "/srv/db/q.fdb";
    QTest::newRow("host without port") << "servidor:/srv/q.fdb"
                                       << "servidor" << 3050 << "/srv/q.fdb";
    // The single letter before a drive colon must not be read as a host, so the whole text stays
    // the path.
    QTest::newRow("windows drive is a path") << "C:\\dados\\q.fdb"
                                             << "" << 3050 << "C:\\dados\\q.fdb";
}

void tst_ConnectionSettings::parseTarget()
{
    QFETCH(QString, text);
    const DatabaseTarget target = DatabaseTarget::parse(text);
    QTEST(target.host, "host");
    QTEST(target.port, "port");
    QTEST(target.path, "path");
}

void tst_ConnectionSettings::missingFileGivesEmbeddedDefaults()
{
    QTemporaryDir dir;
    // Nothing ever writes this file, so load must fall back to embedded targets instead of
    // throwing.
    const ConnectionSettings settings = ConnectionSettings::load(dir.filePath(QStringLiteral("none.json")));
    QVERIFY(settings.main.isEmbedded());
    QVERIFY(settings.main.path.endsWith(u"corvalis.fdb"));
    QVERIFY(settings.sus.path.endsWith(u"corvalis-sus.fdb"));
}

void tst_ConnectionSettings::serverSettingsRoundTrip()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("conexao.json"));
    ConnectionSettings settings;
    settings.main = DatabaseTarget::parse(QStringLiteral("10.1.2.3/3055:/srv/principal.fdb"));
    // The password is set only in memory; the raw bytes read back below must not contain it.
    settings.main.password = QStringLiteral("nunca-no-arquivo");
    settings.sus = DatabaseTarget::parse(QStringLiteral("/local/sus.fdb"));
    settings.save(file);

    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QVERIFY(!in.readAll().contains("nunca-no-arquivo"));

    const ConnectionSettings loaded = ConnectionSettings::load(file);
    QCOMPARE(loaded.main.host, QStringLiteral("10.1.2.3"));
    QCOMPARE(loaded.main.port, 3055);
    QCOMPARE(loaded.main.path, QStringLiteral("/srv/principal.fdb"));
    // The password comes back empty, since the file never held it.
    QVERIFY(loaded.main.password.isEmpty());
    QVERIFY(loaded.sus.isEmbedded());
    QCOMPARE(loaded.sus.path, QStringLiteral("/local/sus.fdb"));
}

void tst_ConnectionSettings::damagedFileIsRefusedAndLeftAlone_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    // Each reason is a piece of text the error message must contain. Truncated JSON must report
    // the position where parsing failed.
    QTest::newRow("not json") << QByteArray("{ \"principal\": { \"arquivo\": ") << "posição";
    QTest::newRow("not an object") << QByteArray("[1, 2]") << "objeto JSON";
    QTest::newRow("set is not an object") << QByteArray("{\"principal\": 3}") << "\"principal\"";
    // A server name given without "arquivo" is refused, and the message names the missing key.
    QTest::newRow("no file") << QByteArray("{\"principal\": {\"servidor\": \"x\"}}") << "principal.arquivo";
    // 70000 is above the highest TCP port, 65535.
    QTest::newRow("port out of range") << QByteArray("{\"principal\": {\"arquivo\": \"/a.fdb\", \"porta\": 70000}}")
                                       << "principal.porta";
    // A password in the file is refused outright rather than ignored.
    QTest::newRow("password in the file")
        << QByteArray("{\"sus\": {\"arquivo\": \"/a.fdb\", \"senha\": \"x\"}}") << "sus.senha";
}

void tst_ConnectionSettings::damagedFileIsRefusedAndLeftAlone()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("conexao.json"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    try {
        ConnectionSettings::load(file);
        // Reached only if load returns instead of throwing.
        QFAIL("a damaged file was accepted");
    } catch (const DatabaseError &error) {
        QCOMPARE(error.kind(), DatabaseError::Kind::Configuration);
        QVERIFY2(error.message().contains(u"danificado"), qPrintable(error.message()));
        QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
    }
    // The damaged file must keep its exact bytes, so load never rewrites or replaces it.
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), content);
}

void tst_ConnectionSettings::serverProbe_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("reachable");
    QTest::newRow("embedded: no server to wait for") << "none" << true;
    QTest::newRow("a server listening") << "listening" << true;
    QTest::newRow("nothing listening on the port") << "closed" << false;
}

// The main window's connection watch asks this on a thread of its own before
// it sends a statement: a server out of reach answers false, never hangs.
void tst_ConnectionSettings::serverProbe()
{
    QFETCH(QString, server);
    QFETCH(bool, reachable);
    DatabaseTarget target = DatabaseTarget::parse(QStringLiteral("/dados/corvalis.fdb"));
    QTcpServer listener;
    if (server != u"none") {
        // Port 0 by default, so the system picks a free port, which serverPort then reports.
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        target.host = QStringLiteral("127.0.0.1");
        target.port = listener.serverPort();
        if (server == u"closed")
            listener.close(); // the port was just free: nothing takes it now
    }
    QCOMPARE(ServerProbe::reachable(target), reachable);

    // Asked from the window's thread: the answer comes later, on that thread.
    std::optional<bool> answer;
    QThread *answeredOn = nullptr;
    QObject context;
    ServerProbe::ask(target, &context, [&](bool value) {
        answer = value;
        answeredOn = QThread::currentThread();
    });
    // The answer must not arrive synchronously inside ask.
    QVERIFY(!answer.has_value());
    // QTRY_VERIFY runs the event loop until the queued answer arrives, or fails at its timeout.
    QTRY_VERIFY(answer.has_value());
    QCOMPARE(*answer, reachable);
    QCOMPARE(answeredOn, QThread::currentThread());

    // A window closed before the answer never hears it.
    bool heard = false;
    auto closing = std::make_unique<QObject>();
    ServerProbe::ask(target, closing.get(), [&heard](bool) { heard = true; });
    // The context is destroyed before the event loop has run, so the answer has no receiver left.
    closing.reset();
    // The event loop runs for 300 ms, so an answer that is still delivered in that time would set
    // heard.
    QTest::qWait(300);
    QVERIFY(!heard);
}

CORVALIS_TEST_GUILESS_MAIN(tst_ConnectionSettings)
#include "tst_ConnectionSettings.moc"
