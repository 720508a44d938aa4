/*
 * Tests the three admission corrections. CorrectAdmission rewrites the insurer, specialty,
 * physician and bed of an admission. CorrectAdmissionDate moves its start. CorrectAfterDischarge
 * changes a discharged admission, its discharge moment and type, death certificate, transfer
 * destination and exported SUS account. Each test builds a Hospital on a fresh TestDatabase.
 * validate returns an optional Recusa, and confirm repeats the checks and throws OperacaoRecusada
 * without writing. The last tests add another desk's admission, or a second connection that holds
 * a row lock, between the screen's checks and confirm. afterDischargeState and
 * MovementHistoryCheck then show that nothing half-written remains.
 */
#include "MovementTestSupport.h"
#include "TestMain.h"

#include "MovementHistoryCheck.h"

#include "AdmissionMovements.h"
#include "CorrectAdmission.h"
#include "CorrectAdmissionDate.h"
#include "CorrectAfterDischarge.h"
#include "DischargePatient.h"
#include "ReturnAfterDischarge.h"
#include "StayRecord.h"
#include "SusExportOperations.h"
#include "db/DatabaseError.h"
#include "services/OperacaoRecusada.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

// Both enums are used as QTest data columns below.
Q_DECLARE_METATYPE(Recusa::Campo)
Q_DECLARE_METATYPE(Recusa::Tipo)

namespace {

// Builds a request that repeats the admission as made: insurer 1, the hospital's specialty and
// physician, and the sector found for the room. The moment is read back from the date and time
// text. Tests change only the field under check.
PedidoCorrecao correcao(Hospital &h, int internacao, int quarto, int leito, const QDateTime &inicio)
{
    PedidoCorrecao p;
    p.internacao = internacao;
    p.convenio = 1;
    p.especialidade = h.especialidade;
    p.medico = h.medico;
    p.setor = h.f.sectorOfRoom(quarto);
    p.quarto = quarto;
    p.leito = leito;
    p.momento.readDate(data(inicio));
    p.momento.readTime(hora(inicio));
    return p;
}

// A SUS stay of `paciente` in 10/1 from three days ago to two days ago, at a
// desk that allows corrections after discharge.
int dischargedTwoDaysAgo(Hospital &h, int paciente)
{
    // Without this flag the post-discharge correction refuses to open or confirm (see
    // afterDischargeNeedsTheConfiguration).
    h.config(QStringLiteral("FL_ALTERA_MEDICO_INT_APOS_ALTA"), QStringLiteral("T"));
    const int internacao = h.admit(paciente, 10, 1, diasAtras(3));
    // The discharge goes through DischargePatient on the hospital's main connection, so its rows
    // match a normal discharge.
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(2)));
    return internacao;
}

// What a post-discharge correction may change of an admission: its insurer,
// specialty and physician, its discharge (on the admission and on the event),
// its stays and its SUS export.
QList<QVariantList> afterDischargeState(Hospital &h, int internacao)
{
    // Five row lists: the admission, its movements in id order, its discharge, its stays in start
    // order and its export row. Comparing two snapshots shows whether a refused confirm changed
    // any of them.
    QList<QVariantList> state;
    state << h.c.select(QStringLiteral("SELECT DT_ALTA, CD_CONVENIO, CD_ESPECIALIDADE FROM INT_INTERNAMENTOS "
                                       "WHERE CD_INTERNAMENTO = ?"),
                        {internacao})
                 .rows();
    state << h.c.select(QStringLiteral("SELECT TIPO, VALOR1, VALOR2, DT_MOVIMENTO FROM INT_INTERNAMENTOS_MOV "
                                       "WHERE CD_INTERNAMENTO = ? ORDER BY ID"),
                        {internacao})
                 .rows();
    state << h.c.select(QStringLiteral("SELECT CD_ALTA, DT_ALTA FROM INT_ALTAS WHERE CD_INTERNAMENTO = ?"),
                        {internacao})
                 .rows();
    state << h.c.select(QStringLiteral("SELECT CD_QUARTO, CD_LEITO, DT_INICIO, DT_FIM FROM INT_INTERNAMENTOS_ESTADIA "
                                       "WHERE CD_INTERNAMENTO = ? ORDER BY DT_INICIO"),
                        {internacao})
                 .rows();
    state << h.c.select(QStringLiteral("SELECT FL_EXPORTADO, NR_VERSAO, TP_PENDENCIA FROM INT_EXPORTACAO_SUS "
                                       "WHERE CD_INTERNAMENTO = ?"),
                        {internacao})
                 .rows();
    return state;
}

} // namespace

