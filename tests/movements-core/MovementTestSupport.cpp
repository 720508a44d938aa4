/*
 * Builds a small hospital on a test database, reached through a workstation connection like the
 * one the screens use, and supplies helpers that turn moments relative to now into the date and
 * time texts the operation requests read. Hospital creates that connection first, opens its main
 * connection, then builds the sectors, rooms, physicians, specialties, insurer and lookup rows its
 * request builders rely on. conectaSemSus builds a second workstation whose SUS database path
 * names no file. mesmaRecusa compares a refusal field by field and names the first difference for
 * the QCOMPARE_RECUSA macro.
 */
#include "MovementTestSupport.h"

#include "AdmissionMovements.h"
#include "services/ConfigStore.h"
#include "services/DateTimeText.h"

namespace corvalis::test {

QDateTime minutosAtras(int minutos)
{
    // A negative count gives a moment in the future.
    return AdmissionMovements::toMinute(QDateTime::currentDateTime().addSecs(-60 * qint64(minutos)));
}

QDateTime diasAtras(int dias, int hora, int minuto)
{
    // Whole local date `dias` days back, at the given hour and minute; unlike minutosAtras it does
    // not follow the current time of day.
    return QDateTime(QDate::currentDate().addDays(-dias), QTime(hora, minuto));
}

QString data(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("dd/MM/yyyy"));
}

QString hora(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("hh:mm"));
}

// Every field is copied from the loaded discharge except the moment, which is replaced.
PedidoPosAlta posAlta(CorrectAfterDischarge &op, int internacao, const QDateTime &momento)
{
    const DadosPosAlta d = op.load(internacao);
    PedidoPosAlta p;
    p.carregada = true;
    p.internacao = internacao;
    p.convenio = d.convenio;
    p.especialidade = d.especialidade;
    p.medico = d.medico;
    p.cdAlta = d.cdAlta;
    p.tipoAlta = d.tipoAlta;
    p.docObito = d.docObito;
    p.momento.readDate(data(momento));
    p.momento.readTime(hora(momento));
    p.idTransferencia = d.idTransferencia;
    p.estado = d.estado;
    p.cidade = d.cidade;
    p.instituicao = d.instituicao;
    p.motivo = d.motivo;
    return p;
}

namespace {

std::unique_ptr<TFrmConecta> conectar(TestDatabase &db)
{
    ConnectionSettings settings;
    settings.main = db.mainTarget();
    settings.sus = db.susTarget();
    // Each call numbers its workstation, giving "movimentos-1", "movimentos-2" and so on, so two
    // hospitals in one process do not share a connection name.
    static int counter = 0;
    auto conecta = std::make_unique<TFrmConecta>(settings, QStringLiteral("movimentos-%1").arg(++counter));
    conecta->conectar();
    return conecta;
}

} // namespace

std::unique_ptr<TFrmConecta> conectaSemSus(TestDatabase &db, const QString &connectionPrefix)
{
    ConnectionSettings settings;
    settings.main = db.mainTarget();
    settings.sus = db.susTarget();
    // Main and SUS targets as usual, but the SUS path points to a file in the database directory
    // that is not created.
    settings.sus.path = db.dir() + QStringLiteral("/nao-existe.fdb");
    auto conecta = std::make_unique<TFrmConecta>(settings, connectionPrefix);
    conecta->conectar();
    return conecta;
}

// c is taken from conecta and f from c, so this order only holds while the struct declares
// conecta, c and f in that order.
Hospital::Hospital(TestDatabase &db)
    : conecta(conectar(db))
    , c(conecta->SQLCnPrincipal())
    , f(c)
{
    setor = f.sector(QStringLiteral("Ala S"));
    outro = f.sector(QStringLiteral("Ala T"));
    f.room(10, setor, 2);
    f.room(11, setor, 1);
    f.room(20, outro, 1);
    medico = f.physician(QStringLiteral("Dr. Álvaro D'Ávila"));
    medico2 = f.physician(QStringLiteral("Dra. Segunda"));
    especialidade = f.specialty();
    especialidade2 = f.specialty(QStringLiteral("Pediatria"));
    unimed = f.insurer(QStringLiteral("UNIMED"), false);
    // Discharge type 11, which alta uses by default.
    c.execute(QStringLiteral("INSERT INTO INT_TIPO_ALTA (CD_TIPO_ALTA, NM_TIPO_ALTA) VALUES (11, 'ALTA CURADO')"));
    // UPDATE OR INSERT keeps a single PR row if one exists already; CEP code 7 is the city that
    // alta sets for type 31.
    c.execute(QStringLiteral("UPDATE OR INSERT INTO CEP_UF (UF, DESCRICAO) VALUES ('PR', 'Paraná') MATCHING (UF)"));
    c.execute(
        QStringLiteral("INSERT INTO CEP (COD, CIDADE, UF, CODMUNICIPIO) VALUES (7, 'Curitiba', 'PR', '4106902')"));
}

