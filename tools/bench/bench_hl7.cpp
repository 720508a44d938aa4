// The HL7 feed: what writing an admission's outbox row adds to the admission
// (admissions with the feed off and on, on a hospital of 500 beds), and
// messages per second delivered to a peer on loopback (the python3-hl7
// library's MLLP server, acknowledging each message).
//
// Each admission is timed on its own; batches with the feed off and on
// alternate (and swap which goes first), so that the database's growth and
// the load of the machine fall evenly on both, and the figures compared are
// the medians, which a few admissions slowed by another process do not move.
// Each admission runs inside a transaction of the benchmark's own, which the
// operation joins, so that its statements and its commit (where the engine
// writes the changed pages to disk) are timed apart.
//
// With `--reuse both` (the default) every round also runs both feeds with
// statements prepared again in every transaction (the connection's reuse of
// prepared statements turned off), so that what that reuse saves is measured
// on the same machine state; `--reuse on` or `--reuse off` runs one kind.

#include "AdmissionMovements.h"
#include "Hl7Outbox.h"
#include "Hl7Sender.h"
#include "HospitalGenerator.h"
#include "config/AppPaths.h"
#include "db/Connection.h"
#include "db/DatabaseCreator.h"
#include "db/FirebirdEnvironment.h"
#include "services/ConfigStore.h"
#include "services/SystemSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

using namespace corvalis;

namespace {

struct Times
{
    QList<double> whole;
    QList<double> statements;
    QList<double> commit;
    int prepared = 0; // statements prepared, when reuse is on
};

struct Admissions
{
    Connection &c;
    const RowSet &beds;
    const QList<int> &patients;
    int specialty;
    int doctor;
    QDateTime moment;
    int next = 0;

