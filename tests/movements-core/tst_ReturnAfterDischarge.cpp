/*
 * Tests for ReturnAfterDischarge, which reopens an admission after its discharge. Every test
 * builds its own TestDatabase and Hospital fixture, admits a patient and discharges them through
 * DischargePatient before any return is tried. The return is then driven through load (prefill or
 * refusal), validate (first failing check), confirm (writes, or throws OperacaoRecusada or
 * DatabaseError), reserveLog/discardLog, returnDays and searchMessage. Results are read back from
 * INT_ALTAS, INT_INTERNAMENTOS, INT_INTERNAMENTOS_MOV, the INT_EXPORTACAO_SUS ledger and the
 * CONTAS_INTERNACAO table of the separate SUS database.
 */
#include "MovementTestSupport.h"
#include "TestMain.h"

#include "AdmissionMovements.h"
#include "AdmissionStatus.h"
#include "DischargePatient.h"
#include "ReturnAfterDischarge.h"
#include "SusExportOperations.h"
#include "db/DatabaseError.h"
#include "services/BedStatus.h"
#include "services/OperacaoRecusada.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

// Registers the enum with Qt's metatype system so that QTest::addColumn<Recusa::Campo> and QFETCH
// can carry it in the data-driven tables below.
Q_DECLARE_METATYPE(Recusa::Campo)

namespace {

// Builds a return request for a room, bed and moment. The physician is always h.medico2, so it
// differs from the admission's own h.medico. The sector is taken from the room, which keeps
// sector, room and bed consistent. The moment goes in as separate date and time text through
// data() and hora().
PedidoRetorno retorno(Hospital &h, int internacao, int quarto, int leito, const QDateTime &momento)
{
    PedidoRetorno r;
    r.internacao = internacao;
    r.medico = h.medico2;
    r.setor = h.f.sectorOfRoom(quarto);
    r.quarto = quarto;
    r.leito = leito;
    r.momento.readDate(data(momento));
    r.momento.readTime(hora(momento));
    return r;
}

} // namespace

class tst_ReturnAfterDischarge : public QObject
{
    Q_OBJECT
private slots:
    void returnReopensTheAdmission();
    void loadingPrefillsTheFormerBedWhenFree();
    void checksInOrder_data();
    void checksInOrder();
    void susAccountRemovedWhateverTheSetting_data();
    void susAccountRemovedWhateverTheSetting();
    void searchMessage_data();
    void searchMessage();
    void bedMapShowsTheDaysAtHome();
    void failedWriteLeavesTheDischarge();
    void billedAdmissionCannotReturn();
    void unreachableBillingDatabase_data();
    void unreachableBillingDatabase();
    void reservedLogIsUsedOrDiscarded();
};

