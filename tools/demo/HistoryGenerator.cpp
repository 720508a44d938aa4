/*
 * Simulates years of admissions up to a given moment for the hospital already in the target
 * database, and bulk-writes them. The beds, internal physicians, insurers and current generator
 * values are first read through an ordinary connection. The rows are then written through a
 * BulkInserter with prepared statements, numbered from local counters that start at those
 * generator values. Arrivals come at exponential gaps; each takes a random free bed and stays for
 * an exponential time, with occasional doctor changes, transfers and discharges. A separate
 * connection finally sets each generator to the last number used. A fixed seed gives the same
 * history.
 */
#include "HistoryGenerator.h"

#include "db/BulkInserter.h"
#include "db/Connection.h"
#include "services/MedicalRecordNumbers.h"

#include <QHash>
#include <QRandomGenerator>

#include <cmath>

namespace corvalis {

namespace {

// A bed as the simulation sees it: freeAt stays invalid until the bed is first used, then holds
// when it becomes free again.
struct Bed
{
    int room;
    int bed;
    int sector;
    int specialty;
    QDateTime freeAt;
};

// busyUntil keeps a patient still in hospital from being readmitted before that moment.
struct Patient
{
    int code;
    QDateTime busyUntil;
};

// Drops seconds and milliseconds, so every written moment falls on a whole minute.
QDateTime toMinute(const QDateTime &moment)
{
    return QDateTime(moment.date(), QTime(moment.time().hour(), moment.time().minute()));
}

// Inverse-transform sample with the given mean. generateDouble is below 1, so the logarithm's
// argument lies in (0, 1] and is never zero.
double exponential(QRandomGenerator &random, double mean)
{
    return -mean * std::log(1.0 - random.generateDouble());
}

} // namespace

HistoryGenerator::HistoryGenerator(const DatabaseTarget &target)
    : m_target(target)
{ }

HistoryGenerator::Summary HistoryGenerator::generate(double years, const QDateTime &until, double occupancy,
                                                     quint32 seed)
{
    QRandomGenerator random(seed);
    Summary summary;

    // What the hospital has, read through an ordinary connection.
    QList<Bed> beds;
    QList<int> doctors;
    QList<int> insurers;
    int specialtyFallback = 0;
    // Each counter holds the last number used; a new value is taken by pre-incrementing it.
    qint64 nextPatient = 0, nextAdmission = 0, nextMovement = 0, nextDischarge = 0, nextLog = 0, nextRecord = 0;
    {
        Connection c(QStringLiteral("historico"), m_target);
        c.open();
        const RowSet rows = c.select(QStringLiteral("SELECT L.CD_QUARTO, L.CD_LEITO, Q.CD_SETOR, Q.CD_ESPECIALIDADE "
                                                    "FROM INT_LEITO L JOIN INT_QUARTO Q ON Q.CD_QUARTO = L.CD_QUARTO "
                                                    "WHERE COALESCE(L.FL_ATIVO, 'T') = 'T' ORDER BY 1, 2"));
        for (const QVariantList &r : rows.rows())
            beds << Bed {r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt(), {}};
        const RowSet doctorRows = c.select(QStringLiteral("SELECT COD FROM MEDICOS WHERE INTERNO = 'T'"));
        for (const QVariantList &r : doctorRows.rows())
            doctors << r.at(0).toInt();
        const RowSet insurerRows = c.select(QStringLiteral("SELECT COD FROM CONVENIOS WHERE COD <> 1"));
        for (const QVariantList &r : insurerRows.rows())
            insurers << r.at(0).toInt();
        // Used for rooms with no specialty.
        specialtyFallback = c.scalar(QStringLiteral("SELECT MIN(CD_ESPECIALIDADE) FROM GLO_ESPECIALIDADES")).toInt();
        // GEN_ID with increment 0 reads a generator's current value without advancing it.
        auto current = [&c](const char *generator) {
            return c
                .scalar(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(QString::fromLatin1(generator)))
                .toLongLong();
        };
        nextPatient = current("GEN_CLIENTES_ID");
        nextAdmission = current("GEN_INT_INTERNAMENTOS_ID");
        nextMovement = current("GEN_INT_INTERNAMENTOS_MOV_ID");
        nextDischarge = current("GEN_INT_ALTAS_ID");
        nextLog = current("GEN_LOG_SISTEMA_ID");
        nextRecord = current("GEN_EMPRESA_PRONTUARIO");
        // Inserts any discharge type drawn below that the table lacks, named after its code, so
        // every discharge refers to an existing type.
        for (int type : {11, 14, 15, 31, 41, 42})
            if (!c.scalar(QStringLiteral("SELECT 1 FROM INT_TIPO_ALTA WHERE CD_TIPO_ALTA = ?"), {type}).isValid())
                c.execute(QStringLiteral("INSERT INTO INT_TIPO_ALTA (CD_TIPO_ALTA, NM_TIPO_ALTA) VALUES (?, ?)"),
                          {type, QStringLiteral("TIPO %1").arg(type)});
    }
    // Without beds or doctors nothing is written and the generators stay as they were. An empty
    // insurer list is allowed, since insurer 1 is then always used.
    if (beds.isEmpty() || doctors.isEmpty())
        return summary;

    BulkInserter out(m_target);
    out.open();
    const int insPatient = out.prepare(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME, NASCIMENTO, SEXO, MAE, "
                                                      "PRONTUARIO, FL_ATIVO) VALUES (?, ?, ?, ?, ?, ?, 'T')"));
    const int insLog
        = out.prepare(QStringLiteral("INSERT INTO LOG_SISTEMA (CD_LOG, DT_LOG, DESCRICAO) VALUES (?, ?, ?)"));
    const int insAdmission = out.prepare(QStringLiteral(
        "INSERT INTO INT_INTERNAMENTOS (CD_INTERNAMENTO, CD_PACIENTE, CD_CONVENIO, CD_ESPECIALIDADE, DT_INTERNACAO, "
        "DT_ALTA, TP_INTERNAMENTO, IS_FATURADO) VALUES (?, ?, ?, ?, ?, ?, 'I', 'Z')"));
    const int insMovement = out.prepare(QStringLiteral(
        "INSERT INTO INT_INTERNAMENTOS_MOV (ID, CD_INTERNAMENTO, TIPO, VALOR1, VALOR2, DT_MOVIMENTO, DT_REGISTRO, "
        "CD_LOG) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    const int insSnapshot = out.prepare(QStringLiteral(
        "INSERT INTO INT_INTERNAMENTOS_MOV_DUP (CD_INTERNAMENTO, CD_MEDICO, CD_SETOR, CD_QUARTO, CD_LEITO, "
        "DT_MOVIMENTO, DT_REGISTRO) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // The record of stays, as the operations write it: each interval during
    // which an admission held a bed.
    const int insStay = out.prepare(QStringLiteral(
        "INSERT INTO INT_INTERNAMENTOS_ESTADIA (CD_INTERNAMENTO, DT_INICIO, DT_FIM, CD_PACIENTE, CD_QUARTO, "
        "CD_LEITO) VALUES (?, ?, ?, ?, ?, ?)"));
    const int insDischarge = out.prepare(QStringLiteral(
        "INSERT INTO INT_ALTAS (CD_ALTA, CD_INTERNAMENTO, TIPO_ALTA, CD_TIPO_ALTA, DT_ALTA, CD_LOG, TP_INTERNAMENTO) "
        "VALUES (?, ?, 'A', ?, ?, ?, 'I')"));

    static const char *const firstNames[]
        = {"MARIA", "JOSÉ",  "ANA",    "JOÃO",     "ANTÔNIO",   "FRANCISCA", "LUÍS",   "CONCEIÇÃO",
           "PAULO", "LÚCIA", "CARLOS", "RAIMUNDA", "SEBASTIÃO", "JULIANA",   "MÁRCIO", "FÁTIMA"};
    static const char *const surnames[] = {"DA SILVA", "DOS SANTOS", "PEREIRA", "GONÇALVES",  "ARAÚJO",   "D'ÁVILA",
                                           "RIBEIRO",  "KOWALSKI",   "MÜLLER",  "NASCIMENTO", "ASSUNÇÃO", "FALCÃO"};
    QList<Patient> patients;
    QHash<int, qsizetype> patientIndex; // code -> position in patients

    const double meanStayDays = 4.5;
    // The arrival rate follows from occupancy = arrivals per day × mean stay ÷ beds. With 40 beds
    // and occupancy 0.8, that is 0.8 × 40 ÷ 4.5 ≈ 7.1 arrivals a day, or a mean gap of about 203
    // minutes.
    const double arrivalsPerDay = occupancy * double(beds.size()) / meanStayDays;
    const double meanGapMinutes = 24.0 * 60.0 / arrivalsPerDay;
    // years may be fractional; a year counts as 365.25 days.
    const QDateTime start = until.addSecs(qint64(-years * 365.25 * 86400.0));
    QDateTime t = toMinute(start);
    qint64 lastCommit = 0;

    auto movement
        = [&](qint64 admission, const char *kind, int v1, const QVariant &v2, const QDateTime &at, qint64 log) {
              out.execute(insMovement, {++nextMovement, admission, QString::fromLatin1(kind), v1, v2, at, at, log});
              ++summary.movements;
          };

    while (true) {
        // The gap is rounded up to whole minutes before it is added.
        t = toMinute(t.addSecs(qint64(60.0 * std::ceil(exponential(random, meanGapMinutes)))));
        if (t >= until)
            break;
        // A bed is free if it was never used or its freeAt has passed.
        QList<int> free;
        for (int i = 0; i < beds.size(); ++i)
            if (!beds.at(i).freeAt.isValid() || beds.at(i).freeAt <= t)
                free << i;
        if (free.isEmpty())
            continue; // full house: the patient goes elsewhere
        Bed &bed = beds[free.at(random.bounded(int(free.size())))];

        // A readmission of an earlier patient, or a new one.
        int patient = 0;
        // About 35% of arrivals try an earlier patient. If that patient is still in hospital at t,
        // a new patient is created instead, so real readmissions are fewer than 35%.
        if (!patients.isEmpty() && random.bounded(100) < 35) {
            Patient &p = patients[random.bounded(int(patients.size()))];
            if (p.busyUntil <= t)
                patient = p.code;
        }
        if (patient == 0) {
            patient = int(++nextPatient);
            const bool female = random.bounded(2) == 0;
            const QString name = QString::fromUtf8(firstNames[random.bounded(16)]) + u' '
                + QString::fromUtf8(surnames[random.bounded(12)]) + u' '
                + QString::fromUtf8(surnames[random.bounded(12)]);
            // Birth dates fall up to 90×365 days before the admission. The record number comes
            // from its own counter and is formatted by MedicalRecordNumbers.
            out.execute(insPatient,
                        {patient, name, t.date().addDays(-random.bounded(365 * 90)),
                         female ? QStringLiteral("FEMININO") : QStringLiteral("MASCULINO"),
                         QString(QStringLiteral("MÃE DE ") + name.section(u' ', 0, 0)),
                         MedicalRecordNumbers::FormataNR_PRONTUARIO(QString::number(++nextRecord))});
            // Lets the busyUntil update below find a patient by code, whether new or readmitted.
            patientIndex.insert(patient, patients.size());
            patients << Patient {patient, {}};
            ++summary.patients;
        }

        // Stays last at least six hours: 0.25 days plus an exponential with mean 4.25, so the mean
        // equals meanStayDays.
        const double days = 0.25 + exponential(random, meanStayDays - 0.25);
        QDateTime end = toMinute(t.addSecs(qint64(days * 86400.0)));
        // An admission still running at until gets no discharge date, an open stay and no
        // INT_ALTAS row.
        const bool open = end >= until;
        const qint64 admission = ++nextAdmission;
        const qint64 log = ++nextLog;
        out.execute(insLog, {log, t, QStringLiteral("Internação gerada")});
        // 60% go to insurer 1, which the insurer list leaves out; the rest pick one of the others.
        const int insurer
            = insurers.isEmpty() || random.bounded(100) < 60 ? 1 : insurers.at(random.bounded(int(insurers.size())));
        const int specialty = bed.specialty > 0 ? bed.specialty : specialtyFallback;
        const int doctor = doctors.at(random.bounded(int(doctors.size())));
        out.execute(insAdmission, {admission, patient, insurer, specialty, t, open ? QVariant() : QVariant(end)});
        // The admission opens with physician, sector and bed movements that share its time and log
        // entry, plus one snapshot row.
        movement(admission, "M", doctor, QVariant(), t, log);
        movement(admission, "S", bed.sector, QVariant(), t, log);
        movement(admission, "L", bed.room, bed.bed, t, log);
        out.execute(insSnapshot, {admission, doctor, bed.sector, bed.room, bed.bed, t, t});
        ++summary.admissions;

        Bed *current = &bed;
        QDateTime inCurrent = t;
        // Now and then a change of physician, or a move to another free bed.
        if (random.bounded(100) < 20) {
            const QDateTime at = toMinute(t.addSecs(qint64(days * 86400.0 * (0.2 + 0.6 * random.generateDouble()))));
            if (at < until && at > t) {
                const qint64 changeLog = ++nextLog;
                out.execute(insLog, {changeLog, at, QStringLiteral("Troca de médico gerada")});
                movement(admission, "M", doctors.at(random.bounded(int(doctors.size()))), QVariant(), at, changeLog);
            }
        }
        // 12% move to another bed that is free at the move's moment, placed in the stay the same
        // way as the doctor change.
        if (random.bounded(100) < 12) {
            const QDateTime at = toMinute(t.addSecs(qint64(days * 86400.0 * (0.2 + 0.6 * random.generateDouble()))));
            if (at < until && at > t) {
                QList<int> targets;
                for (int i = 0; i < beds.size(); ++i)
                    if (&beds[i] != current && (!beds.at(i).freeAt.isValid() || beds.at(i).freeAt <= at))
                        targets << i;
                if (!targets.isEmpty()) {
                    Bed &target = beds[targets.at(random.bounded(int(targets.size())))];
                    const qint64 moveLog = ++nextLog;
                    out.execute(insLog, {moveLog, at, QStringLiteral("Transferência gerada")});
                    // A sector movement is written only when the sector changes; the bed movement
                    // is always written.
                    if (target.sector != current->sector)
                        movement(admission, "S", target.sector, QVariant(), at, moveLog);
                    movement(admission, "L", target.room, target.bed, at, moveLog);
                    out.execute(insSnapshot, {admission, doctor, target.sector, target.room, target.bed, at, at});
                    // The interval in the old bed closes at the move, and that bed counts as free
                    // from then on.
                    out.execute(insStay, {admission, inCurrent, at, patient, current->room, current->bed});
                    current->freeAt = at;
                    current = &target;
                    inCurrent = at;
                }
            }
        }
        out.execute(insStay,
                    {admission, inCurrent, open ? QVariant() : QVariant(end), patient, current->room, current->bed});
        // Open admissions hold the bed and the patient a hundred years past until, so neither is
        // picked again in this run.
        current->freeAt = open ? until.addYears(100) : end;
        patients[patientIndex.value(patient)].busyUntil = open ? until.addYears(100) : end;

        if (!open) {
            const int roll = random.bounded(100);
            // Rolls 0–3 give 41 (4%), 4 gives 42 (1%), 5–6 give 31 (2%), 7–14 give 14 (8%), 15–24
            // give 15 (10%), and the remaining 75% give 11.
            const int type = roll < 4 ? 41 : roll < 5 ? 42 : roll < 7 ? 31 : roll < 15 ? 14 : roll < 25 ? 15 : 11;
            const qint64 dischargeLog = ++nextLog;
            out.execute(insLog, {dischargeLog, end, QStringLiteral("Alta gerada")});
            out.execute(insDischarge, {++nextDischarge, admission, type, end, dischargeLog});
            ++summary.discharges;
        }
        // Commits once more than 50,000 rows have been written since the last commit, which keeps
        // each transaction bounded.
        if (out.rowsWritten() - lastCommit > 50000) {
            out.commit();
            lastCommit = out.rowsWritten();
        }
    }
    out.commit();
    // rows counts every row the inserter wrote, including logs, movements, snapshots and stays.
    summary.rows = out.rowsWritten();

    // The sequences continue after what was written.
    Connection c(QStringLiteral("historico-sequencias"), m_target);
    c.open();
    const struct
    {
        const char *generator;
        qint64 value;
    } sequences[] = {
        {"GEN_CLIENTES_ID", nextPatient},
        {"GEN_INT_INTERNAMENTOS_ID", nextAdmission},
        {"GEN_INT_INTERNAMENTOS_MOV_ID", nextMovement},
        {"GEN_INT_ALTAS_ID", nextDischarge},
        {"GEN_LOG_SISTEMA_ID", nextLog},
        {"GEN_EMPRESA_PRONTUARIO", nextRecord},
    };
    // SET GENERATOR stores the last number used, so the next GEN_ID(..., 1) returns the one after
    // it.
    for (const auto &s : sequences)
        c.executeDefinition(
            QStringLiteral("SET GENERATOR %1 TO %2").arg(QString::fromLatin1(s.generator)).arg(s.value));
    return summary;
}

} // namespace corvalis