class tst_Corrections : public QObject
{
    Q_OBJECT
private slots:
    void correctionChecksInOrder_data();
    void correctionChecksInOrder();
    void correctionOverwritesInPlace();
    void newBedCheckedWhenItWillHoldThePatient();
    void billedAdmissionIsNotCorrected();
    void dateChecks_data();
    void dateChecks();
    void dateMovesTheStartAndOpeningMovements();
    void afterDischargeNeedsTheConfiguration();
    void afterDischargeChecks_data();
    void afterDischargeChecks();
    void afterDischargeWrites();
    void transferDestinationFollowsTheType();
    void blankCertificateKeepsTheStoredOne();
    void exportedAccountIsRefreshed();
    void laterDischargeMeetsAnotherDesksAdmission_data();
    void laterDischargeMeetsAnotherDesksAdmission();
    void laterDischargeWaitsForAHeldBedOrPatient_data();
    void laterDischargeWaitsForAHeldBedOrPatient();
};

// Each row breaks one field of an otherwise valid request. The row names are only labels.
void tst_Corrections::correctionChecksInOrder_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<Recusa::Campo>("campo");
    using C = Recusa::Campo;
    QTest::newRow("1") << "internacao"
                       << "Informe o código da internação" << C::Internacao;
    QTest::newRow("2") << "alta"
                       << "Esta internação já recebeu alta, não deve ser alterada" << C::Internacao;
    QTest::newRow("3") << "convenio"
                       << "Informe o código do convênio" << C::Convenio;
    QTest::newRow("4") << "especialidade"
                       << "Informe o código do especialidade" << C::Especialidade;
    QTest::newRow("5") << "medico"
                       << "Informe o código do médico" << C::Medico;
    QTest::newRow("6") << "setor"
                       << "Informe o código do setor" << C::Setor;
    QTest::newRow("7") << "quarto"
                       << "Informe o código do quarto" << C::Quarto;
    // A missing bed is reported on the room field, not on a field of its own.
    QTest::newRow("8") << "leito"
                       << "Informe o leito" << C::Quarto;
    QTest::newRow("10") << "inexistente"
                        << "Quarto e leito não encontrados para a data informada na alteração, verifique!" << C::Quarto;
    QTest::newRow("11") << "ocupado"
                        << "Este leito encontra-se OCUPADO, escolha outro" << C::Quarto;
    // An impossible date carries no field (Nenhum), unlike the bad time, which points at Hora.
    QTest::newRow("12") << "data"
                        << "A data do internamento é invalida" << C::Nenhum;
    QTest::newRow("13") << "hora"
                        << "A hora do internamento é inválida" << C::Hora;
}

void tst_Corrections::correctionChecksInOrder()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    QFETCH(Recusa::Campo, campo);
    TestDatabase db;
    Hospital h(db);
    const QDateTime inicio = diasAtras(3);
    const int internacao = h.admit(h.patient(), 10, 1, inicio);
    PedidoCorrecao p = correcao(h, internacao, 10, 1, inicio);
    if (caso == u"internacao")
        p.internacao = 0;
    else if (caso == u"alta")
        DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, minutosAtras(2)));
    else if (caso == u"convenio")
        p.convenio = 0;
    else if (caso == u"especialidade")
        p.especialidade = 0;
    else if (caso == u"medico")
        p.medico = 0;
    else if (caso == u"setor")
        p.setor = 0;
    else if (caso == u"quarto")
        p.quarto = 0;
    else if (caso == u"leito")
        p.leito = 0;
    else if (caso == u"inexistente")
        p.quarto = 77;
    else if (caso == u"ocupado") {
        // Another patient admitted to bed 2 four days ago, before this admission's start, and
        // never discharged, so bed 2 is busy for the whole stay.
        h.admit(h.patient(), 10, 2, diasAtras(4));
        p.leito = 2;
    } else if (caso == u"data")
        p.momento.readDate(QStringLiteral("__/__/____"));
    else if (caso == u"hora")
        p.momento.readTime(QStringLiteral("9:7"));
    CorrectAdmission op(h.c, 1);
    // Checks message, type, empty title and field in one go. Every case here is an Aviso.
    QCOMPARE_RECUSA(op.validate(p), mensagem, Recusa::Tipo::Aviso, QString(), campo);
    QVERIFY_THROWS_EXCEPTION(OperacaoRecusada, op.confirm(p));
}

