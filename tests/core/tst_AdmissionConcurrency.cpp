// Two workstations admitting, moving and discharging patients in the same
// few beds at once, and workstations killed in the middle of their work.

#include "FirebirdTestServer.h"
#include "Fixtures.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include "db/DatabaseCreator.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Path of the worker binary under CORVALIS_BINARY_DIR; when the variable is unset, the path is
// relative to the current directory.
QString worker()
{
    return QDir(qEnvironmentVariable("CORVALIS_BINARY_DIR")).filePath(QStringLiteral("tests/core/admission_worker"));
}

// One interval that an admission spent in one bed.
struct Stay
{
    int admission;
    QDateTime start;
    QDateTime end; // invalid: still there
};

// Every stay of every admission in every bed, from the movement history.
QMap<QPair<int, int>, QList<Stay>> staysByBed(Connection &c)
{
    // Keyed by room and bed. Rows come in order of admission, moment and id, so a stay ends at the
    // next bed movement of the same admission. An admission's last stay ends at its discharge
    // date, and the end is invalid while there is none. Example: admission 5 moved into 10/1 at
    // 8:00 and into 20/1 at 15:30, then was discharged at 18:00. That gives 10/1 from 8:00 to
    // 15:30 and 20/1 from 15:30 to 18:00.
    QMap<QPair<int, int>, QList<Stay>> beds;
    const RowSet rows = c.select(QStringLiteral("SELECT M.CD_INTERNAMENTO, M.VALOR1, M.VALOR2, M.DT_MOVIMENTO, "
                                                "I.DT_ALTA FROM INT_INTERNAMENTOS_MOV M JOIN INT_INTERNAMENTOS I "
                                                "ON I.CD_INTERNAMENTO = M.CD_INTERNAMENTO WHERE M.TIPO = 'L' "
                                                "ORDER BY M.CD_INTERNAMENTO, M.DT_MOVIMENTO, M.ID"));
    for (int i = 0; i < rows.size(); ++i) {
        const QVariantList &r = rows.rows().at(i);
        const bool lastOfAdmission = i + 1 == rows.size() || rows.rows().at(i + 1).at(0) != r.at(0);
        QDateTime end = lastOfAdmission ? r.at(4).toDateTime() : rows.rows().at(i + 1).at(3).toDateTime();
        beds[{r.at(1).toInt(), r.at(2).toInt()}] << Stay {r.at(0).toInt(), r.at(3).toDateTime(), end};
    }
    return beds;
}

// No bed ever holds two admissions at once, and every admission is whole.
void verifyHistory(Connection &c)
{
    // Compares every pair of stays by different admissions in each bed as intervals closed at the
    // start and open at the end, with an invalid end counting as open-ended. Example: x runs from
    // 8:00 to 10:00 and y from 10:00, still open. x starts before y ends, but y does not start
    // before x ends, so they do not overlap; a bed handed over within the same minute passes.
    const auto beds = staysByBed(c);
    for (auto it = beds.cbegin(); it != beds.cend(); ++it) {
        const QList<Stay> &stays = it.value();
        for (int a = 0; a < stays.size(); ++a) {
            for (int b = a + 1; b < stays.size(); ++b) {
                const Stay &x = stays.at(a);
                const Stay &y = stays.at(b);
                if (x.admission == y.admission)
                    continue;
                const bool xBeforeYEnds = !y.end.isValid() || x.start < y.end;
                const bool yBeforeXEnds = !x.end.isValid() || y.start < x.end;
                // A stay that ends no later than it starts, as when two bed movements fall in one
                // minute, held the bed for no time and is left out of the check.
                const bool xEmpty = x.end.isValid() && x.end <= x.start;
                const bool yEmpty = y.end.isValid() && y.end <= y.start;
                QVERIFY2(xEmpty || yEmpty || !(xBeforeYEnds && yBeforeXEnds),
                         qPrintable(QStringLiteral("admissions %1 and %2 share bed %3/%4")
                                        .arg(x.admission)
                                        .arg(y.admission)
                                        .arg(it.key().first)
                                        .arg(it.key().second)));
            }
        }
    }
    // Whole admissions: each has its physician, sector, room and bed and a snapshot.
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM INT_INTERNAMENTOS I WHERE "
                                     "(SELECT COUNT(DISTINCT TIPO) FROM INT_INTERNAMENTOS_MOV M "
                                     "WHERE M.CD_INTERNAMENTO = I.CD_INTERNAMENTO) <> 3 OR NOT EXISTS "
                                     "(SELECT 1 FROM INT_INTERNAMENTOS_MOV_DUP D "
                                     "WHERE D.CD_INTERNAMENTO = I.CD_INTERNAMENTO)"))
                 .toInt(),
             0);
    // No patient in hospital twice, no medical-record number on two patients.
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT CD_PACIENTE FROM INT_INTERNAMENTOS "
                                     "WHERE DT_ALTA IS NULL GROUP BY CD_PACIENTE HAVING COUNT(*) > 1)"))
                 .toInt(),
             0);
    // Patients without a record number are filtered out before grouping, so they never count as
    // sharing one.
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT PRONTUARIO FROM CLIENTES WHERE PRONTUARIO IS NOT "
                                     "NULL GROUP BY PRONTUARIO HAVING COUNT(*) > 1)"))
                 .toInt(),
             0);
}

