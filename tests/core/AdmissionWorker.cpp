// A workstation that admits, moves and discharges patients as fast as it
// can in a few beds, for the concurrency tests. Runs for the given seconds;
// prints "admitted N refused M transferred T discharged D".

#include "AdmissionMovements.h"
#include "AdmissionRefused.h"
#include "MedicalRecordOperations.h"
#include "StayRecord.h"
#include "config/AppPaths.h"
#include "db/DatabaseError.h"
#include "db/FirebirdEnvironment.h"
#include "db/LockRetry.h"
#include "db/TFrmConecta.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>

using namespace corvalis;

namespace {

// A bed with its room and sector, read once at start and picked at random on each round.
struct Bed
{
    int room;
    int bed;
    int sector;
};

// Every movement uses the current time as passed through AdmissionMovements::toMinute.
QDateTime now()
{
    return AdmissionMovements::toMinute(QDateTime::currentDateTime());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Needs the database, the number of seconds and a seed; anything less exits with code 1.
    if (args.size() < 4) {
        std::fprintf(stderr, "uso: admission_worker BANCO SEGUNDOS SEMENTE\n");
        return 1;
    }
    FirebirdEnvironment::prepare(AppPaths::dataDir());
    ConnectionSettings settings;
    settings.main = DatabaseTarget::parse(args.at(1));
    // The SUS target here is the same as the main database.
    settings.sus = settings.main;
    TFrmConecta conecta(settings, QStringLiteral("trabalhador"));
    // The seed fixes the series of actions and beds, and it also goes into the patient names.
    QRandomGenerator random(args.at(3).toUInt());
    int admitted = 0, refused = 0, transferred = 0, discharged = 0;
    try {
        conecta.conectar();
        Connection &c = conecta.SQLCnPrincipal();
        AdmissionMovements ops(c, 0);
        MedicalRecordOperations records(conecta);
        // The lowest specialty and doctor codes are used for every admission and transfer.
        const int specialty = c.scalar(QStringLiteral("SELECT MIN(CD_ESPECIALIDADE) FROM GLO_ESPECIALIDADES")).toInt();
        const int doctor = c.scalar(QStringLiteral("SELECT MIN(COD) FROM MEDICOS")).toInt();
        QList<Bed> beds;
        const RowSet rows = c.select(QStringLiteral("SELECT L.CD_QUARTO, L.CD_LEITO, Q.CD_SETOR FROM INT_LEITO L "
                                                    "JOIN INT_QUARTO Q ON Q.CD_QUARTO = L.CD_QUARTO"));
        for (const QVariantList &r : rows.rows())
            beds << Bed {r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt()};

        QElapsedTimer clock;
        clock.start();
        // Each round picks an action from 0 to 9 and a random bed: 0 to 4 admit, 5 to 7 transfer
        // and 8 to 9 discharge, until the given seconds have passed.
        while (clock.elapsed() < args.at(2).toInt() * 1000) {
            const int action = random.bounded(10);
            const Bed bed = beds.at(random.bounded(int(beds.size())));
            try {
                if (action < 5) {
                    // Each admission creates a new patient, named from the seed and the number of
                    // attempts so far, and a medical record for it before admitting.
                    const int patient
                        = c.scalar(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME) VALUES "
                                                  "(NEXT VALUE FOR GEN_CLIENTES_ID, ?) RETURNING REGISTRO"),
                                   {QStringLiteral("PACIENTE %1-%2").arg(args.at(3)).arg(admitted + refused)})
                              .toInt();
                    records.GeraProntuario(patient);
                    ops.NovaInternacao({.patient = patient,
                                        .placement = {.insurer = 1,
                                                      .specialty = specialty,
                                                      .physician = doctor,
                                                      .sector = bed.sector,
                                                      .room = bed.room,
                                                      .bed = bed.bed},
                                        .moment = now()});
                    ++admitted;
                } else {
                    // Picks one of the first three open stays (SKIP 0 to 2); a result of 0 skips
                    // the round.
                    const int open = c.scalar(QStringLiteral("SELECT FIRST 1 SKIP ? CD_INTERNAMENTO FROM "
                                                             "INT_INTERNAMENTOS WHERE DT_ALTA IS NULL"),
                                              {random.bounded(3)})
                                         .toInt();
                    if (open == 0)
                        continue;
                    if (action < 8) {
                        ops.TransfereInternacao(open,
                                                {.insurer = 1,
                                                 .specialty = specialty,
                                                 .physician = doctor,
                                                 .sector = bed.sector,
                                                 .room = bed.room,
                                                 .bed = bed.bed},
                                                now());
                        ++transferred;
                    } else {
                        // The discharge runs inside retryOnLockConflict, so a lock conflict with
                        // another workstation runs the whole transaction again.
                        retryOnLockConflict(c, [&] {
                            Transaction t(c);
                            // The update changes nothing, but it takes the row's write lock before
                            // DT_ALTA is read, so two workers cannot both find the stay open and
                            // discharge it twice.
                            c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET CD_INTERNAMENTO = "
                                                     "CD_INTERNAMENTO WHERE CD_INTERNAMENTO = ?"),
                                      {open});
                            const RowSet a = c.select(QStringLiteral("SELECT DT_ALTA FROM INT_INTERNAMENTOS WHERE "
                                                                     "CD_INTERNAMENTO = ?"),
                                                      {open});
                            // Only a stay that is still open is discharged, since another worker
                            // may have closed it after it was picked.
                            if (!a.isEmpty() && a.value(0, 0).isNull()) {
                                ops.GravaDataAlta(open, now());
                                c.execute(QStringLiteral("INSERT INTO INT_ALTAS (CD_ALTA, CD_INTERNAMENTO, TIPO_ALTA, "
                                                         "CD_TIPO_ALTA, DT_ALTA, TP_INTERNAMENTO) VALUES (NEXT VALUE "
                                                         "FOR GEN_INT_ALTAS_ID, ?, 'A', 31, ?, 'I')"),
                                          {open, now()});
                                StayRecord(c).rewrite(open);
                                ++discharged;
                            }
                            t.commit();
                            return 0;
                        });
                    }
                }
            } catch (const AdmissionRefused &) {
                ++refused;
            }
        }
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(error.message()), qPrintable(error.detail()));
        return 2;
    }
    // The totals are printed only when the run finishes without a DatabaseError.
    std::printf("admitted %d refused %d transferred %d discharged %d\n", admitted, refused, transferred, discharged);
    return 0;
}