void tst_Corrections::correctionOverwritesInPlace()
{
    TestDatabase db;
    Hospital h(db);
    const QDateTime inicio = diasAtras(3);
    const int internacao = h.admit(h.patient(), 10, 1, inicio);
    PedidoCorrecao p = correcao(h, internacao, 11, 1, inicio);
    p.medico = h.medico2;
    p.convenio = h.unimed;
    CorrectAdmission op(h.c, 1);
    op.confirm(p);
    const RowSet movs
        = h.c.select(QStringLiteral("SELECT TIPO, VALOR1, VALOR2, DT_MOVIMENTO FROM INT_INTERNAMENTOS_MOV "
                                    "ORDER BY ID"));
    // Moving the bed and changing the physician rewrites the three opening movements in place.
    // Their count stays 3 and each keeps the start moment.
    QCOMPARE(movs.size(), 3);
    QCOMPARE(movs.rows().at(0),
             (QVariantList {QStringLiteral("M"), h.medico2, QVariant(QMetaType(QMetaType::Int)), inicio}));
    QCOMPARE(movs.rows().at(2), (QVariantList {QStringLiteral("L"), 11, 1, inicio}));
    // count() returns the first column of the single row, so it reads the insurer code here.
    QCOMPARE(h.count("SELECT CD_CONVENIO FROM INT_INTERNAMENTOS"), h.unimed);
    // With FL_ALTERA_MEDICO_INT_APOS_ALTA "T" a discharged admission may be corrected.
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, minutosAtras(2)));
    h.config(QStringLiteral("FL_ALTERA_MEDICO_INT_APOS_ALTA"), QStringLiteral("T"));
    p.medico = h.medico;
    // Once the flag is on, the ordinary correction accepts a discharged admission and rewrites the
    // physician movement again.
    QVERIFY(!op.validate(p));
    op.confirm(p);
    QCOMPARE(h.count("SELECT VALOR1 FROM INT_INTERNAMENTOS_MOV WHERE TIPO = 'M'"), h.medico);
    QCOMPARE(CorrectAdmission::MensagemSucesso, QStringLiteral("Alteração concluída!"));
}

// The corrected room-and-bed row took effect at the transfer: the new bed
// must be free from then, whatever it was at the admission's start.
void tst_Corrections::newBedCheckedWhenItWillHoldThePatient()
{
    TestDatabase db;
    Hospital h(db);
    const QDateTime inicio = diasAtras(5);
    const int internacao = h.admit(h.patient(), 10, 1, inicio);
    const QDateTime transferencia = diasAtras(2);
    // The patient moves to room 20 two days ago. That transfer creates the room-and-bed row the
    // correction will overwrite.
    AdmissionMovements(h.c, 1).TransfereInternacao(
        internacao,
        {.insurer = 1, .specialty = h.especialidade, .physician = h.medico, .sector = h.outro, .room = 20, .bed = 1},
        transferencia);
    // Room 11 was free at the start and is free now, but was occupied at the transfer.
    const int outro = h.admit(h.patient(), 11, 1, diasAtras(3));
    // The other patient occupied 11/1 from three days ago until yesterday, which covers the
    // transfer moment.
    DischargePatient(*h.conecta, 1).confirm(h.alta(outro, diasAtras(1)));
    CorrectAdmission op(h.c, 1);
    PedidoCorrecao p = correcao(h, internacao, 11, 1, inicio);
    QCOMPARE_RECUSA(op.validate(p), QStringLiteral("Este leito encontra-se OCUPADO, escolha outro"),
                    Recusa::Tipo::Aviso, QString(), Recusa::Campo::Quarto);
    QVERIFY_THROWS_EXCEPTION(OperacaoRecusada, op.confirm(p));
    // The refused confirm left the latest bed movement in room 20.
    QCOMPARE(h.count("SELECT VALOR1 FROM INT_INTERNAMENTOS_MOV WHERE ID = (SELECT MAX(ID) FROM INT_INTERNAMENTOS_MOV "
                     "WHERE TIPO = 'L' AND CD_INTERNAMENTO = ?)",
                     {internacao}),
             20);
    // A bed free since the transfer is taken.
    op.confirm(correcao(h, internacao, 10, 2, inicio));
}

void tst_Corrections::billedAdmissionIsNotCorrected()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(2));
    // Marks every admission as billed.
    h.c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET IS_FATURADO = 'G'"));
    const QString texto
        = QStringLiteral("Este atendimento encontra-se FATURADO, portanto não pode ser alterado, verifique!");
    // A billed admission is refused as early as load, as information with a title. This holds for
    // the ordinary correction and for the post-discharge one.
    QCOMPARE_RECUSA(CorrectAdmission(h.c, 1).load(internacao), texto, Recusa::Tipo::Informacao,
                    QStringLiteral("Atendimento já faturado!"), Recusa::Campo::Internacao);
    h.config(QStringLiteral("FL_ALTERA_MEDICO_INT_APOS_ALTA"), QStringLiteral("T"));
    CorrectAfterDischarge pos(*h.conecta, 1);
    QCOMPARE_RECUSA(pos.load(internacao).recusa, texto, Recusa::Tipo::Informacao,
                    QStringLiteral("Atendimento já faturado!"), Recusa::Campo::Internacao);
    // An id that matches no admission is an Aviso with no title.
    QCOMPARE_RECUSA(CorrectAdmission(h.c, 1).load(internacao + 9), QStringLiteral("Internação não encontrada !"),
                    Recusa::Tipo::Aviso, QString(), Recusa::Campo::Internacao);
}