// Admitted to 10/1 four days ago, discharged two days ago at 09:00, returned yesterday at 14:30
// into 20/1.
void tst_ReturnAfterDischarge::returnReopensTheAdmission()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(4));
    const ResultadoAlta alta = DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(2, 9, 0)));
    ReturnAfterDischarge ret(*h.conecta, 1);
    const QDateTime momento = diasAtras(1, 14, 30);
    const ResultadoRetorno r = ret.confirm(retorno(h, internacao, 20, 1, momento));

    // The return's discharge code is higher than the first discharge's, so ORDER BY CD_ALTA puts
    // the return row at index 1.
    QVERIFY(r.cdAlta > alta.cdAlta);
    // Only one admission exists, so this single DT_ALTA is the reopened admission's, and it must
    // now be null.
    QVERIFY(h.c.scalar(QStringLiteral("SELECT DT_ALTA FROM INT_INTERNAMENTOS")).isNull());
    const RowSet altas = h.c.select(QStringLiteral("SELECT TIPO_ALTA, CD_TIPO_ALTA, DT_ALTA, TP_INTERNAMENTO, CD_LOG "
                                                   "FROM INT_ALTAS ORDER BY CD_ALTA"));
    QCOMPARE(altas.size(), 2);
    QCOMPARE(altas.value(1, 0).toString(), QStringLiteral("R"));
    // A return row carries type 'R' and no discharge type code, and it is dated at the return
    // moment.
    QVERIFY(altas.value(1, 1).isNull());
    QCOMPARE(altas.value(1, 2).toDateTime(), momento);
    QCOMPARE(altas.value(1, 3).toString(), QStringLiteral("I"));
    const QVariant log = altas.value(1, 4);
    // Takes the three highest IDs, assuming they are contiguous: with MAX(ID) = 7, the rows are 5,
    // 6 and 7.
    const RowSet movs = h.c.select(QStringLiteral("SELECT TIPO, VALOR1, VALOR2, DT_MOVIMENTO, CD_LOG, IS_FATURADO "
                                                  "FROM INT_INTERNAMENTOS_MOV WHERE ID > (SELECT MAX(ID) - 3 FROM "
                                                  "INT_INTERNAMENTOS_MOV) ORDER BY ID"));
    QCOMPARE(movs.size(), 3);
    // The return writes physician, sector and bed movements in that order.
    QCOMPARE(movs.rows().at(0).mid(0, 2), (QVariantList {QStringLiteral("M"), h.medico2}));
    // Room 20 lies in the fixture's other sector, h.outro, which retorno() picked up from the
    // room.
    QCOMPARE(movs.rows().at(1).mid(0, 2), (QVariantList {QStringLiteral("S"), h.outro}));
    QCOMPARE(movs.rows().at(2).mid(0, 3), (QVariantList {QStringLiteral("L"), 20, 1}));
    // All three movements share the return moment, the log code stored on the return's INT_ALTAS
    // row, and the not-billed flag 'F'.
    for (const QVariantList &m : movs.rows()) {
        QCOMPARE(m.at(3).toDateTime(), momento);
        QCOMPARE(m.at(4), log);
        QCOMPARE(m.at(5).toString(), QStringLiteral("F"));
    }
    // The latest event is the return; the admission runs again in its new bed.
    AdmissionStatus status(h.c);
    QVERIFY(status.isInternacaoComRetorno(internacao));
    QCOMPARE(status.GetDataRetornoInternacao(internacao), momento);
    QCOMPARE(status.GetStatusInternacao(internacao), TStatusInternacao::Ativa);
    // The new bed reads occupied and the former one free, so the return moved the patient instead
    // of copying the old bed.
    QCOMPARE(BedStatus(h.c).GetStatusLeito(20, 1, QDateTime::currentDateTime()), TStatusLeito::Ocupado);
    QCOMPARE(BedStatus(h.c).GetStatusLeito(10, 1, QDateTime::currentDateTime()), TStatusLeito::Livre);
}

// load prefills the return from the admission's last state. It fills the bed only while that bed
// is still free.
void tst_ReturnAfterDischarge::loadingPrefillsTheFormerBedWhenFree()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(4));
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(2, 9, 0)));
    ReturnAfterDischarge ret(*h.conecta, 1);
    const QDateTime momento = minutosAtras(1);
    DadosRetorno d = ret.load(internacao, momento);
    QVERIFY(!d.recusa);
    // The prefill carries the admission's physician, h.medico, not the h.medico2 that retorno()
    // sends.
    QCOMPARE(d.medico, h.medico);
    QCOMPARE(d.setor, h.setor);
    QCOMPARE(d.quarto, 10);
    QCOMPARE(d.leito, 1);
    QCOMPARE(d.dtAlta, diasAtras(2, 9, 0));

    // Someone else is in the former bed now: room and bed are left empty,
    // and choosing it is refused.
    h.admit(h.patient(), 10, 1, diasAtras(1));
    // A new patient has held 10/1 since yesterday, so load now leaves room and bed at 0.
    d = ret.load(internacao, momento);
    QCOMPARE(d.quarto, 0);
    QCOMPARE(d.leito, 0);
    QCOMPARE_RECUSA(ret.validate(retorno(h, internacao, 10, 1, momento)),
                    QStringLiteral("Este leito não esta disponível"), Recusa::Tipo::Aviso, QString(),
                    Recusa::Campo::Quarto);
    // A zero admission code gives no refusal from load, unlike the unknown code in
    // billedAdmissionCannotReturn.
    QCOMPARE(ret.load(0, momento).recusa.has_value(), false);
}

