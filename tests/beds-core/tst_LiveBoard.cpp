// The board follows other workstations: an admission committed by another
// process reaches this one as an event, and the board read again on it
// shows the bed occupied, without anybody asking. On the embedded file that
// both processes share, and through a server.

#include "BedBoardQuery.h"
#include "FirebirdTestServer.h"
#include "Fixtures.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "db/DatabaseCreator.h"
#include "db/DatabaseEvents.h"
#include "db/SchemaScripts.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

QString statusOf(const BedBoard &board, int quarto, int leito)
{
    const RowSet leitos = board.bedsOfRoom(quarto);
    const int linha = BedBoard::position(leitos, QStringLiteral("LEITO"), leito);
    return linha < 0 ? QString() : leitos.value(linha, QStringLiteral("STATUS")).toString().trimmed();
}

// Room 10 with two beds; this workstation's board, read again on each event;
// another process admits into 10/2.
void followsTheOtherWorkstation(Connection &c, const QString &database, const QString &password)
{
    Fixtures f(c);
    f.room(10, f.sector(QStringLiteral("Posto A")), 2);
    BedBoard board = BedBoardQuery(c).read(QDateTime::currentDateTime());
    QCOMPARE(statusOf(board, 10, 2), QStringLiteral("DISPONIVEL"));

    DatabaseEvents eventos(c, {DatabaseEvents::Leitos});
    QVERIFY(eventos.isSubscribed());
    QObject::connect(&eventos, &DatabaseEvents::changed,
                     [&] { board = BedBoardQuery(c).read(QDateTime::currentDateTime()); });

    QProcess outra;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!password.isEmpty())
        env.insert(QStringLiteral("ISC_PASSWORD"), password);
    outra.setProcessEnvironment(env);
    outra.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bed_admitter"),
                {database, QStringLiteral("10"), QStringLiteral("2")});
    QVERIFY(outra.waitForFinished(60000));
    QVERIFY2(outra.exitCode() == 0, outra.readAllStandardError().constData());
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(board, 10, 2), QStringLiteral("OCUPADO"), 20000);
    QCOMPARE(statusOf(board, 10, 1), QStringLiteral("DISPONIVEL"));
}

} // namespace

class tst_LiveBoard : public QObject
{
    Q_OBJECT
private slots:
    void embedded();
    void throughAServer();
};

void tst_LiveBoard::embedded()
{
    TestDatabase db;
    followsTheOtherWorkstation(db.connection(), db.mainTarget().connectionString(), {});
}

void tst_LiveBoard::throughAServer()
{
    TestDatabase::prepareEnvironment();
    FirebirdTestServer server;
    if (!server.start())
        QSKIP(qPrintable(server.whyNot()));
    const DatabaseTarget principal = server.target(QStringLiteral("quadro.fdb"));
    DatabaseCreator::create(principal, SchemaScripts::mainDatabase());
    Connection c(QStringLiteral("servidor-quadro"), principal);
    c.open();
    followsTheOtherWorkstation(c, principal.connectionString(), server.password());
}

CORVALIS_TEST_GUILESS_MAIN(tst_LiveBoard)
#include "tst_LiveBoard.moc"