void tst_Corrections::dateChecks_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<Recusa::Tipo>("tipo");
    using T = Recusa::Tipo;
    // The refusal quotes the moment of the first later movement, with a CRLF inside the text. That
    // moment is the transfer made two days ago in the "depois" and "igual" rows.
    const QString depois = QStringLiteral("Esta internação teve alterações na data %1.\r\nEscolha outra data para "
                                          "efetuar a alteração da data da internação!")
                               .arg(diasAtras(2).toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    QTest::newRow("impossible date") << "data"
                                     << "A data do internamento é invalida" << T::Aviso;
    QTest::newRow("impossible time") << "hora"
                                     << "A hora do internamento é inválida" << T::Aviso;
    QTest::newRow("future") << "futuro"
                            << "A data de internação deve ser menor que a data atual, verifique!" << T::Informacao;
    QTest::newRow("after the first change") << "depois" << depois << T::Informacao;
    // A start moved exactly onto the first change is accepted. Only a later one is refused.
    QTest::newRow("equal to the first change") << "igual"
                                               << "" << T::Informacao;
    QTest::newRow("after the discharge") << "alta"
                                         << "A data de internação deve ser menor que a data da alta, verifique!"
                                         << T::Informacao;
    QTest::newRow("earlier into an occupied bed")
        << "leito"
        << "O leito da internação encontra-se OCUPADO na data informada, escolha outra data!" << T::Informacao;
    QTest::newRow("earlier over another stay")
        << "paciente"
        << "Este cliente possui outra internação neste período, escolha outra data!" << T::Informacao;
    QTest::newRow("earlier, free") << "livre"
                                   << "" << T::Informacao;
}

void tst_Corrections::dateChecks()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    QFETCH(Recusa::Tipo, tipo);
    TestDatabase db;
    Hospital h(db);
    const int paciente = h.patient();
    const QDateTime inicio = diasAtras(4);
    // Earlier stays come first: a stay is only written into a bed free from then on.
    if (caso == u"leito") {
        // Another patient held 10/1 from eight to five days ago. Moving this start to six days ago
        // overlaps that stay.
        const int outro = h.admit(h.patient(), 10, 1, diasAtras(8));
        DischargePatient(*h.conecta, 1).confirm(h.alta(outro, diasAtras(5)));
    } else if (caso == u"paciente") {
        // The same patient was in 11/1 from nine to six days ago. A start seven days ago overlaps
        // that admission.
        const int anterior = h.admit(paciente, 11, 1, diasAtras(9));
        DischargePatient(*h.conecta, 1).confirm(h.alta(anterior, diasAtras(6)));
    }
    const int internacao = h.admit(paciente, 10, 1, inicio);
    // By default the start moves from four to three days ago at 10:00. That moment passes every
    // check unless a case changes it.
    QString novaData = data(diasAtras(3)), novaHora = QStringLiteral("10:00");
    if (caso == u"data")
        novaData = QStringLiteral("32/01/2026");
    else if (caso == u"hora")
        novaHora = QStringLiteral("10:61");
    else if (caso == u"futuro")
        novaData = data(QDateTime::currentDateTime().addDays(1));
    else if (caso == u"depois" || caso == u"igual") {
        AdmissionMovements(h.c, 1).TransfereInternacao(internacao,
                                                       {.insurer = 1,
                                                        .specialty = h.especialidade,
                                                        .physician = h.medico,
                                                        .sector = h.outro,
                                                        .room = 20,
                                                        .bed = 1},
                                                       diasAtras(2));
        novaData = data(caso == u"depois" ? diasAtras(1) : diasAtras(2));
    } else if (caso == u"alta") {
        // Discharged three days ago at 09:00, before the new start at 10:00 on the same day.
        DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(3, 9, 0)));
    } else if (caso == u"leito")
        novaData = data(diasAtras(6));
    else if (caso == u"paciente")
        novaData = data(diasAtras(7));
    else if (caso == u"livre")
        novaData = data(diasAtras(6));
    CorrectAdmissionDate op(h.c, 1);
    const auto recusa = op.validate(internacao, TypedMoment::read(novaData, novaHora));
    if (mensagem.isEmpty()) {
        QVERIFY2(!recusa, qPrintable(recusa ? recusa->mensagem : QString()));
        op.confirm(internacao, TypedMoment::read(novaData, novaHora));
        return;
    }
    // A bad time points at Hora. Every other refusal here points at Data.
    QCOMPARE_RECUSA(recusa, mensagem, tipo, QString(), caso == u"hora" ? Recusa::Campo::Hora : Recusa::Campo::Data);
    QVERIFY_THROWS_EXCEPTION(OperacaoRecusada, op.confirm(internacao, TypedMoment::read(novaData, novaHora)));
    // The refused confirm left the admission's start unchanged.
    QCOMPARE(h.c.scalar(QStringLiteral("SELECT DT_INTERNACAO FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?"),
                        {internacao})
                 .toDateTime(),
             inicio);
}