// The number in each row name is the check's place in validate's order. Rows that share a number
// are different causes that produce the same refusal. Each case breaks only its own check, so a
// refusal from an earlier check would fail the row.
void tst_ReturnAfterDischarge::checksInOrder_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<Recusa::Campo>("campo");
    using C = Recusa::Campo;
    QTest::newRow("1 no admission") << "internacao"
                                    << "Informe o código da internação" << C::Internacao;
    // Still open, outside the return window, a death, and a later readmission all give the same
    // "internação ativa" message.
    QTest::newRow("2 still open") << "aberta"
                                  << "Não pode ser feito um retorno de alta em uma internação ativa, verifique!"
                                  << C::Internacao;
    QTest::newRow("2 older than the window")
        << "antiga"
        << "Não pode ser feito um retorno de alta em uma internação ativa, verifique!" << C::Internacao;
    QTest::newRow("2 a death") << "obito"
                               << "Não pode ser feito um retorno de alta em uma internação ativa, verifique!"
                               << C::Internacao;
    QTest::newRow("2 admitted again") << "readmitido"
                                      << "Não pode ser feito um retorno de alta em uma internação ativa, verifique!"
                                      << C::Internacao;
    // This refusal is reported on the physician field, not on the admission field.
    QTest::newRow("3 in hospital") << "internado"
                                   << "Este cliente encontra-se internado, verifique!" << C::Medico;
    QTest::newRow("4 physician") << "medico"
                                 << "Informe o código do médico" << C::Medico;
    QTest::newRow("5 sector") << "setor"
                              << "Informe o código do setor" << C::Setor;
    QTest::newRow("6 room") << "quarto"
                            << "Informe o número do quarto" << C::Quarto;
    // A missing bed is reported on the room field; there is no separate bed field in use here.
    QTest::newRow("7 bed") << "leito"
                           << "Informe o número do leito" << C::Quarto;
    QTest::newRow("8 no such bed") << "inexistente"
                                   << "Quarto e leito não encontrados para a data informada no internamento, verifique!"
                                   << C::Quarto;
    QTest::newRow("9 occupied") << "ocupado"
                                << "Este leito não esta disponível" << C::Quarto;
    QTest::newRow("9 interdicted") << "interditado"
                                   << "Este leito não esta disponível" << C::Quarto;
    QTest::newRow("10 date") << "data"
                             << "A data do retorno não é válida" << C::Data;
    QTest::newRow("11 time") << "hora"
                             << "A hora do retorno não é válida" << C::Hora;
    QTest::newRow("12 at the discharge") << "alta"
                                         << "A data do retorno, é menor ou igual a data de alta" << C::Data;
    QTest::newRow("13 future") << "futuro"
                               << "A data do retorno, é maior que a data de hoje" << C::Data;
}

