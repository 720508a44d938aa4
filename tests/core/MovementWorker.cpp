// A workstation that admits, transfers, discharges, returns and cancels as
// fast as it can in a few beds, for the concurrency and kill tests.
// Moments run on a clock shared by every worker of a test: a minute of the
// admissions' history per second, ending before now, so that discharges and
// returns can be dated and checked like the desk's own.
//
//   movement_worker MAIN SUS SECONDS SEED START_MS [CLOCK_MINUTES]
//
// START_MS is the wall-clock moment (ms since the epoch) the test started;
// the history clock then read three days before it. CLOCK_MINUTES sets this
// workstation's clock that many minutes ahead (or behind, when negative) of
// the others', as the clocks of a real desk's workstations disagree. Before and after each
// operation it prints "> name" and "<" at once, so a test that kills it
// knows what it interrupted; at the end
// "admitted A transferred T discharged D returned R cancelled C corrected K refused N".

#include "AdmissionMovements.h"
#include "AdmissionRefused.h"
#include "AdmissionStatus.h"
#include "CancelOpenAdmission.h"
#include "CorrectAdmissionDate.h"
#include "CorrectAfterDischarge.h"
#include "DischargePatient.h"
#include "ReturnAfterDischarge.h"
#include "TransferPatient.h"
#include "config/AppPaths.h"
#include "db/DatabaseError.h"
#include "db/FirebirdEnvironment.h"
#include "db/TFrmConecta.h"
#include "services/BedStatus.h"
#include "services/OperacaoRecusada.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>

using namespace corvalis;

namespace {

// One bed as read at start-up, with its room and the sector that room belongs to. Every turn of
// the loop draws one of these at random, so all workers of a test contend for the same few beds.
struct Bed
{
    int room;
    int bed;
    int sector;
};

// START_MS from the command line; agora() measures elapsed real time from it, so workers started
// with the same value share one history clock.
qint64 g_inicio = 0;
// Comes from the optional CLOCK_MINUTES argument and stays 0 without it; agora() adds it as 60
// seconds per unit, so -5 puts this workstation five minutes behind the others.
qint64 g_atraso = 0; // this workstation's clock, minutes ahead of the others

// Flushes at once because a killed process loses whatever stdout still holds in its buffer, and
// the last "> name" line is what tells which operation was cut short.
void marca(const char *texto)
{
    std::printf("%s\n", texto);
    std::fflush(stdout);
}

// Multiplying elapsed real milliseconds by 60 makes one real second one history minute. The result
// is added to a base three days before START_MS, shifted by g_atraso minutes, then brought to the
// minute. Example: 2.5 s after start with g_atraso 0, real is 2500 and times 60 is 150000 ms, so
// the moment is the base plus 2.5 minutes before toMinute. The clock would reach START_MS only
// after 4320 real seconds.
QDateTime agora()
{
    const qint64 real = QDateTime::currentMSecsSinceEpoch() - g_inicio;
    const QDateTime base = QDateTime::fromMSecsSinceEpoch(g_inicio).addDays(-3).addSecs(60 * g_atraso);
    return AdmissionMovements::toMinute(base.addMSecs(real * 60));
}

} // namespace