void tst_Corrections::dateMovesTheStartAndOpeningMovements()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(4));
    AdmissionMovements(h.c, 1).TransfereInternacao(
        internacao,
        {.insurer = 1, .specialty = h.especialidade, .physician = h.medico2, .sector = h.setor, .room = 10, .bed = 1},
        diasAtras(2));
    // The start moves from four days ago to three days ago at 07:45. That is still before the
    // transfer two days ago.
    CorrectAdmissionDate(h.c, 1).confirm(internacao, TypedMoment::read(data(diasAtras(3)), QStringLiteral("07:45")));
    const QDateTime novo = diasAtras(3, 7, 45);
    QCOMPARE(h.c.scalar(QStringLiteral("SELECT DT_INTERNACAO FROM INT_INTERNAMENTOS")).toDateTime(), novo);
    const RowSet movs = h.c.select(QStringLiteral("SELECT DT_MOVIMENTO FROM INT_INTERNAMENTOS_MOV ORDER BY ID"));
    QCOMPARE(movs.size(), 4);
    // The three movements written at admission all take the new start.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(movs.value(i, 0).toDateTime(), novo);
    QCOMPARE(movs.value(3, 0).toDateTime(), diasAtras(2)); // the later movement keeps its moment
    // The change is recorded as monitored.
    QCOMPARE(h.count("SELECT COUNT(*) FROM LOG_SISTEMA WHERE DESCRICAO STARTING WITH 'Data da internação'"), 1);
}

// open() refuses when the flag is off. Once the flag is on, posAlta builds a request with open
// succeeding.
void tst_Corrections::afterDischargeNeedsTheConfiguration()
{
    TestDatabase db;
    Hospital h(db);
    CorrectAfterDischarge op(*h.conecta, 1);
    const QString texto = QStringLiteral("As configurações do sistema não permitem efetuar este movimento.\r\n"
                                         "Contate o administrador do sistema e verifique as configurações.");
    QCOMPARE_RECUSA(op.open(), texto, Recusa::Tipo::Informacao, QString(), Recusa::Campo::Nenhum);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3));
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, minutosAtras(30)));
    h.config(QStringLiteral("FL_ALTERA_MEDICO_INT_APOS_ALTA"), QStringLiteral("T"));
    QVERIFY(!op.open());
    const PedidoPosAlta p = posAlta(op, internacao, minutosAtras(10));
    // Turning the flag off after loading must still stop confirm, so confirm re-reads the
    // configuration itself.
    h.config(QStringLiteral("FL_ALTERA_MEDICO_INT_APOS_ALTA"), QStringLiteral("F"));
    try {
        op.confirm(p);
        QFAIL("corrected without the configuration");
    } catch (const OperacaoRecusada &recusada) {
        QCOMPARE(recusada.recusa().mensagem, texto);
    }
}

// Numbered rows are a sequence of checks. Unnumbered rows test one extra condition each.
// Validation refusals are Aviso, the missing-data ones Informacao.
void tst_Corrections::afterDischargeChecks_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<Recusa::Tipo>("tipo");
    QTest::addColumn<Recusa::Campo>("campo");
    using T = Recusa::Tipo;
    using C = Recusa::Campo;
    QTest::newRow("1 nothing loaded") << "nada"
                                      << "É necessário escolher uma internação para alterar os dados, verifique!"
                                      << T::Aviso << C::Internacao;
    QTest::newRow("no discharge") << "aberta"
                                  << "Esta internação não possui alta, verifique!" << T::Aviso << C::Internacao;
    QTest::newRow("2 insurer") << "convenio"
                               << "É necessário informar um convênio válido para a alteração, verifique!"
                               << T::Informacao << C::Convenio;
    QTest::newRow("3 physician") << "medico"
                                 << "É necessário informar um médico válido para a alteração, verifique!"
                                 << T::Informacao << C::Medico;
    QTest::newRow("4 state") << "estado"
                             << "É necessário informar um estado para a remoção, verifique!" << T::Informacao
                             << C::Estado;
    QTest::newRow("5 city") << "cidade"
                            << "É necessário informar uma cidade para a remoção, verifique!" << T::Informacao
                            << C::Cidade;
    QTest::newRow("6 institution") << "instituicao"
                                   << "É necessário informar o nome da instituição para a remoção, verifique!"
                                   << T::Informacao << C::Instituicao;
    QTest::newRow("specialty") << "especialidade"
                               << "É necessário informar uma especialidade válida para a alteração, verifique!"
                               << T::Informacao << C::Especialidade;
    QTest::newRow("date") << "data"
                          << "Data da alta é inválida, verifique!" << T::Aviso << C::Data;
    QTest::newRow("before admission") << "antes"
                                      << "A data de alta deve ser maior que a data de internação, verifique!"
                                      << T::Aviso << C::Data;
    QTest::newRow("later into a taken bed")
        << "leito"
        << "O leito da internação encontra-se OCUPADO na data informada, escolha outra data!" << T::Informacao
        << C::Data;
}