// Common setup: admitted to 10/1 four days ago, discharged two days ago at 09:00. The default
// request asks for 20/1 a minute ago and passes validate unless a case changes it.
void tst_ReturnAfterDischarge::checksInOrder()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    QFETCH(Recusa::Campo, campo);
    TestDatabase db;
    Hospital h(db);
    const int paciente = h.patient();
    const int internacao = h.admit(paciente, 10, 1, diasAtras(4));
    const QDateTime saida = diasAtras(2, 9, 0);
    // The "aberta" case skips the discharge. "antiga" discharges three days ago. "obito" uses
    // discharge type 41 instead of 11.
    if (caso != u"aberta")
        DischargePatient(*h.conecta, 1)
            .confirm(h.alta(internacao, caso == u"antiga" ? diasAtras(3, 9, 0) : saida, caso == u"obito" ? 41 : 11));
    // With the window set to 2 days, a discharge three days old falls outside it.
    if (caso == u"antiga")
        h.config(QStringLiteral("FL_QT_DIAS_RETORNO_ALTA"), QStringLiteral("2"));
    // Cases below either alter this request or add conflicting database state before validate
    // runs.
    PedidoRetorno p = retorno(h, internacao, 20, 1, minutosAtras(1));
    if (caso == u"internacao")
        p.internacao = 0;
    else if (caso == u"readmitido")
        h.admit(paciente, 11, 1, diasAtras(1));
    else if (caso == u"internado") {
        // An open admission of the patient that began before this one: the
        // procedure still lists this one, the patient is in hospital.
        h.f.admit(11, 1, diasAtras(5), paciente);
    } else if (caso == u"medico")
        p.medico = 0;
    else if (caso == u"setor")
        p.setor = 0;
    else if (caso == u"quarto")
        p.quarto = 0;
    else if (caso == u"leito")
        p.leito = 0;
    else if (caso == u"inexistente")
        p.quarto = 99;
    else if (caso == u"ocupado")
        h.admit(h.patient(), 20, 1, diasAtras(1));
    else if (caso == u"interditado")
        h.f.interdict('Q', 20, 0, diasAtras(1));
    else if (caso == u"data")
        p.momento.readDate(QStringLiteral("30/02/2026"));
    else if (caso == u"hora")
        p.momento.readTime(QStringLiteral("24:00"));
    else if (caso == u"alta")
        p.momento.readDate(data(saida)), p.momento.readTime(hora(saida));
    else if (caso == u"futuro") {
        // Three minutes ahead gives the request a margin, so the moment is still in the future
        // when validate compares it with now.
        const QDateTime depois = QDateTime::currentDateTime().addSecs(180);
        p.momento.readDate(data(depois));
        p.momento.readTime(hora(depois));
    }
    ReturnAfterDischarge ret(*h.conecta, 1);
    // The refusal is a warning with no title, on the field given by the data row.
    QCOMPARE_RECUSA(ret.validate(p), mensagem, Recusa::Tipo::Aviso, QString(), campo);
    // confirm must refuse the same request with an exception. The counts taken before and after
    // show it wrote no movements and no return row.
    const int movimentos = h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV");
    QVERIFY_THROWS_EXCEPTION(OperacaoRecusada, ret.confirm(p));
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV"), movimentos);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ALTAS WHERE TIPO_ALTA = 'R'"), 0);
}

// Each row gives the FL_EXPORTA_SUS value and whether the admission is under a SUS insurer. The
// last row is a private admission with export on that is exported manually.
void tst_ReturnAfterDischarge::susAccountRemovedWhateverTheSetting_data()
{
    // An account exists exactly while its admission is a discharged SUS
    // admission: FL_EXPORTA_SUS does not keep a returned one billable.
    QTest::addColumn<QString>("exporta");
    QTest::addColumn<bool>("sus");
    QTest::newRow("SUS, export on") << "T" << true;
    QTest::newRow("SUS, export off") << "F" << true;
    QTest::newRow("SUS, export unset") << "" << true;
    QTest::newRow("private exported by hand") << "T" << false;
}

void tst_ReturnAfterDischarge::susAccountRemovedWhateverTheSetting()
{
    QFETCH(QString, exporta);
    QFETCH(bool, sus);
    TestDatabase db;
    Hospital h(db);
    h.config(QStringLiteral("FL_EXPORTA_SUS"), exporta);
    // The true flag creates an insurer that counts as SUS; private rows use h.unimed instead.
    const int convenioSus = h.f.insurer(QStringLiteral("SUS MUNICIPAL"), true);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(4), sus ? convenioSus : h.unimed);
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(2, 9, 0)));
    // A SUS admission gets its account at discharge even with export off or unset. A private one
    // only gets it through ExportaSus.
    if (!sus) // a private admission exported by hand
        SusExportOperations(*h.conecta).ExportaSus(internacao);
    Connection &susDb = db.sus();
    QCOMPARE(susDb.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO")).toInt(), 1);

    // The return removes the account right away, with no pending removal, and marks the ledger row
    // not exported.
    const ResultadoRetorno r
        = ReturnAfterDischarge(*h.conecta, 1).confirm(retorno(h, internacao, 10, 1, minutosAtras(2)));
    QVERIFY(r.removeExportacao);
    QVERIFY(!r.remocaoPendente);
    QCOMPARE(susDb.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO")).toInt(), 0);
    QCOMPARE(h.c.scalar(QStringLiteral("SELECT FL_EXPORTADO FROM INT_EXPORTACAO_SUS")).toString(), QStringLiteral("F"));

    // Discharged again, the account comes back once, replacing any earlier one.
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, minutosAtras(1)));
    if (!sus)
        SusExportOperations(*h.conecta).ExportaSus(internacao);
    QCOMPARE(susDb.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO")).toInt(), 1);
    // The single account carries the second discharge date, so the earlier account was replaced,
    // not kept.
    QCOMPARE(susDb.scalar(QStringLiteral("SELECT DT_ALTA FROM CONTAS_INTERNACAO")).toDateTime(), minutosAtras(1));
}