int Hospital::patient(const QString &nome)
{
    // An empty name gives "PACIENTE 1", "PACIENTE 2" and so on from the counter.
    return f.patient(nome.isEmpty() ? QStringLiteral("PACIENTE %1").arg(++pacientes) : nome);
}

int Hospital::admit(int pacienteCode, int quarto, int leito, const QDateTime &at, int convenio)
{
    // Always under the first specialty and first physician, in the sector of the room given.
    return AdmissionMovements(c, 1).NovaInternacao({.patient = pacienteCode,
                                                    .placement = {.insurer = convenio,
                                                                  .specialty = especialidade,
                                                                  .physician = medico,
                                                                  .sector = f.sectorOfRoom(quarto),
                                                                  .room = quarto,
                                                                  .bed = leito},
                                                    .moment = at});
}

PedidoAlta Hospital::alta(int internacao, const QDateTime &momento, int tipo)
{
    PedidoAlta p;
    p.internacao = internacao;
    p.medico = medico;
    p.cid1 = QStringLiteral("A09");
    p.tipoAlta = tipo;
    p.momento.readDate(data(momento));
    p.momento.readTime(hora(momento));
    p.procedimento = QStringLiteral("0303010037");
    // Types 41 to 43 also carry the two death codes and the death document.
    if (tipo >= 41 && tipo <= 43) {
        p.cidObitoAssociada = QStringLiteral("I10");
        p.cidObitoMorte = QStringLiteral("I21");
        p.docObito = QStringLiteral("12345678");
    }
    // The codes exist in the table the discharge looks them up in again.
    f.susCode(p.cid1, p.procedimento);
    // Where no death code was set, cid1 is registered again, so each call has a code to register.
    f.susCode(p.cidObitoAssociada.isEmpty() ? p.cid1 : p.cidObitoAssociada);
    f.susCode(p.cidObitoMorte.isEmpty() ? p.cid1 : p.cidObitoMorte);
    // Type 31 also carries state PR, city 7, an institution and a reason.
    if (tipo == 31) {
        p.estado = QStringLiteral("PR");
        p.cidade = 7;
        p.instituicao = QStringLiteral("Hospital de Clínicas");
        p.motivo = QStringLiteral("Falta de leito de UTI");
    }
    return p;
}

void Hospital::config(const QString &campo, const QString &valor)
{
    // Written for company 1 under the EMPRESA scope.
    ConfigStore(c).GloSetConfigSystemValue(QStringLiteral("EMPRESA"), campo, QStringLiteral("1"), valor);
}

int Hospital::count(const char *sql, const QVariantList &values)
{
    return c.scalar(QString::fromUtf8(sql), values).toInt();
}

bool mesmaRecusa(const std::optional<Recusa> &recusa, const QString &mensagem, Recusa::Tipo tipo, const QString &titulo,
                 Recusa::Campo campo, QString *diferenca)
{
    // Checks in order: a refusal is present, then the message, then kind, title and field
    // together. Only a mismatch writes *diferenca, so it must then point to a string; on a match
    // it is left untouched.
    if (!recusa) {
        *diferenca = QStringLiteral("no refusal; expected \"%1\"").arg(mensagem);
        return false;
    }
    if (recusa->mensagem != mensagem) {
        *diferenca = QStringLiteral("message \"%1\", expected \"%2\"").arg(recusa->mensagem, mensagem);
        return false;
    }
    if (recusa->tipo != tipo || recusa->titulo != titulo || recusa->campo != campo) {
        *diferenca = QStringLiteral("\"%1\": kind %2 title \"%3\" field %4, expected kind %5 title \"%6\" field %7")
                         .arg(mensagem)
                         .arg(int(recusa->tipo))
                         .arg(recusa->titulo)
                         .arg(int(recusa->campo))
                         .arg(int(tipo))
                         .arg(titulo)
                         .arg(int(campo));
        return false;
    }
    return true;
}

} // namespace corvalis::test