void tst_Corrections::afterDischargeChecks()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    QFETCH(Recusa::Tipo, tipo);
    QFETCH(Recusa::Campo, campo);
    TestDatabase db;
    Hospital h(db);
    h.config(QStringLiteral("FL_ALTERA_MEDICO_INT_APOS_ALTA"), QStringLiteral("T"));
    const QDateTime inicio = diasAtras(3);
    const int internacao = h.admit(h.patient(), 10, 1, inicio);
    // The destination cases use discharge type 31, which carries a transfer destination (see
    // transferDestinationFollowsTheType). The other cases use 11. "aberta" is never discharged.
    if (caso != u"aberta")
        DischargePatient(*h.conecta, 1)
            .confirm(h.alta(internacao, diasAtras(2),
                            caso == u"estado" || caso == u"cidade" || caso == u"instituicao" ? 31 : 11));
    CorrectAfterDischarge op(*h.conecta, 1);
    // The request keeps the discharge moment, two days ago, unless a case changes it.
    PedidoPosAlta p = posAlta(op, internacao, diasAtras(2));
    if (caso == u"nada")
        p.carregada = false;
    else if (caso == u"convenio")
        p.convenio = 0;
    else if (caso == u"medico")
        p.medico = 0;
    else if (caso == u"estado")
        p.estado.clear();
    else if (caso == u"cidade")
        p.cidade = 0;
    else if (caso == u"instituicao")
        p.instituicao.clear();
    else if (caso == u"especialidade")
        p.especialidade = 0;
    else if (caso == u"data")
        p.momento.readDate(QStringLiteral("00/00/0000"));
    else if (caso == u"antes")
        p.momento.readDate(data(inicio)), p.momento.readTime(hora(inicio));
    else if (caso == u"leito") {
        // Another patient takes 10/1 a day ago. A discharge moved to five minutes ago would
        // overlap that stay.
        h.admit(h.patient(), 10, 1, diasAtras(1));
        p.momento.readDate(data(minutosAtras(5)));
        p.momento.readTime(hora(minutosAtras(5)));
    }
    QCOMPARE_RECUSA(op.validate(p), mensagem, tipo, QString(), campo);
    QVERIFY_THROWS_EXCEPTION(OperacaoRecusada, op.confirm(p));
}

void tst_Corrections::afterDischargeWrites()
{
    TestDatabase db;
    Hospital h(db);
    h.config(QStringLiteral("FL_ALTERA_MEDICO_INT_APOS_ALTA"), QStringLiteral("T"));
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3));
    const ResultadoAlta alta = DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(1)));
    CorrectAfterDischarge op(*h.conecta, 1);
    // The request loads the existing discharge's id and type, 11, and asks for yesterday at 16:20.
    PedidoPosAlta p = posAlta(op, internacao, diasAtras(1, 16, 20));
    QCOMPARE(p.cdAlta, alta.cdAlta);
    QCOMPARE(p.tipoAlta, 11);
    p.convenio = h.unimed;
    p.medico = h.medico2;
    p.especialidade = h.especialidade2;
    p.tipoAlta = 41;
    p.docObito = QStringLiteral("DO-1");
    const int movimentos = h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV");
    // Corrections after discharge add no movements. The physician change rewrites the existing 'M'
    // row.
    QVERIFY(op.confirm(p).isEmpty());
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV"), movimentos);
    QCOMPARE(h.c.select(QStringLiteral("SELECT CD_CONVENIO, CD_ESPECIALIDADE, DT_ALTA FROM INT_INTERNAMENTOS"))
                 .rows()
                 .value(0),
             (QVariantList {h.unimed, h.especialidade2, diasAtras(1, 16, 20)}));
    QCOMPARE(h.c.select(QStringLiteral("SELECT CD_TIPO_ALTA, NR_DOC_OBITO, DT_ALTA FROM INT_ALTAS")).rows().value(0),
             (QVariantList {41, QStringLiteral("DO-1"), diasAtras(1, 16, 20)}));
    QCOMPARE(h.count("SELECT VALOR1 FROM INT_INTERNAMENTOS_MOV WHERE TIPO = 'M'"), h.medico2);
    // Back to an ordinary discharge: no certificate stays behind.
    p = posAlta(op, internacao, diasAtras(1, 16, 20));
    // The reload shows the certificate just stored. Changing the type back to 11 below clears it
    // to null.
    QCOMPARE(p.docObito, QStringLiteral("DO-1"));
    p.tipoAlta = 11;
    op.confirm(p);
    QVERIFY(h.c.scalar(QStringLiteral("SELECT NR_DOC_OBITO FROM INT_ALTAS")).isNull());
}