// Rows give the setting text, the parsed number of return days, and the message. The search range
// is returnDays + 20: 10 gives 30, and the default of 5 gives 25. The message quotes the raw
// setting text, so "dez" appears as written and an empty setting leaves two spaces.
void tst_ReturnAfterDischarge::searchMessage_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("dias");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("configured") << "10" << 10
                                << "Pesquisando altas de até 30 dias, podendo retornar altas de até 10 dias.";
    QTest::newRow("not a number") << "dez" << 5
                                  << "Pesquisando altas de até 25 dias, podendo retornar altas de até dez dias.";
    QTest::newRow("unset") << "" << 5 << "Pesquisando altas de até 25 dias, podendo retornar altas de até  dias.";
}

void tst_ReturnAfterDischarge::searchMessage()
{
    QFETCH(QString, valor);
    QFETCH(int, dias);
    QFETCH(QString, mensagem);
    TestDatabase db;
    Hospital h(db);
    h.config(QStringLiteral("FL_QT_DIAS_RETORNO_ALTA"), valor);
    ReturnAfterDischarge ret(*h.conecta, 1);
    QCOMPARE(ret.returnDays(), dias);
    QCOMPARE(ret.searchMessage(), mensagem);
}

// While the patient was at home the bed was free, and another patient may
// have had it: the map at any moment shows who really was there.
void tst_ReturnAfterDischarge::bedMapShowsTheDaysAtHome()
{
    // Patient a holds 10/1 from four days ago 08:00 until three days ago 08:00. Patient b holds
    // 10/1 from three days ago 12:00 until two days ago 12:00. Patient a returns yesterday at
    // 08:00 into 20/1.
    TestDatabase db;
    Hospital h(db);
    const int a = h.admit(h.patient(), 10, 1, diasAtras(4, 8, 0));
    DischargePatient(*h.conecta, 1).confirm(h.alta(a, diasAtras(3, 8, 0)));
    const int b = h.admit(h.patient(), 10, 1, diasAtras(3, 12, 0));
    DischargePatient(*h.conecta, 1).confirm(h.alta(b, diasAtras(2, 12, 0)));
    ReturnAfterDischarge(*h.conecta, 1).confirm(retorno(h, a, 20, 1, diasAtras(1, 8, 0)));

    // Reads the occupying admission code, so a free bed compares as 0.
    auto ocupante = [&](int quarto, int leito, const QDateTime &t) {
        return h.c
            .scalar(QStringLiteral("SELECT CD_INTERNAMENTO FROM PP_INT_GET_OCUPANTE_LEITO(?, ?, ?)"),
                    {quarto, leito, t})
            .toInt();
    };
    QCOMPARE(ocupante(10, 1, diasAtras(3, 7, 59)), a); // before the discharge
    QCOMPARE(ocupante(10, 1, diasAtras(3, 10, 0)), 0); // at home, bed free
    QCOMPARE(ocupante(10, 1, diasAtras(2, 8, 0)), b); // the other patient
    // Yesterday at 10:00, 10/1 is free: b has left and a came back into room 20.
    QCOMPARE(ocupante(10, 1, diasAtras(1, 10, 0)), 0);
    // One minute before the 08:00 return, the new bed is still free.
    QCOMPARE(ocupante(20, 1, diasAtras(1, 7, 59)), 0);
    QCOMPARE(ocupante(20, 1, diasAtras(1, 8, 0)), a); // back, in the new bed
    QCOMPARE(ocupante(20, 1, QDateTime::currentDateTime()), a);
    // In the bed map two days ago at 08:00, the first bed in room/bed order is held by b. The
    // fourth bed in that order is available.
    const RowSet mapa = h.c.select(QStringLiteral("SELECT CD_QUARTO, LEITO, STATUS, CD_INTERNAMENTO FROM "
                                                  "PP_INT_GET_MAPA_LEITOS(?) ORDER BY CD_QUARTO, LEITO"),
                                   {diasAtras(2, 8, 0)});
    QCOMPARE(mapa.rows().at(0).mid(2), (QVariantList {QStringLiteral("OCUPADO"), b}));
    QCOMPARE(mapa.rows().at(3).mid(2, 1), (QVariantList {QStringLiteral("DISPONIVEL")}));
}