// Connects, reads fixed codes and the bed list, and builds each operation object once. It then
// repeats until SECONDS pass: draw an action, a bed, the moment and an open admission, then run
// one operation between markers and count it. Refusals are counted and the loop goes on; any
// DatabaseError ends the run with exit code 2 and no summary.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // arguments() holds the program name at index 0, so fewer than 6 entries means fewer than the
    // five required values; CLOCK_MINUTES is optional.
    if (args.size() < 6) {
        std::fprintf(stderr, "uso: movement_worker BANCO BANCO_SUS SEGUNDOS SEMENTE INICIO_MS\n");
        return 1;
    }
    FirebirdEnvironment::prepare(AppPaths::dataDir());
    ConnectionSettings settings;
    settings.main = DatabaseTarget::parse(args.at(1));
    settings.sus = DatabaseTarget::parse(args.at(2));
    g_inicio = args.at(5).toLongLong();
    g_atraso = args.size() > 6 ? args.at(6).toLongLong() : 0;
    TFrmConecta conecta(settings, QStringLiteral("trabalhador"));
    // SEED fixes the sequence of actions, beds and skips, and also goes into the names of the
    // patients this run creates.
    QRandomGenerator random(args.at(4).toUInt());
    int admitted = 0, transferred = 0, discharged = 0, returned = 0, cancelled = 0, corrected = 0, refused = 0;
    try {
        conecta.conectar();
        Connection &c = conecta.SQLCnPrincipal();
        // Smallest specialty and physician codes and the largest insurer code; privado is the
        // alternative to insurer 1 in admissions and corrections. An empty table gives a null
        // result, read as 0.
        const int specialty = c.scalar(QStringLiteral("SELECT MIN(CD_ESPECIALIDADE) FROM GLO_ESPECIALIDADES")).toInt();
        const int doctor = c.scalar(QStringLiteral("SELECT MIN(COD) FROM MEDICOS")).toInt();
        const int privado = c.scalar(QStringLiteral("SELECT MAX(COD) FROM CONVENIOS")).toInt();
        QList<Bed> beds;
        // Every bed of every room with that room's sector; the loop draws from this list and needs
        // at least one row.
        const RowSet rows = c.select(QStringLiteral("SELECT L.CD_QUARTO, L.CD_LEITO, Q.CD_SETOR FROM INT_LEITO L "
                                                    "JOIN INT_QUARTO Q ON Q.CD_QUARTO = L.CD_QUARTO"));
        for (const QVariantList &r : rows.rows())
            beds << Bed {r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt()};
        AdmissionMovements movimentos(c, 1);
        DischargePatient alta(conecta, 1);
        ReturnAfterDischarge retorno(conecta, 1);
        TransferPatient transferencia(c, 1);
        CancelOpenAdmission cancelamento(conecta, 1);
        CorrectAfterDischarge posAlta(conecta, 1);
        CorrectAdmissionDate dataInternacao(c, 1);

        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < args.at(3).toInt() * 1000) {
            // 0-5 admit, 6-9 transfer, 10-13 discharge, 14-17 return, 18-19 cancel, 20-21 correct
            // a discharge, 22-23 move an admission's start. Transfer and discharge need an open
            // admission: when aberta is 0 they fall through to the return branch, so with no open
            // admission every action from 6 to 17 tries a return.
            const int action = random.bounded(24);
            const Bed bed = beds.at(random.bounded(int(beds.size())));
            const QDateTime momento = agora();
            // An admission begun before this workstation's moment (one begun
            // in the same minute cannot be discharged yet).
            const int aberta = c.scalar(QStringLiteral("SELECT FIRST 1 SKIP ? CD_INTERNAMENTO FROM INT_INTERNAMENTOS "
                                                       "WHERE DT_ALTA IS NULL AND DT_INTERNACAO < ? "
                                                       "ORDER BY CD_INTERNAMENTO"),
                                        {random.bounded(3), momento})
                                   .toInt();
            // aberta above is one of the three lowest-numbered open admissions begun before
            // momento (SKIP 0 to 2), or 0 when that row does not exist. Only the two refusal types
            // are caught here; a DatabaseError leaves both loops.
            try {
                if (action < 6) {
                    // A new patient for each admission, created before the operation and named
                    // with the seed and the count of admitted plus refused so far.
                    const int patient
                        = c.scalar(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME) VALUES "
                                                  "(NEXT VALUE FOR GEN_CLIENTES_ID, ?) RETURNING REGISTRO"),
                                   {QStringLiteral("PACIENTE %1-%2").arg(args.at(4)).arg(admitted + refused)})
                              .toInt();
                    marca("> internacao");
                    // Half the admissions go to insurer 1 and half to privado.
                    movimentos.NovaInternacao({.patient = patient,
                                               .placement = {.insurer = random.bounded(2) ? 1 : privado,
                                                             .specialty = specialty,
                                                             .physician = doctor,
                                                             .sector = bed.sector,
                                                             .room = bed.room,
                                                             .bed = bed.bed},
                                               .moment = momento});
                    ++admitted;
                } else if (action < 10 && aberta > 0) {
                    // The admission's current insurer is kept, so only specialty, physician,
                    // sector, room and bed can differ from what it has.
                    PedidoTransferencia p;
                    p.internacao = aberta;
                    const TConfiguracaoAtualInternacao cfg = AdmissionStatus(c).GetConfiguracaoAtualInternacao(aberta);
                    p.convenio = cfg.CD_CONVENIO;
                    p.especialidade = specialty;
                    p.medico = doctor;
                    p.setor = bed.sector;
                    p.quarto = bed.room;
                    p.leito = bed.bed;
                    marca("> transferencia");
                    transferencia.confirm(p, momento);
                    ++transferred;
                } else if (action < 14 && aberta > 0) {
                    // 11 appears twice, so it is drawn half the time, and 31 and 41 a quarter
                    // each.
                    static const int tipos[] = {11, 11, 31, 41};
                    PedidoAlta p;
                    p.internacao = aberta;
                    p.medico = doctor;
                    p.tipoAlta = tipos[random.bounded(4)];
                    // The death-related fields are filled on every discharge, whichever type is
                    // drawn.
                    p.cid1 = QStringLiteral("A09");
                    p.cidObitoAssociada = QStringLiteral("I10");
                    p.cidObitoMorte = QStringLiteral("I21");
                    p.docObito = QStringLiteral("DO-%1").arg(aberta);
                    p.estado = QStringLiteral("PR");
                    p.cidade = 7;
                    p.instituicao = QStringLiteral("Hospital de Clínicas");
                    p.procedimento = QStringLiteral("0303010037");
                    // The moment goes in as dd/MM/yyyy and hh:mm text, so any seconds are dropped.
                    p.momento.readDate(momento.toString(QStringLiteral("dd/MM/yyyy")));
                    p.momento.readTime(momento.toString(QStringLiteral("hh:mm")));
                    marca("> alta");
                    alta.confirm(p);
                    ++discharged;
                } else if (action < 18) {
                    // SKIP 0 or 1 takes the first or second row by latest discharge; a result of 0
                    // skips the turn before any marker is printed.
                    const int volta = c.scalar(QStringLiteral("SELECT FIRST 1 SKIP ? CD_INTERNAMENTO FROM "
                                                              "PP_INT_PACIENTES_RETORNO_ALTA ORDER BY DT_ALTA DESC"),
                                               {random.bounded(2)})
                                          .toInt();
                    if (volta == 0)
                        continue;
                    // Into a bed that looks free now (another workstation may
                    // still take it first).
                    Bed destino = bed;
                    // Each bed is asked about at momento; the last one reported Livre becomes the
                    // target, and when none is free the drawn bed stays.
                    for (const Bed &b : beds)
                        if (BedStatus(c).GetStatusLeito(b.room, b.bed, momento) == TStatusLeito::Livre)
                            destino = b;
                    PedidoRetorno p;
                    p.internacao = volta;
                    p.medico = doctor;
                    p.setor = destino.sector;
                    p.quarto = destino.room;
                    p.leito = destino.bed;
                    p.momento.readDate(momento.toString(QStringLiteral("dd/MM/yyyy")));
                    p.momento.readTime(momento.toString(QStringLiteral("hh:mm")));
                    marca("> retorno");
                    retorno.confirm(p);
                    ++returned;
                } else if (action < 20) {
                    if (aberta == 0)
                        continue;
                    marca("> cancelamento");
                    cancelamento.confirm(aberta, momento);
                    ++cancelled;
                } else if (action < 22) {
                    // A discharge moved some minutes later or earlier, its
                    // insurer changed now and then.
                    const int saiu = c.scalar(QStringLiteral("SELECT FIRST 1 SKIP ? CD_INTERNAMENTO FROM "
                                                             "INT_INTERNAMENTOS WHERE DT_ALTA IS NOT NULL AND "
                                                             "TP_INTERNAMENTO = 'I' ORDER BY DT_ALTA DESC"),
                                              {random.bounded(3)})
                                         .toInt();
                    if (saiu == 0)
                        continue;
                    // A load that reports a refusal, or has no discharge record code, skips the
                    // turn without counting it.
                    const DadosPosAlta d = posAlta.load(saiu);
                    if (d.recusa || d.cdAlta <= 0)
                        continue;
                    PedidoPosAlta p;
                    p.carregada = true;
                    p.internacao = saiu;
                    // One time in four the insurer is swapped, 1 becoming privado and any other
                    // becoming 1; otherwise it is kept.
                    p.convenio = random.bounded(4) == 0 ? (d.convenio == 1 ? privado : 1) : d.convenio;
                    p.especialidade = d.especialidade;
                    p.medico = d.medico;
                    p.cdAlta = d.cdAlta;
                    p.tipoAlta = d.tipoAlta;
                    p.docObito = d.docObito;
                    // Not past this workstation's own moment.
                    const QDateTime novo
                        = qMin(momento, AdmissionMovements::toMinute(d.dtAlta.addSecs(60 * (random.bounded(40) - 15))));
                    // The shift drawn above runs from -15 to +24 minutes. Example: a draw of 30
                    // gives +15, so a discharge at 10:00 moves to 10:15, unless momento is
                    // earlier, in which case momento is used.
                    p.momento.readDate(novo.toString(QStringLiteral("dd/MM/yyyy")));
                    p.momento.readTime(novo.toString(QStringLiteral("hh:mm")));
                    p.idTransferencia = d.idTransferencia;
                    // Blank state, city and institution get the same values the discharge branch
                    // uses.
                    p.estado = d.estado.isEmpty() ? QStringLiteral("PR") : d.estado;
                    p.cidade = d.cidade > 0 ? d.cidade : 7;
                    p.instituicao = d.instituicao.isEmpty() ? QStringLiteral("Hospital de Clínicas") : d.instituicao;
                    p.motivo = d.motivo;
                    marca("> posalta");
                    posAlta.confirm(p);
                    ++corrected;
                } else {
                    // An admission's start moved some minutes earlier.
                    if (aberta == 0)
                        continue;
                    // The new start is 1 to 20 minutes earlier; a draw of 4 moves 08:00 to 07:55.
                    const QDateTime inicio = AdmissionStatus(c).GetConfiguracaoAtualInternacao(aberta).DT_INTERNACAO;
                    const QDateTime novo = AdmissionMovements::toMinute(inicio.addSecs(-60 * (1 + random.bounded(20))));
                    marca("> datainternacao");
                    dataInternacao.confirm(aberta,
                                           TypedMoment::read(novo.toString(QStringLiteral("dd/MM/yyyy")),
                                                             novo.toString(QStringLiteral("hh:mm"))));
                    ++corrected;
                }
            } catch (const OperacaoRecusada &r) {
                // Setting CORVALIS_WORKER_REFUSALS prints each refusal with its action number on
                // stderr.
                if (qEnvironmentVariableIsSet("CORVALIS_WORKER_REFUSALS"))
                    std::fprintf(stderr, "%d %s\n", action, qPrintable(r.recusa().mensagem));
                ++refused;
            } catch (const AdmissionRefused &r) {
                if (qEnvironmentVariableIsSet("CORVALIS_WORKER_REFUSALS"))
                    std::fprintf(stderr, "%d %s\n", action, qPrintable(r.message()));
                ++refused;
            }
            // Printed after every operation that ended or was refused. Each continue comes before
            // its branch's "> name", so a "<" answers every "> name" unless the process dies.
            marca("<");
        }
    } catch (const DatabaseError &error) {
        // Exit 2 tells a database failure apart from the usage error's exit 1.
        std::fprintf(stderr, "%s\n%s\n", qPrintable(error.message()), qPrintable(error.detail()));
        return 2;
    }
    std::printf("admitted %d transferred %d discharged %d returned %d cancelled %d corrected %d refused %d\n", admitted,
                transferred, discharged, returned, cancelled, corrected, refused);
    return 0;
}