void tst_Corrections::transferDestinationFollowsTheType()
{
    TestDatabase db;
    Hospital h(db);
    h.config(QStringLiteral("FL_ALTERA_MEDICO_INT_APOS_ALTA"), QStringLiteral("T"));
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3));
    // Discharge type 31 creates a destination row, which the loaded request shows with its state
    // and institution.
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(1), 31));
    CorrectAfterDischarge op(*h.conecta, 1);
    PedidoPosAlta p = posAlta(op, internacao, diasAtras(1));
    QVERIFY(p.idTransferencia > 0);
    QCOMPARE(p.estado, QStringLiteral("PR"));
    QCOMPARE(p.instituicao, QStringLiteral("Hospital de Clínicas"));
    // 31 to another type removes the destination...
    p.tipoAlta = 11;
    op.confirm(p);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ALTA_TRANSFERENCIA"), 0);
    // ... and back to 31 writes one; the reason is optional.
    p = posAlta(op, internacao, diasAtras(1));
    QCOMPARE(p.idTransferencia, 0);
    p.tipoAlta = 31;
    p.estado = QStringLiteral("PR");
    p.cidade = 7;
    // The institution name is stored trimmed, and the reason left blank is stored empty.
    p.instituicao = QStringLiteral("  Santa Casa  ");
    op.confirm(p);
    QCOMPARE(
        h.c.select(QStringLiteral("SELECT NM_ENTIDADE_REMOCAO, CD_CIDADE, MOTIVO FROM INT_ALTA_TRANSFERENCIA")).rows(),
        (QList<QVariantList> {{QStringLiteral("Santa Casa"), 7, QString()}}));
    // Corrected again: the same row is updated.
    p = posAlta(op, internacao, diasAtras(1));
    // The request loaded again carries the row's id, so confirm updates that row and the count
    // stays 1.
    p.motivo = QStringLiteral("UTI neonatal");
    op.confirm(p);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ALTA_TRANSFERENCIA"), 1);
    QCOMPARE(h.c.scalar(QStringLiteral("SELECT MOTIVO FROM INT_ALTA_TRANSFERENCIA")).toString(),
             QStringLiteral("UTI neonatal"));
}

void tst_Corrections::blankCertificateKeepsTheStoredOne()
{
    TestDatabase db;
    Hospital h(db);
    h.config(QStringLiteral("FL_ALTERA_MEDICO_INT_APOS_ALTA"), QStringLiteral("T"));
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3));
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(1), 41));
    CorrectAfterDischarge op(*h.conecta, 1);
    PedidoPosAlta p = posAlta(op, internacao, diasAtras(1));
    p.tipoAlta = 42;
    // A certificate number of only spaces counts as blank. The number stored at discharge is kept
    // while the type changes from 41 to 42.
    p.docObito = QStringLiteral("   ");
    op.confirm(p);
    QCOMPARE(h.c.select(QStringLiteral("SELECT CD_TIPO_ALTA, NR_DOC_OBITO FROM INT_ALTAS")).rows().value(0),
             (QVariantList {42, QStringLiteral("12345678")}));
}

void tst_Corrections::exportedAccountIsRefreshed()
{
    TestDatabase db;
    Hospital h(db);
    h.config(QStringLiteral("FL_ALTERA_MEDICO_INT_APOS_ALTA"), QStringLiteral("T"));
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3));
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(1)));
    // A second connection to the SUS export database. The discharge has already exported one
    // account with the original physician.
    Connection &sus = db.sus();
    QCOMPARE(sus.scalar(QStringLiteral("SELECT CD_MEDICO FROM CONTAS_INTERNACAO")).toInt(), h.medico);
    CorrectAfterDischarge op(*h.conecta, 1);
    PedidoPosAlta p = posAlta(op, internacao, diasAtras(1));
    p.medico = h.medico2;
    // The correction rewrites the exported account in place. There is still one row, now with the
    // new physician.
    QVERIFY(op.confirm(p).isEmpty());
    QCOMPARE(sus.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO")).toInt(), 1);
    QCOMPARE(sus.scalar(QStringLiteral("SELECT CD_MEDICO FROM CONTAS_INTERNACAO")).toInt(), h.medico2);
}

void tst_Corrections::laterDischargeMeetsAnotherDesksAdmission_data()
{
    // Who another desk admits, after the discharge and before the corrected
    // moment, while the correction screen stays open.
    QTest::addColumn<bool>("samePatient");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("another patient into the bed")
        << false << "O leito da internação encontra-se OCUPADO na data informada, escolha outra data!";
    QTest::newRow("the same patient into another bed")
        << true << "Este cliente possui outra internação neste período, escolha outra data!";
}

