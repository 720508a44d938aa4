// Admissions per second through NovaInternacao (locks, checks, log entry,
// five rows, one transaction), beside the same five rows inserted raw in one
// transaction, on a hospital of 500 beds.

#include "BenchClock.h"

#include "AdmissionMovements.h"
#include "HospitalGenerator.h"
#include "config/AppPaths.h"
#include "db/Connection.h"
#include "db/DatabaseCreator.h"
#include "db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace corvalis;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Prepares the Firebird environment from the data directory before any database below is
    // created or opened.
    FirebirdEnvironment::prepare(AppPaths::dataDir());
    // QTemporaryDir removes its directory, and the database file in it, when it goes out of scope
    // at the end of main.
    QTemporaryDir dir;
    DatabaseTarget target;
    target.path = dir.filePath(QStringLiteral("admissoes.fdb"));
    DatabaseCreator::create(target, SchemaScripts::mainDatabase());
    Connection c(QStringLiteral("bench"), target);
    c.open();
    // The bed query is ordered by room and then bed, so row i always names the same bed. Column 0
    // is the room, column 1 the bed and column 2 the sector.
    HospitalGenerator(c).generateRegisters(500);
    const RowSet beds = c.select(QStringLiteral("SELECT L.CD_QUARTO, L.CD_LEITO, Q.CD_SETOR FROM INT_LEITO L "
                                                "JOIN INT_QUARTO Q ON Q.CD_QUARTO = L.CD_QUARTO ORDER BY 1, 2"));
    // Run one uses bed rows 0 to 239 and run two uses rows 240 to 479, so no bed is admitted
    // twice. This needs at least 480 rows in beds.
    const int count = 240; // half the beds for each of the two runs
    QList<int> patients;
    {
        // All 480 patients are created in one transaction before either clock starts, so their
        // inserts are not timed. RETURNING gives each generated REGISTRO in the same order the
        // runs read them.
        Transaction t(c);
        for (int i = 0; i < 2 * count; ++i)
            patients << c.scalar(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME) VALUES "
                                                "(NEXT VALUE FOR GEN_CLIENTES_ID, ?) RETURNING REGISTRO"),
                                 {QStringLiteral("PACIENTE %1").arg(i)})
                            .toInt();
        t.commit();
    }
    // Both runs use the lowest specialty and doctor codes, so they write the same values.
    const int specialty = c.scalar(QStringLiteral("SELECT MIN(CD_ESPECIALIDADE) FROM GLO_ESPECIALIDADES")).toInt();
    const int doctor = c.scalar(QStringLiteral("SELECT MIN(COD) FROM MEDICOS")).toInt();
    // Every admission in both runs shares this one moment, taken an hour before now and passed
    // through AdmissionMovements::toMinute.
    const QDateTime moment = AdmissionMovements::toMinute(QDateTime::currentDateTime().addSecs(-3600));

    std::printf("Admissions on 500 beds (embedded)\n");
    AdmissionMovements ops(c, 0);
    QElapsedTimer clock;
    clock.start();
    // Patient i goes into bed row i, for i from 0 to 239.
    for (int i = 0; i < count; ++i) {
        ops.NovaInternacao({.patient = patients.at(i),
                            .placement = {.insurer = 1,
                                          .specialty = specialty,
                                          .physician = doctor,
                                          .sector = beds.value(i, 2).toInt(),
                                          .room = beds.value(i, 0).toInt(),
                                          .bed = beds.value(i, 1).toInt()},
                            .moment = moment});
    }
    // nsecsElapsed divided by 1e6 gives milliseconds. For example, 240 admissions in 1200 ms print
    // 200.0 per second and 5.00 ms each.
    const double opsMs = double(clock.nsecsElapsed()) / 1e6;
    std::printf("%-58s %8.1f per second   (%.2f ms each, %d admissions)\n", "NovaInternacao", count * 1000.0 / opsMs,
                opsMs / count, count);

    clock.restart();
    // This run uses patients and bed rows 240 to 479, none of which the first run touched.
    for (int i = count; i < 2 * count; ++i) {
        // Each admission gets its own transaction, committed once per loop pass, so the count of
        // commits matches the first run.
        Transaction t(c);
        // The key is fetched first so the same value goes into the header row and all four
        // dependent rows.
        const int admission
            = c.scalar(QStringLiteral("SELECT NEXT VALUE FOR GEN_INT_INTERNAMENTOS_ID FROM RDB$DATABASE")).toInt();
        c.execute(QStringLiteral(
                      "INSERT INTO INT_INTERNAMENTOS (CD_INTERNAMENTO, CD_ESPECIALIDADE, CD_PACIENTE, "
                      "CD_CONVENIO, DT_INTERNACAO, TP_INTERNAMENTO, IS_FATURADO) VALUES (?, ?, ?, 1, ?, 'I', 'Z')"),
                  {admission, specialty, patients.at(i), moment});
        const QString mov
            = QStringLiteral("INSERT INTO INT_INTERNAMENTOS_MOV (ID, CD_INTERNAMENTO, TIPO, VALOR1, VALOR2, "
                             "DT_MOVIMENTO, DT_REGISTRO) VALUES (NEXT VALUE FOR "
                             "GEN_INT_INTERNAMENTOS_MOV_ID, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP)");
        // The three movement rows are M (doctor), S (sector) and L (room, with the bed in VALOR2).
        // VALOR2 is null in the first two. With the header and the _DUP row, that makes five rows.
        c.execute(mov, {admission, QStringLiteral("M"), doctor, QVariant(), moment});
        c.execute(mov, {admission, QStringLiteral("S"), beds.value(i, 2), QVariant(), moment});
        c.execute(mov, {admission, QStringLiteral("L"), beds.value(i, 0), beds.value(i, 1), moment});
        c.execute(
            QStringLiteral("INSERT INTO INT_INTERNAMENTOS_MOV_DUP (CD_INTERNAMENTO, CD_MEDICO, CD_SETOR, CD_QUARTO, "
                           "CD_LEITO, DT_MOVIMENTO, DT_REGISTRO) VALUES (?, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP)"),
            {admission, doctor, beds.value(i, 2), beds.value(i, 0), beds.value(i, 1), moment});
        t.commit();
    }
    const double rawMs = double(clock.nsecsElapsed()) / 1e6;
    std::printf("%-58s %8.1f per second   (%.2f ms each)\n", "raw five-row insert transaction (no checks)",
                count * 1000.0 / rawMs, rawMs / count);
    return 0;
}