// Three beds in one sector, two in room 10 and one in room 11, plus one physician and one
// specialty.
void prepareWard(Connection &c)
{
    Fixtures f(c);
    const int sector = f.sector();
    f.room(10, sector, 2);
    f.room(11, sector, 1);
    f.physician();
    f.specialty();
}

} // namespace

class tst_AdmissionConcurrency : public QObject
{
    Q_OBJECT
private slots:
    void twoWorkstationsInTheSameBeds();
    void killedWorkstationLeavesWholeAdmissionsOrNothing();
    void throughTheServerOthersGoOnWhenOneIsKilled();
};

// Two workers share the embedded database file for 6 seconds each, with seeds 11 and 22. Both must
// finish within two minutes with exit code 0, and the history is checked afterwards. More than
// three admissions in three beds means beds were reused.
void tst_AdmissionConcurrency::twoWorkstationsInTheSameBeds()
{
    TestDatabase db;
    prepareWard(db.connection());
    // The test's own connection is closed while the workers run, so only the two workers use the
    // file.
    db.connection().close();
    QProcess first;
    QProcess second;
    first.start(worker(), {db.mainTarget().path, QStringLiteral("6"), QStringLiteral("11")});
    second.start(worker(), {db.mainTarget().path, QStringLiteral("6"), QStringLiteral("22")});
    QVERIFY(first.waitForFinished(120000));
    QVERIFY(second.waitForFinished(120000));
    const QByteArray out1 = first.readAllStandardOutput();
    const QByteArray out2 = second.readAllStandardOutput();
    QVERIFY2(first.exitCode() == 0, first.readAllStandardError().constData());
    QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
    qInfo("first: %s second: %s", out1.trimmed().constData(), out2.trimmed().constData());
    QVERIFY(out1.contains("refused") && out2.contains("refused"));

    Connection &c = db.connection();
    QVERIFY(c.scalar(QStringLiteral("SELECT COUNT(*) FROM INT_INTERNAMENTOS")).toInt() > 3);
    verifyHistory(c);
}

// An embedded file shared by processes: a workstation killed at any moment
// leaves each of its admissions whole or absent, and the next one goes on.
// (Others sharing the file while it is killed may be left waiting on the
// engine's shared memory, which is why workstations share a database
// through a server; see the next case.)
void tst_AdmissionConcurrency::killedWorkstationLeavesWholeAdmissionsOrNothing()
{
    TestDatabase db;
    prepareWard(db.connection());
    db.connection().close();
    // Seeded, so the kill delays are the same on every run.
    QRandomGenerator random(7);
    // Each of the four rounds starts a 30-second worker and kills it 600 to 2099 ms later, then
    // checks the history. A last worker must then run 2 seconds to exit code 0 on what the killed
    // ones left.
    for (int round = 0; round < 4; ++round) {
        QProcess victim;
        victim.start(worker(), {db.mainTarget().path, QStringLiteral("30"), QString::number(100 + round)});
        QVERIFY(victim.waitForStarted());
        QThread::msleep(600 + random.bounded(1500));
        ::kill(pid_t(victim.processId()), SIGKILL);
        QVERIFY(victim.waitForFinished(10000));
        verifyHistory(db.connection());
        // Closed again before the next worker starts, as before the first round.
        db.connection().close();
    }
    QProcess next;
    next.start(worker(), {db.mainTarget().path, QStringLiteral("2"), QStringLiteral("300")});
    QVERIFY(next.waitForFinished(120000));
    QVERIFY2(next.exitCode() == 0, next.readAllStandardError().constData());
    verifyHistory(db.connection());
}

void tst_AdmissionConcurrency::throughTheServerOthersGoOnWhenOneIsKilled()
{
    // Skipped when a server cannot be started. Each round starts a 30-second victim and a 3-second
    // survivor together through the server. It kills the victim after 600 to 2099 ms and requires
    // the survivor to finish within a minute with exit code 0.
    TestDatabase::prepareEnvironment();
    FirebirdTestServer server;
    if (!server.start())
        QSKIP(qPrintable(server.whyNot()));
    const DatabaseTarget target = server.target(QStringLiteral("concorrencia.fdb"));
    DatabaseCreator::create(target, SchemaScripts::mainDatabase());
    Connection c(QStringLiteral("servidor-concorrencia"), target);
    c.open();
    prepareWard(c);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The workers receive the server's password through ISC_PASSWORD in their environment.
    env.insert(QStringLiteral("ISC_PASSWORD"), server.password());
    QRandomGenerator random(11);
    for (int round = 0; round < 3; ++round) {
        QProcess victim;
        QProcess survivor;
        victim.setProcessEnvironment(env);
        survivor.setProcessEnvironment(env);
        victim.start(worker(), {target.connectionString(), QStringLiteral("30"), QString::number(400 + round)});
        survivor.start(worker(), {target.connectionString(), QStringLiteral("3"), QString::number(500 + round)});
        QVERIFY(victim.waitForStarted());
        QThread::msleep(600 + random.bounded(1500));
        ::kill(pid_t(victim.processId()), SIGKILL);
        QVERIFY(victim.waitForFinished(10000));
        QVERIFY2(survivor.waitForFinished(60000), "the other workstation stopped when one was killed");
        QVERIFY2(survivor.exitCode() == 0, survivor.readAllStandardError().constData());
    }
    // Checked once through c, which stayed open through all three rounds.
    verifyHistory(c);
}

CORVALIS_TEST_GUILESS_MAIN(tst_AdmissionConcurrency)
#include "tst_AdmissionConcurrency.moc"