void tst_Corrections::laterDischargeMeetsAnotherDesksAdmission()
{
    QFETCH(bool, samePatient);
    QFETCH(QString, mensagem);
    TestDatabase db;
    Hospital h(db);
    const int paciente = h.patient();
    const int internacao = dischargedTwoDaysAgo(h, paciente);

    // The clerk loads the discharge, moves it a day later and changes the
    // physician; the screen's checks pass.
    CorrectAfterDischarge op(*h.conecta, 1);
    // Moving the discharge from two days ago to yesterday leaves a gap for another admission to
    // fall into.
    PedidoPosAlta p = posAlta(op, internacao, diasAtras(1));
    p.medico = h.medico2;
    QVERIFY(!op.validate(p));
    const QList<QVariantList> antes = afterDischargeState(h, internacao);

    // Meanwhile another desk admits, in the afternoon after the discharge.
    const QDateTime tarde = diasAtras(2, 15, 0);
    // The other desk writes through AdmissionMovements on db.connection(), not through the open
    // correction. The same patient goes to 11/1, another patient to 10/1.
    if (samePatient)
        AdmissionMovements(db.connection(), 1)
            .NovaInternacao({.patient = paciente,
                             .placement = {.insurer = 1,
                                           .specialty = h.especialidade,
                                           .physician = h.medico,
                                           .sector = h.setor,
                                           .room = 11,
                                           .bed = 1},
                             .moment = tarde});
    else
        AdmissionMovements(db.connection(), 1)
            .NovaInternacao({.patient = h.patient(),
                             .placement = {.insurer = 1,
                                           .specialty = h.especialidade,
                                           .physician = h.medico,
                                           .sector = h.setor,
                                           .room = 10,
                                           .bed = 1},
                             .moment = tarde});

    try {
        // confirm checks bed and patient again at write time and refuses with the same message
        // validate would give.
        op.confirm(p);
        QFAIL("the discharge was moved over another desk's admission");
    } catch (const OperacaoRecusada &recusada) {
        QCOMPARE_RECUSA(std::optional<Recusa>(recusada.recusa()), mensagem, Recusa::Tipo::Informacao, QString(),
                        Recusa::Campo::Data);
    }
    // Nothing of the corrected admission changed, and both admissions remain.
    QCOMPARE(afterDischargeState(h, internacao), antes);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS"), 2);
    // An empty string means the movement history is consistent.
    const QString broken = MovementHistoryCheck(h.c).historyHolds();
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

void tst_Corrections::laterDischargeWaitsForAHeldBedOrPatient_data()
{
    // The row a hung workstation holds in a transaction it does not end:
    // the bed the admission held at its discharge, or its patient.
    QTest::addColumn<bool>("bed");
    QTest::newRow("the bed held at the discharge") << true;
    QTest::newRow("the patient") << false;
}

void tst_Corrections::laterDischargeWaitsForAHeldBedOrPatient()
{
    QFETCH(bool, bed);
    TestDatabase db;
    Hospital h(db);
    const int paciente = h.patient();
    const int internacao = dischargedTwoDaysAgo(h, paciente);
    CorrectAfterDischarge op(*h.conecta, 1);
    const PedidoPosAlta p = posAlta(op, internacao, diasAtras(1));
    const QList<QVariantList> antes = afterDischargeState(h, internacao);

    // A second, named connection to the same database plays the stalled workstation.
    Connection hung(QStringLiteral("estacao-parada"), db.mainTarget());
    hung.open();
    {
        // The lock lives as long as this transaction. It ends at the closing brace without
        // changes.
        Transaction held(hung);
        if (bed)
            StayRecord::lockBed(hung, 10, 1);
        else
            StayRecord::lockPatient(hung, paciente);
        // A one-unit lock timeout makes confirm fail quickly on the held row instead of blocking
        // the test.
        h.c.setLockTimeout(1);
        try {
            op.confirm(p);
            QFAIL("the discharge was moved while another workstation held the row");
        } catch (const DatabaseError &error) {
            // The failure must be a lock timeout whose message says the bed or admission is in use
            // elsewhere, not an OperacaoRecusada.
            QVERIFY2(error.isLockTimeout(), qPrintable(error.message() + u' ' + error.detail()));
            QVERIFY(error.message().startsWith(u"O leito ou a internação está em uso em outra estação de trabalho."));
        }
        QCOMPARE(afterDischargeState(h, internacao), antes);
    } // the hung workstation ends, having changed nothing

    // Once the lock is released, the same request succeeds and the discharge is moved to
    // yesterday.
    QVERIFY(op.confirm(p).isEmpty());
    QCOMPARE(h.c.scalar(QStringLiteral("SELECT DT_ALTA FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?"), {internacao})
                 .toDateTime(),
             diasAtras(1));
    const QString broken = MovementHistoryCheck(h.c).historyHolds();
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

CORVALIS_TEST_GUILESS_MAIN(tst_Corrections)
#include "tst_Corrections.moc"