void tst_ReturnAfterDischarge::failedWriteLeavesTheDischarge()
{
    TestDatabase db;
    Hospital h(db);
    h.config(QStringLiteral("FL_EXPORTA_SUS"), QStringLiteral("T"));
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(4));
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(2, 9, 0)));
    // The last write of the return fails.
    h.c.executeDefinition(QStringLiteral("CREATE EXCEPTION E_TESTE 'falha provocada'"));
    h.c.executeDefinition(QStringLiteral("CREATE TRIGGER TR_TESTE FOR INT_INTERNAMENTOS BEFORE UPDATE AS "
                                         "BEGIN IF (NEW.DT_ALTA IS NULL) THEN EXCEPTION E_TESTE; END"));
    QVERIFY_THROWS_EXCEPTION(
        DatabaseError, ReturnAfterDischarge(*h.conecta, 1).confirm(retorno(h, internacao, 10, 1, minutosAtras(1))));
    // Only the first discharge remains, the movements count is the same as after the discharge,
    // and the discharge date is untouched.
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ALTAS"), 1);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV"), 3);
    QCOMPARE(h.c.scalar(QStringLiteral("SELECT DT_ALTA FROM INT_INTERNAMENTOS")).toDateTime(), diasAtras(2, 9, 0));
    // The SUS account stays, and the main database still calls it exported.
    QCOMPARE(db.sus().scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO")).toInt(), 1);
    // A null QString variant matches the column's NULL, so the failed return leaves no pending
    // removal in the ledger.
    QCOMPARE(h.c.select(QStringLiteral("SELECT FL_EXPORTADO, TP_PENDENCIA FROM INT_EXPORTACAO_SUS")).rows().value(0),
             (QVariantList {QStringLiteral("T"), QVariant(QMetaType(QMetaType::QString))}));
}

void tst_ReturnAfterDischarge::billedAdmissionCannotReturn()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(4));
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(2, 9, 0)));
    // IS_FATURADO 'G' marks the admission billed, which both load and confirm must refuse.
    h.c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET IS_FATURADO = 'G'"));
    ReturnAfterDischarge ret(*h.conecta, 1);
    const Recusa faturado = Recusa::information(
        QStringLiteral("Este atendimento encontra-se FATURADO, portanto não pode ser retornado, verifique!"),
        Recusa::Campo::Internacao, QStringLiteral("Atendimento já faturado!"));
    // The billed refusal is an information with its own title, and load fills nothing: physician
    // stays 0.
    const DadosRetorno d = ret.load(internacao, minutosAtras(1));
    QCOMPARE_RECUSA(d.recusa, faturado.mensagem, faturado.tipo, faturado.titulo, faturado.campo);
    QCOMPARE(d.medico, 0); // nothing loaded
    try {
        ret.confirm(retorno(h, internacao, 10, 1, minutosAtras(1)));
        QFAIL("a billed admission returned");
    } catch (const OperacaoRecusada &recusada) {
        // confirm throws the same refusal, identified here by its title.
        QCOMPARE(recusada.recusa().titulo, faturado.titulo);
    }
    // Not returnable at all (the procedure decides): the loading message.
    QCOMPARE_RECUSA(ret.load(internacao + 100, minutosAtras(1)).recusa,
                    QStringLiteral("Não pode ser feito um retorno de alta com esta internação"), Recusa::Tipo::Aviso,
                    QString(), Recusa::Campo::Internacao);
}

// The SUS row expects refusal and no writes. The private row expects the return to go through,
// because a private admission has no account to check.
void tst_ReturnAfterDischarge::unreachableBillingDatabase_data()
{
    QTest::addColumn<bool>("sus");
    QTest::addColumn<bool>("refused");
    QTest::newRow("return of an exported account with the billing database unreachable is refused, nothing written")
        << true << true;
    QTest::newRow("return of a private admission with the billing database unreachable goes through") << false << false;
}

