/*
 * Builds months of simulated admissions by replaying random events through the desk's own
 * operation classes on the main connection. It first registers the demo's diagnoses and
 * procedures, then loads the active inpatient beds, internal physicians, private insurers and
 * active patients. It schedules every arrival for the period as a Poisson stream in a time-ordered
 * agenda, then takes events earliest first. Each handler may schedule later transfers, discharges,
 * cancellations or returns for the same admission. Bed occupancy, open stays, free patients and
 * their earliest readmission times are kept in memory alongside the database, and an operation the
 * desk refuses only bumps a counter.
 */
#include "DemoHistory.h"

#include "AdmissionMovements.h"
#include "AdmissionRefused.h"
#include "CancelOpenAdmission.h"
#include "DischargePatient.h"
#include "MedicalRecordOperations.h"
#include "ReturnAfterDischarge.h"
#include "TransferPatient.h"
#include "db/TFrmConecta.h"
#include "services/OperacaoRecusada.h"

#include <QHash>
#include <QRandomGenerator>

#include <cmath>
#include <iterator>
#include <map>

namespace corvalis {

namespace {

// An active bed in an active inpatient sector; especialidade is 0 when the room has no active
// specialty, and ocupante is 0 while the bed is free.
struct Leito
{
    int quarto;
    int leito;
    int setor;
    int especialidade;
    int ocupante = 0; // admission in it now
};

// What a patient of each specialty is discharged with: diagnosis (a
// secondary one for injuries) and the procedure billed.
struct Quadro
{
    // cid2 is null when the case has no secondary diagnosis; the cid lambda in registerSusCodes
    // skips nulls, and the discharge then sends an empty string.
    const char *cid1;
    const char *cid2;
    const char *procedimento;
};

// Each arrival draws one entry by index, kept in Estadia::quadro until discharge; every cid1 and
// cid2 here, plus each procedure, must be registered by registerSusCodes or the discharge lookup
// fails.
const Quadro quadros[] = {
    {"J18", nullptr, "0303140151"}, // pneumonia
    {"I50", nullptr, "0303060212"}, // heart failure
    {"K80", nullptr, "0407030026"}, // cholecystectomy
    {"K35", nullptr, "0407020039"}, // appendicectomy
    {"S72", "W19", "0408050632"}, // femur fracture after a fall
    {"J21", nullptr, "0303140151"}, // bronchiolitis
    {"O80", nullptr, "0310010039"}, // normal delivery
    {"I21", nullptr, "0303060190"}, // myocardial infarction
    {"F20", nullptr, "0303170123"}, // schizophrenia
    {"N39", nullptr, "0303150050"}, // urinary infection
};

// Kinds of agenda event; only Chegada is created up front, the others are scheduled by earlier
// events of the same admission.
enum class Tipo { Chegada, Transferencia, Alta, Cancelamento, Retorno };

// internacao stays 0 for Chegada because the admission does not exist until the arrival is
// handled.
struct Evento
{
    Tipo tipo;
    int internacao = 0;
};

// Inverse-transform draw of an exponential variable with mean media. generateDouble is in [0, 1),
// so 1 minus it is in (0, 1] and the log is finite. A draw of 0.5 gives media times ln 2, about
// 0.69 times the mean.
double exponencial(QRandomGenerator &random, double media)
{
    return -media * std::log(1.0 - random.generateDouble());
}

// First name plus two independent surnames; the bounds 12 and 18 are the array sizes and must
// change with them.
QString nomeAleatorio(QRandomGenerator &random, bool mulher)
{
    static const char *mulheres[] = {"Maria Eduarda", "Ana Paula", "Francisca", "Adriana", "Sandra",  "Patrícia",
                                     "Aline",         "Vanessa",   "Helena",    "Lúcia",   "Cláudia", "Rita de Cássia"};
    static const char *homens[] = {"Antônio", "Carlos Eduardo", "Pedro",   "Rafael",     "Luiz Carlos", "Daniel",
                                   "Rodrigo", "Sérgio",         "Marcelo", "João Vítor", "Otávio",      "Benedito"};
    static const char *sobrenomes[]
        = {"Alves", "Barbosa", "Cardoso",  "D'Almeida", "Esteves", "Ferreira", "Gomes", "Hoffmann", "Jesus",
           "Lima",  "Moraes",  "Nogueira", "Oliveira",  "Pacheco", "Quadros",  "Rocha", "Souza",    "Teixeira"};
    const QString primeiro = QString::fromUtf8(mulher ? mulheres[random.bounded(12)] : homens[random.bounded(12)]);
    return primeiro + u' ' + QString::fromUtf8(sobrenomes[random.bounded(18)]) + u' '
        + QString::fromUtf8(sobrenomes[random.bounded(18)]);
}

// The demo's diagnoses and procedures, in the unified procedure table the
// discharge looks them up in (before any import of the real table), in the
// competence it looks at.
void registerSusCodes(Connection &c)
{
    // Uses the latest active competence in the procedure table, so the inserted codes fall in the
    // competence the discharge reads; with an empty table it falls back to the current month as
    // yyyyMM.
    QString competencia
        = c.scalar(QStringLiteral("SELECT MAX(DT_COMPETENCIA) FROM SUN_TB_PROCEDIMENTO WHERE FL_STATUS = 'T'"))
              .toString()
              .trimmed();
    if (competencia.isEmpty())
        competencia = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    // Inserts a diagnosis only when it is absent, so running the demo twice adds nothing; a null
    // code is skipped.
    const auto cid = [&c](const char *codigo) {
        if (codigo
            && !c.scalar(QStringLiteral("SELECT 1 FROM SUN_TB_CID WHERE CO_CID = ?"), {QString::fromLatin1(codigo)})
                    .isValid())
            c.execute(QStringLiteral("INSERT INTO SUN_TB_CID (CO_CID, NO_CID, TP_SEXO, FL_STATUS) "
                                     "VALUES (?, ?, 'I', 'T')"),
                      {QString::fromLatin1(codigo), QStringLiteral("CID %1").arg(QString::fromLatin1(codigo))});
    };
    // The cause of death that every death discharge in gerar sends as cidObitoMorte.
    cid("I46"); // cause of death
    for (const Quadro &q : quadros) {
        cid(q.cid1);
        cid(q.cid2);
        const QString procedimento = QString::fromLatin1(q.procedimento);
        // Each procedure is checked per competence, so a newer competence gets its own row while
        // older rows are left alone.
        if (!c.scalar(QStringLiteral("SELECT 1 FROM SUN_TB_PROCEDIMENTO WHERE CO_PROCEDIMENTO = ? "
                                     "AND DT_COMPETENCIA = ?"),
                      {procedimento, competencia})
                 .isValid())
            c.execute(QStringLiteral("INSERT INTO SUN_TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, TP_SEXO, "
                                     "VL_IDADE_MINIMA, VL_IDADE_MAXIMA, DT_COMPETENCIA, FL_STATUS) "
                                     "VALUES (?, ?, 'I', 0, 1560, ?, 'T')"),
                      {procedimento, QStringLiteral("PROCEDIMENTO %1").arg(procedimento), competencia});
        // Only the main diagnosis is linked to the procedure; the secondary one is registered but
        // not related.
        if (!c.scalar(QStringLiteral("SELECT 1 FROM SUN_RL_PROCEDIMENTO_CID WHERE CO_PROCEDIMENTO = ? AND CO_CID = ? "
                                     "AND DT_COMPETENCIA = ?"),
                      {procedimento, QString::fromLatin1(q.cid1), competencia})
                 .isValid())
            c.execute(QStringLiteral("INSERT INTO SUN_RL_PROCEDIMENTO_CID (CO_PROCEDIMENTO, CO_CID, DT_COMPETENCIA, "
                                     "FL_STATUS) VALUES (?, ?, ?, 'T')"),
                      {procedimento, QString::fromLatin1(q.cid1), competencia});
    }
}

} // namespace

// Keeps a reference to the connection form, which must outlive this object.
DemoHistory::DemoHistory(TFrmConecta &conecta, int userCode)
    : m_conecta(conecta)
    , m_userCode(userCode)
{ }

// Returns zero counts without touching admissions when there is no bed, no physician or no active
// specialty.
DemoHistory::Resumo DemoHistory::gerar(int meses, quint32 semente, const QDateTime &ateDado)
{
    Connection &c = m_conecta.SQLCnPrincipal();
    // One seed gives the same draw sequence, but the result still depends on the database contents
    // and on the clock through fim.
    QRandomGenerator random(semente);
    Resumo resumo;
    registerSusCodes(c);
    // The history ends half an hour before the given moment (or now), put on the minute, so every
    // event lies in the past. It starts at midnight, meses months earlier.
    const QDateTime fim
        = AdmissionMovements::toMinute(ateDado.isValid() ? ateDado : QDateTime::currentDateTime()).addSecs(-30 * 60);
    const QDateTime inicio = QDateTime(fim.date().addMonths(-meses), QTime(0, 0));

    // What the hospital has.
    QList<Leito> leitos;
    // The ORDER BY fixes the bed indexes, which random draws pick by position; a room without an
    // active specialty reads as 0.
    const RowSet linhasLeitos = c.select(QStringLiteral("SELECT L.CD_QUARTO, L.CD_LEITO, Q.CD_SETOR, "
                                                        "COALESCE(E.CD_ESPECIALIDADE, 0) FROM INT_LEITO L "
                                                        "JOIN INT_QUARTO Q ON Q.CD_QUARTO = L.CD_QUARTO "
                                                        "JOIN SETORES S ON S.CODIGO = Q.CD_SETOR "
                                                        "LEFT JOIN GLO_ESPECIALIDADES E ON E.CD_ESPECIALIDADE = "
                                                        "Q.CD_ESPECIALIDADE AND E.FL_ATIVO = 'T' "
                                                        "WHERE L.FL_ATIVO = 'T' AND Q.FL_ATIVO = 'T' "
                                                        "AND S.FL_ATIVO = 'T' AND S.INTERNAMENTO = 'T' "
                                                        "ORDER BY 1, 2"));
    for (const QVariantList &r : linhasLeitos.rows())
        leitos << Leito {r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt()};
    // Only active internal physicians attend stays and transfers.
    QList<int> medicos;
    const RowSet linhasMedicos
        = c.select(QStringLiteral("SELECT COD FROM MEDICOS WHERE INTERNO = 'T' AND FL_ATIVO = 'T' ORDER BY COD"));
    for (const QVariantList &r : linhasMedicos.rows())
        medicos << r.at(0).toInt();
    // Every insurer whose type is not '1' counts as private; code 1 is used for SUS stays below.
    QList<int> privados;
    const RowSet linhasConvenios
        = c.select(QStringLiteral("SELECT COD FROM CONVENIOS WHERE ATIVO = 'T' AND TP_CONVENIO <> '1' ORDER BY COD"));
    for (const QVariantList &r : linhasConvenios.rows())
        privados << r.at(0).toInt();
    // Stands in for a bed specialty of 0 on arrival; a 0 here means no active specialty and aborts
    // the run.
    const int especialidadePadrao
        = c.scalar(QStringLiteral("SELECT MIN(CD_ESPECIALIDADE) FROM GLO_ESPECIALIDADES WHERE FL_ATIVO = 'T'")).toInt();
    // Lowest city code and its state, used for new patients and as the destination of removals.
    const int cidade = c.scalar(QStringLiteral("SELECT MIN(COD) FROM CEP")).toInt();
    const QString uf = c.scalar(QStringLiteral("SELECT UF FROM CEP WHERE COD = ?"), {cidade}).toString();
    // Filled with every active patient; a patient leaves it while in hospital and comes back after
    // a discharge or cancellation.
    QList<int> livres; // patients free to be admitted
    const RowSet linhasPacientes
        = c.select(QStringLiteral("SELECT REGISTRO FROM CLIENTES WHERE FL_ATIVO = 'T' ORDER BY REGISTRO"));
    for (const QVariantList &r : linhasPacientes.rows())
        livres << r.at(0).toInt();
    if (leitos.isEmpty() || medicos.isEmpty() || especialidadePadrao == 0)
        return resumo;

    // All operations share the user code, so every generated row is attributed to that user.
    AdmissionMovements movimentos(c, m_userCode);
    MedicalRecordOperations prontuarios(m_conecta);
    DischargePatient alta(m_conecta, m_userCode);
    ReturnAfterDischarge retorno(m_conecta, m_userCode);
    TransferPatient transferencia(c, m_userCode);
    CancelOpenAdmission cancelamento(m_conecta, m_userCode);

    // Survives a discharge only while a return is scheduled, so the return can reuse the physician
    // and specialty.
    struct Estadia
    {
        int paciente;
        int leito; // index into leitos
        int convenio;
        int especialidade;
        int medico;
        int quadro;
    };
    QHash<int, Estadia> estadias; // by admission, while in hospital or waiting to return
    // A discharged patient may be admitted again 15 days later; missing patients are free at once.
    QHash<int, QDateTime> voltaAoPool; // patient -> moment it may be admitted again
    // A multimap ordered by time; events at the same minute run in insertion order, since insert
    // places an equal key after the existing ones.
    std::multimap<QDateTime, Evento> agenda;

    // About two in three beds taken, stays of five days on average.
    const double estadiaMedia = 5.0;
    // Arrival rate from occupancy times beds over mean stay. With 52 beds: 52 × 0.65 / 5 / 24 ≈
    // 0.28 arrivals an hour, a mean gap of about 3.6 hours.
    const double chegadasPorHora = leitos.size() * 0.65 / estadiaMedia / 24.0;
    // All arrivals are scheduled before any event runs; later events are added as the agenda is
    // processed.
    for (QDateTime t = inicio;;) {
        t = t.addSecs(qint64(exponencial(random, 3600.0 / chegadasPorHora)));
        if (t >= fim)
            break;
        agenda.insert({AdmissionMovements::toMinute(t), Evento {Tipo::Chegada}});
    }

    // Picks at random among free beds of the specialty, else among any other free bed, skipping
    // sector evitarSetor. Passing -1 as specialty puts every bed in the second list, and passing
    // -1 as sector skips none. Returns -1 when nothing is free.
    auto leitoLivre = [&](int especialidade, int evitarSetor) {
        QList<int> candidatos, outros;
        for (int i = 0; i < leitos.size(); ++i) {
            if (leitos.at(i).ocupante != 0 || leitos.at(i).setor == evitarSetor)
                continue;
            (leitos.at(i).especialidade == especialidade ? candidatos : outros) << i;
        }
        const QList<int> &lista = candidatos.isEmpty() ? outros : candidatos;
        return lista.isEmpty() ? -1 : lista.at(random.bounded(int(lista.size())));
    };
    // Draws from livres with repetition, up to its size, for a patient whose readmission time has
    // passed, so an eligible patient can be missed. Otherwise it inserts a new patient aged 1 to
    // 90 years, with no city when none exists. New patients are not added to livres.
    auto paciente = [&](const QDateTime &t) {
        for (int i = 0; i < livres.size(); ++i) {
            const int p = livres.at(random.bounded(int(livres.size())));
            if (voltaAoPool.value(p, t) <= t) {
                livres.removeOne(p);
                return p;
            }
        }
        const bool mulher = random.bounded(2) == 0;
        const QDate nascimento = t.date().addDays(-random.bounded(365, 365 * 90));
        const int novo = c.scalar(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME, NASCIMENTO, SEXO, MAE, "
                                                 "CODCIDADE, FL_ATIVO) VALUES (NEXT VALUE FOR GEN_CLIENTES_ID, ?, ?, "
                                                 "?, ?, ?, 'T') RETURNING REGISTRO"),
                                  {nomeAleatorio(random, mulher), nascimento,
                                   mulher ? QStringLiteral("FEMININO") : QStringLiteral("MASCULINO"),
                                   nomeAleatorio(random, true), cidade > 0 ? QVariant(cidade) : QVariant()})
                             .toInt();
        return novo;
    };
    // Frees every bed holding the admission by a linear scan, whichever bed it has moved to.
    auto desocupar = [&](int internacao) {
        for (Leito &l : leitos)
            if (l.ocupante == internacao)
                l.ocupante = 0;
    };
    // The discharge and return requests read the moment from these date and time strings.
    auto data = [](const QDateTime &t) { return t.toString(QStringLiteral("dd/MM/yyyy")); };
    auto hora = [](const QDateTime &t) { return t.toString(QStringLiteral("hh:mm")); };

