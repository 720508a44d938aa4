// The HL7 feed: what writing an admission's outbox row adds to the admission
// (the same admissions with the feed off and on, on a hospital of 500 beds),
// and messages per second delivered to a peer on loopback (the python3-hl7
// library's MLLP server, acknowledging each message).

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

#include <cstdio>

using namespace corvalis;

namespace {

double admit(Connection &c, const RowSet &beds, const QList<int> &patients, int from, int count, int specialty,
             int doctor, const QDateTime &moment)
{
    AdmissionMovements ops(c, 0);
    QElapsedTimer clock;
    clock.start();
    for (int i = from; i < from + count; ++i) {
        ops.NovaInternacao(patients.at(i), 1, specialty, doctor, beds.value(i, 2).toInt(), beds.value(i, 0).toInt(),
                           beds.value(i, 1).toInt(), moment, false, 0);
    }
    return double(clock.nsecsElapsed()) / 1e6 / count;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    FirebirdEnvironment::prepare(AppPaths::dataDir());
    QTemporaryDir dir;
    DatabaseTarget target;
    target.path = dir.filePath(QStringLiteral("hl7.fdb"));
    DatabaseCreator::create(target, SchemaScripts::mainDatabase());
    Connection c(QStringLiteral("bench"), target);
    c.open();
    HospitalGenerator(c).generateRegisters(500);
    const RowSet beds = c.select(QStringLiteral("SELECT L.CD_QUARTO, L.CD_LEITO, Q.CD_SETOR FROM INT_LEITO L "
                                                "JOIN INT_QUARTO Q ON Q.CD_QUARTO = L.CD_QUARTO ORDER BY 1, 2"));
    const int rounds = 4; // off and on, twice each, alternating: the database grows evenly
    const int count = 60;
    QList<int> patients;
    {
        Transaction t(c);
        for (int i = 0; i < rounds * count; ++i)
            patients << c.scalar(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME, MAE, CPF_CLI) VALUES "
                                                "(NEXT VALUE FOR GEN_CLIENTES_ID, ?, 'MÃE', '11122233396') "
                                                "RETURNING REGISTRO"),
                                 {QStringLiteral("PACIENTE %1").arg(i)})
                            .toInt();
        t.commit();
    }
    const int specialty = c.scalar(QStringLiteral("SELECT MIN(CD_ESPECIALIDADE) FROM GLO_ESPECIALIDADES")).toInt();
    const int doctor = c.scalar(QStringLiteral("SELECT MIN(COD) FROM MEDICOS")).toInt();
    const QDateTime moment = AdmissionMovements::minuto(QDateTime::currentDateTime().addSecs(-3600));
    ConfigStore config(c);

    std::printf("HL7 outbox cost on admissions (500 beds, embedded, %d admissions per run)\n", count);
    double off = 0;
    double on = 0;
    for (int round = 0; round < rounds; ++round) {
        const bool feed = round % 2 == 1;
        config.setFlag(SystemSettings::Hl7Enabled, feed);
        const double ms = admit(c, beds, patients, round * count, count, specialty, doctor, moment);
        (feed ? on : off) += ms / (rounds / 2);
        std::printf("  run %d, feed %-3s %8.2f ms per admission\n", round + 1, feed ? "on" : "off", ms);
    }
    std::printf("%-58s %8.2f ms\n", "admission, feed off (mean of runs)", off);
    std::printf("%-58s %8.2f ms\n", "admission, feed on (mean of runs)", on);
    std::printf("%-58s %8.1f %%   (goal under 10 %%)\n", "cost added by the outbox row", (on - off) * 100.0 / off);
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