void tst_ReturnAfterDischarge::unreachableBillingDatabase()
{
    QFETCH(bool, sus);
    QFETCH(bool, refused);
    TestDatabase db;
    Hospital h(db);
    // In the SUS case, insurer 1 is used; the ledger has a row after its discharge, which the size
    // check below confirms. The private case uses h.unimed and has no ledger row.
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(4), sus ? 1 : h.unimed);
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(2, 9, 0)));
    const auto ledger = [&h] {
        return h.c.select(QStringLiteral("SELECT FL_EXPORTADO, NR_VERSAO, TP_PENDENCIA FROM INT_EXPORTACAO_SUS"))
            .rows();
    };
    const QList<QVariantList> before = ledger();
    QCOMPARE(before.size(), sus ? 1 : 0);

    // This workstation cannot reach the SUS billing database.
    const std::unique_ptr<TFrmConecta> semSus = conectaSemSus(db, QStringLiteral("retorno-sem-sus"));
    ReturnAfterDischarge ret(*semSus, 1);
    const Recusa indisponivel = Recusa::information(
        QStringLiteral("Não foi possível consultar o faturamento SUS para saber se a conta deste atendimento já foi "
                       "assumida. Tente novamente quando o banco do faturamento estiver disponível."),
        Recusa::Campo::Internacao, QStringLiteral("Faturamento SUS indisponível"));
    // Refused case: load reports the billing database unavailable and loads nothing. confirm
    // throws that same refusal.
    const DadosRetorno d = ret.load(internacao, minutosAtras(1));
    if (refused) {
        QCOMPARE_RECUSA(d.recusa, indisponivel.mensagem, indisponivel.tipo, indisponivel.titulo, indisponivel.campo);
        QCOMPARE(d.medico, 0); // nothing loaded
        try {
            ret.confirm(retorno(h, internacao, 10, 1, minutosAtras(1)));
            QFAIL("returned without knowing whether the billing side took the account up");
        } catch (const OperacaoRecusada &recusada) {
            QCOMPARE_RECUSA(std::optional<Recusa>(recusada.recusa()), indisponivel.mensagem, indisponivel.tipo,
                            indisponivel.titulo, indisponivel.campo);
        }
        // Nothing in either database changes: one discharge, the same movements, the discharge
        // date, the ledger rows and the SUS account.
        QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ALTAS"), 1);
        QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV"), 3);
        QCOMPARE(h.c.scalar(QStringLiteral("SELECT DT_ALTA FROM INT_INTERNAMENTOS")).toDateTime(), diasAtras(2, 9, 0));
        QCOMPARE(ledger(), before);
        QCOMPARE(db.sus().scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO")).toInt(), 1);
    } else {
        // The private return needs no SUS lookup, so it reopens the admission and reports no
        // export removal.
        QVERIFY(!d.recusa);
        const ResultadoRetorno r = ret.confirm(retorno(h, internacao, 10, 1, minutosAtras(1)));
        QVERIFY(r.cdAlta > 0);
        QVERIFY(!r.removeExportacao);
        QVERIFY(h.c.scalar(QStringLiteral("SELECT DT_ALTA FROM INT_INTERNAMENTOS")).isNull());
        QVERIFY(ledger().isEmpty());
    }
}

void tst_ReturnAfterDischarge::reservedLogIsUsedOrDiscarded()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(4));
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(2, 9, 0)));
    ReturnAfterDischarge ret(*h.conecta, 1);
    // After discarding a reserved log code, no LOG_SISTEMA row carries it.
    const int cancelado = ret.reserveLog();
    ret.discardLog(cancelado);
    QCOMPARE(h.count("SELECT COUNT(*) FROM LOG_SISTEMA WHERE CD_LOG = ?", {cancelado}), 0);
    PedidoRetorno p = retorno(h, internacao, 10, 1, minutosAtras(1));
    // A log code reserved before confirm is the one stamped on all three return movements.
    p.cdLog = ret.reserveLog();
    ret.confirm(p);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV WHERE CD_LOG = ?", {p.cdLog}), 3);
}

CORVALIS_TEST_GUILESS_MAIN(tst_ReturnAfterDischarge)
#include "tst_ReturnAfterDischarge.moc"