    // The event is removed before it is handled, so handlers can schedule new events at any time
    // without disturbing the iterator.
    while (!agenda.empty()) {
        const auto proximo = agenda.begin();
        const QDateTime t = proximo->first;
        const Evento evento = proximo->second;
        agenda.erase(proximo);
        try {
            switch (evento.tipo) {
            case Tipo::Chegada: {
                // The specialty comes from a random bed, so specialties are weighted by their
                // number of beds.
                const int quadro = random.bounded(int(std::size(quadros)));
                int especialidade = leitos.at(random.bounded(int(leitos.size()))).especialidade;
                if (especialidade == 0)
                    especialidade = especialidadePadrao;
                const int l = leitoLivre(especialidade, -1);
                if (l < 0)
                    break; // the hospital is full: sent elsewhere
                // When only a bed of another specialty is free, the stay takes that bed's
                // specialty, unless the bed has none.
                if (leitos.at(l).especialidade > 0)
                    especialidade = leitos.at(l).especialidade;
                const int p = paciente(t);
                // About 55% of arrivals are SUS (code 1), and all of them when there is no private
                // insurer.
                const bool sus = privados.isEmpty() || random.bounded(100) < 55;
                const int convenio = sus ? 1 : privados.at(random.bounded(int(privados.size())));
                const int medico = medicos.at(random.bounded(int(medicos.size())));
                // A medical-record number is generated before the admission that uses it.
                prontuarios.GeraProntuario(p);
                const int internacao = movimentos.NovaInternacao({.patient = p,
                                                                  .placement = {.insurer = convenio,
                                                                                .specialty = especialidade,
                                                                                .physician = medico,
                                                                                .sector = leitos.at(l).setor,
                                                                                .room = leitos.at(l).quarto,
                                                                                .bed = leitos.at(l).leito},
                                                                  .moment = t});
                ++resumo.internacoes;
                leitos[l].ocupante = internacao;
                estadias.insert(internacao, Estadia {p, l, convenio, especialidade, medico, quadro});
                // About 2% of admissions are cancelled 30 to 239 minutes later and get no
                // discharge or transfer.
                if (random.bounded(100) < 2) {
                    agenda.insert({t.addSecs(60 * random.bounded(30, 240)), Evento {Tipo::Cancelamento, internacao}});
                    break;
                }
                // The stay is at least six hours, with a five-day mean. A discharge past fim is
                // not scheduled, so that patient is still in hospital at the end.
                const double dias = qMax(0.25, exponencial(random, estadiaMedia));
                const QDateTime saida = AdmissionMovements::toMinute(t.addSecs(qint64(dias * 86400)));
                if (saida < fim)
                    agenda.insert({saida, Evento {Tipo::Alta, internacao}});
                // About 18% of stays move once, somewhere between 20% and 80% of the way through
                // the stay.
                if (random.bounded(100) < 18) {
                    const QDateTime muda = AdmissionMovements::toMinute(
                        t.addSecs(qint64(dias * 86400 * (0.2 + 0.6 * random.generateDouble()))));
                    if (muda > t && muda < fim)
                        agenda.insert({muda, Evento {Tipo::Transferencia, internacao}});
                }
                break;
            }
            case Tipo::Transferencia: {
                if (!estadias.contains(evento.internacao))
                    break;
                Estadia &e = estadias[evento.internacao];
                // A transfer event can outlive a discharge whose stay is kept for a return, so the
                // bed is checked too.
                if (leitos.at(e.leito).ocupante != evento.internacao)
                    break; // not in hospital any more
                // To another sector (intensive care and back, a surgical ward)
                // or another physician in the same bed.
                PedidoTransferencia pedido;
                pedido.internacao = evento.internacao;
                pedido.convenio = e.convenio;
                pedido.especialidade = e.especialidade;
                // One in three transfers draws a physician at random, which may be the same one.
                pedido.medico = random.bounded(3) == 0 ? medicos.at(random.bounded(int(medicos.size()))) : e.medico;
                int destino = e.leito;
                // Three in four try a free bed in another sector; when none is free, only the
                // physician changes, in the same bed.
                if (random.bounded(4) != 0) {
                    const int outro = leitoLivre(-1, leitos.at(e.leito).setor);
                    if (outro >= 0)
                        destino = outro;
                }
                pedido.setor = leitos.at(destino).setor;
                pedido.quarto = leitos.at(destino).quarto;
                pedido.leito = leitos.at(destino).leito;
                // The desk call comes first, so a refusal leaves the bed map unchanged. The old
                // bed is cleared before the new one is set, which also keeps the bed occupied when
                // destino equals e.leito.
                transferencia.confirm(pedido, t);
                ++resumo.transferencias;
                leitos[e.leito].ocupante = 0;
                leitos[destino].ocupante = evento.internacao;
                e.leito = destino;
                e.medico = pedido.medico;
                break;
            }
            case Tipo::Alta: {
                if (!estadias.contains(evento.internacao))
                    break;
                const Estadia e = estadias.value(evento.internacao);
                const Quadro &q = quadros[e.quadro];
                const int sorte = random.bounded(100);
                // From one draw of 0 to 99: 0–3 gives 41 to 43, 4–8 gives 31, 9–13 gives 14, 14–16
                // gives 18, and the remaining 83 give 11.
                const int tipo = sorte < 4 ? 41 + random.bounded(3)
                    : sorte < 9            ? 31
                    : sorte < 14           ? 14
                    : sorte < 17           ? 18
                                           : 11;
                PedidoAlta pedido;
                pedido.internacao = evento.internacao;
                pedido.medico = e.medico;
                pedido.cid1 = QString::fromLatin1(q.cid1);
                pedido.cid2 = q.cid2 ? QString::fromLatin1(q.cid2) : QString();
                pedido.tipoAlta = tipo;
                pedido.momento.readDate(data(t));
                pedido.momento.readTime(hora(t));
                pedido.procedimento = QString::fromLatin1(q.procedimento);
                // DischargePatient::isDeath decides which types need the death fields.
                if (DischargePatient::isDeath(tipo)) {
                    pedido.cidObitoAssociada = QString::fromLatin1(q.cid1);
                    pedido.cidObitoMorte = QStringLiteral("I46");
                    // The death document number is made unique per admission by adding its code.
                    pedido.docObito = QString::number(30000000 + evento.internacao);
                }
                // Type 31 carries the destination state, city and institution, and is counted as a
                // removal.
                if (tipo == 31) {
                    pedido.estado = uf;
                    pedido.cidade = cidade;
                    pedido.instituicao = QStringLiteral("Hospital de Clínicas");
                    pedido.motivo = QStringLiteral("Necessidade de leito de referência");
                }
                alta.confirm(pedido);
                ++resumo.altas;
                resumo.obitos += DischargePatient::isDeath(tipo) ? 1 : 0;
                resumo.remocoes += tipo == 31 ? 1 : 0;
                desocupar(evento.internacao);
                // After a death the stay is dropped and the patient never goes back to livres.
                if (DischargePatient::isDeath(tipo)) {
                    estadias.remove(evento.internacao);
                    break;
                }
                // Back home; some recent discharges come back within days.
                voltaAoPool.insert(e.paciente, t.addDays(15));
                livres << e.paciente;
                // Only discharges less than four days before fim, and not removals, may return,
                // half of them. The return falls 12 hours to folga after discharge. Two days
                // before fim: folga = 172800 − 3600 = 169200 s, so the return lands between 12 h
                // and 47 h later, at least an hour before fim.
                if (tipo != 31 && t.daysTo(fim) < 4 && random.bounded(100) < 50) {
                    const qint64 folga = qMin<qint64>(3 * 86400, t.secsTo(fim) - 3600);
                    if (folga > 12 * 3600) {
                        const QDateTime volta = AdmissionMovements::toMinute(
                            t.addSecs(12 * 3600 + qint64(random.bounded(int(folga - 12 * 3600)))));
                        agenda.insert({volta, Evento {Tipo::Retorno, evento.internacao}});
                        break;
                    }
                }
                estadias.remove(evento.internacao);
                break;
            }
            case Tipo::Cancelamento: {
                if (!estadias.contains(evento.internacao))
                    break;
                const Estadia e = estadias.take(evento.internacao);
                cancelamento.confirm(evento.internacao, t);
                ++resumo.cancelamentos;
                desocupar(evento.internacao);
                livres << e.paciente;
                break;
            }
            case Tipo::Retorno: {
                if (!estadias.contains(evento.internacao))
                    break;
                Estadia &e = estadias[evento.internacao];
                // The return needs a free bed and a patient still in livres; otherwise the stay is
                // dropped and no return happens.
                const int l = leitoLivre(e.especialidade, -1);
                if (l < 0 || !livres.contains(e.paciente)) {
                    estadias.remove(evento.internacao);
                    break;
                }
                PedidoRetorno pedido;
                pedido.internacao = evento.internacao;
                pedido.medico = e.medico;
                pedido.setor = leitos.at(l).setor;
                pedido.quarto = leitos.at(l).quarto;
                pedido.leito = leitos.at(l).leito;
                pedido.momento.readDate(data(t));
                pedido.momento.readTime(hora(t));
                retorno.confirm(pedido);
                ++resumo.retornos;
                livres.removeOne(e.paciente);
                leitos[l].ocupante = evento.internacao;
                e.leito = l;
                // The second stay has a two-day mean and no minimum length.
                const QDateTime saida
                    = AdmissionMovements::toMinute(t.addSecs(qint64(exponencial(random, 2.0) * 86400)));
                if (saida < fim)
                    agenda.insert({saida, Evento {Tipo::Alta, evento.internacao}});
                break;
            }
            }
        } catch (const OperacaoRecusada &) {
            ++resumo.recusas;
        } catch (const AdmissionRefused &) {
            ++resumo.recusas;
        }
    }
    // Occupied beds at the end, including stays whose discharge fell after fim.
    for (const Leito &l : leitos)
        resumo.internados += l.ocupante != 0 ? 1 : 0;
    return resumo;
}

} // namespace corvalis