    // Admits `count` patients, each into the next free bed, adding each
    // admission's times (ms) to `times`.
    void admit(int count, Times &times)
    {
        AdmissionMovements ops(c, 0);
        for (int n = 0; n < count; ++n, ++next) {
            const int preparedBefore = c.statementsPrepared();
            QElapsedTimer clock;
            clock.start();
            Transaction transaction(c);
            NewAdmission request;
            request.patient = patients.at(next);
            request.placement = {1,
                                 specialty,
                                 doctor,
                                 beds.value(next, 2).toInt(),
                                 beds.value(next, 0).toInt(),
                                 beds.value(next, 1).toInt()};
            request.moment = moment;
            ops.NovaInternacao(request);
            const qint64 written = clock.nsecsElapsed();
            transaction.commit();
            const qint64 committed = clock.nsecsElapsed();
            times.whole << double(committed) / 1e6;
            times.statements << double(written) / 1e6;
            times.commit << double(committed - written) / 1e6;
            times.prepared += c.statementsPrepared() - preparedBefore;
        }
    }
};

double quantile(QList<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const qsizetype at = qBound<qsizetype>(0, qsizetype(q * double(values.size() - 1) + 0.5), values.size() - 1);
    return values.isEmpty() ? 0.0 : values.at(at);
}

double mean(const QList<double> &values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return values.isEmpty() ? 0.0 : sum / double(values.size());
}

void report(const Times &offTimes, const Times &onTimes, int count)
{
    const QList<double> &off = offTimes.whole;
    const QList<double> &on = onTimes.whole;
    const double offMedian = quantile(off, 0.5);
    const double onMedian = quantile(on, 0.5);
    std::printf("%-34s %10s %10s %10s %10s\n", "ms per admission", "median", "mean", "p10", "p90");
    std::printf("%-34s %10.2f %10.2f %10.2f %10.2f\n", "feed off", offMedian, mean(off), quantile(off, 0.1),
                quantile(off, 0.9));
    std::printf("%-34s %10.2f %10.2f %10.2f %10.2f\n", "feed on", onMedian, mean(on), quantile(on, 0.1),
                quantile(on, 0.9));
    std::printf("%-34s %9.1f %% %9.1f %%   (goal under 10 %% of the median)\n", "added by the outbox row",
                (onMedian - offMedian) * 100.0 / offMedian, (mean(on) - mean(off)) * 100.0 / mean(off));
    std::printf("%-34s %10.2f ms\n", "added, median on minus median off", onMedian - offMedian);
    std::printf("%-34s %10.2f ms   (off %.2f, on %.2f)\n", "  of which in the statements",
                quantile(onTimes.statements, 0.5) - quantile(offTimes.statements, 0.5),
                quantile(offTimes.statements, 0.5), quantile(onTimes.statements, 0.5));
    std::printf("%-34s %10.2f ms   (off %.2f, on %.2f)\n", "  of which in the commit",
                quantile(onTimes.commit, 0.5) - quantile(offTimes.commit, 0.5), quantile(offTimes.commit, 0.5),
                quantile(onTimes.commit, 0.5));
    if (offTimes.prepared + onTimes.prepared > 0)
        std::printf("%-34s %10.2f      (off %.2f, on %.2f)\n", "statements prepared per admission",
                    double(onTimes.prepared - offTimes.prepared) / count, double(offTimes.prepared) / count,
                    double(onTimes.prepared) / count);
}

int argument(const QStringList &args, const QString &name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // bench_hl7 [--batches N] [--batch N] [--reuse both|on|off]: N batches of each feed, N admissions a
    // batch.
    const int batches = qMax(1, argument(args, QStringLiteral("--batches"), 12));
    const int batch = qMax(1, argument(args, QStringLiteral("--batch"), 20));
    const qsizetype reuseAt = args.indexOf(QStringLiteral("--reuse"));
    const QString reuse = reuseAt >= 0 && reuseAt + 1 < args.size() ? args.at(reuseAt + 1) : QStringLiteral("both");
    QList<bool> reuseModes;
    if (reuse != u"off")
        reuseModes << true;
    if (reuse != u"on")
        reuseModes << false;
    const int warmUp = 5; // of each feed, not counted: the first statements of a connection are slower
    const int total = 2 * int(reuseModes.size()) * (warmUp + batches * batch);
    const int bedCount = qMax(500, total);

    FirebirdEnvironment::prepare(AppPaths::dataDir());
    QTemporaryDir dir;
    DatabaseTarget target;
    target.path = dir.filePath(QStringLiteral("hl7.fdb"));
    DatabaseCreator::create(target, SchemaScripts::mainDatabase());
    Connection c(QStringLiteral("bench"), target);
    c.open();
    HospitalGenerator(c).generateRegisters(bedCount);
    const RowSet beds = c.select(QStringLiteral("SELECT L.CD_QUARTO, L.CD_LEITO, Q.CD_SETOR FROM INT_LEITO L "
                                                "JOIN INT_QUARTO Q ON Q.CD_QUARTO = L.CD_QUARTO ORDER BY 1, 2"));
    QList<int> patients;
    {
        Transaction t(c);
        for (int i = 0; i < total; ++i)
            patients << c.scalar(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME, MAE, CPF_CLI) VALUES "
                                                "(NEXT VALUE FOR GEN_CLIENTES_ID, ?, 'MÃE', '11122233396') "
                                                "RETURNING REGISTRO"),
                                 {QStringLiteral("PACIENTE %1").arg(i)})
                            .toInt();
        t.commit();
    }
    ConfigStore config(c);
    config.set(SystemSettings::HospitalCnes, QStringLiteral("2384299"));
    Admissions admissions {c,
                           beds,
                           patients,
                           c.scalar(QStringLiteral("SELECT MIN(CD_ESPECIALIDADE) FROM GLO_ESPECIALIDADES")).toInt(),
                           c.scalar(QStringLiteral("SELECT MIN(COD) FROM MEDICOS")).toInt(),
                           AdmissionMovements::toMinute(QDateTime::currentDateTime().addSecs(-3600))};

    std::printf("HL7 outbox cost on admissions (%d beds, embedded, forced writes as created)\n", bedCount);
    std::printf("%d batches of %d admissions with the feed off, %d with it on, alternating; %d of each first, "
                "not counted; prepared statements kept between transactions: %s\n",
                batches, batch, batches, warmUp, qPrintable(reuse));
    std::fflush(stdout);
    for (const bool kept : reuseModes) {
        c.setStatementReuse(kept);
        for (const bool feed : {false, true}) {
            Times ignored;
            config.setFlag(SystemSettings::Hl7Enabled, feed);
            admissions.admit(warmUp, ignored);
        }
    }
    // [reuse][feed]
    Times times[2][2];
    for (int round = 0; round < batches; ++round) {
        for (const bool kept : reuseModes) {
            c.setStatementReuse(kept);
            // Off first in even rounds, on first in odd ones.
            for (const bool feed : {round % 2 == 1, round % 2 == 0}) {
                config.setFlag(SystemSettings::Hl7Enabled, feed);
                admissions.admit(batch, times[kept][feed]);
            }
        }
        std::rotate(reuseModes.begin(), reuseModes.begin() + 1, reuseModes.end());
    }
    c.setStatementReuse(true);
    for (const bool kept : {true, false}) {
        if (times[kept][0].whole.isEmpty())
            continue;
        std::printf("\nprepared statements %s\n",
                    kept ? "kept between transactions" : "prepared again in every transaction");
        report(times[kept][0], times[kept][1], batches * batch);
    }
    if (!times[1][0].whole.isEmpty() && !times[0][0].whole.isEmpty()) {
        std::printf("\n%-34s %10s %10s\n", "saved by keeping them (median)", "feed off", "feed on");
        std::printf("%-34s %7.2f ms %7.2f ms\n", "ms per admission",
                    quantile(times[0][0].whole, 0.5) - quantile(times[1][0].whole, 0.5),
                    quantile(times[0][1].whole, 0.5) - quantile(times[1][1].whole, 0.5));
    }
    std::fflush(stdout);

    const int messages = c.scalar(QStringLiteral("SELECT COUNT(*) FROM INT_HL7_SAIDA")).toInt();
    const QString script = QStringLiteral(CORVALIS_SOURCE_DIR "/tests/interfaces-core/mllp_peer.py");
    if (!QFile::exists(QStringLiteral("/usr/bin/python3")) || !QFile::exists(script)) {
        std::printf("no python3 peer: delivery not measured\n");
        return 0;
    }
    int port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    const QString out = dir.filePath(QStringLiteral("received.jsonl"));
    QProcess peer;
    peer.start(QStringLiteral("/usr/bin/python3"), {script, QString::number(port), out});
    for (int i = 0; i < 200 && !QFile::exists(out + QStringLiteral(".ready")); ++i)
        QThread::msleep(50);
    if (!QFile::exists(out + QStringLiteral(".ready"))) {
        std::printf("the python3-hl7 peer did not start: delivery not measured\n");
        return 0;
    }
    config.setFlag(SystemSettings::Hl7Enabled, true);
    config.set(SystemSettings::Hl7Peers, QStringLiteral("127.0.0.1:%1").arg(port));
    Hl7Sender sender(c);
    QElapsedTimer clock;
    clock.start();
    const int delivered = sender.deliverPending();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    std::printf("%-58s %8.1f per second   (%.2f ms each, %d of %d messages)\n",
                "delivered to the loopback peer (one ACK each)", delivered * 1000.0 / ms, ms / qMax(1, delivered),
                delivered, messages);
    peer.kill();
    peer.waitForFinished();
    return 0;
}
