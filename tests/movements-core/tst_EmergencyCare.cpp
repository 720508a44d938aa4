#include "MovementTestSupport.h"
#include "TestMain.h"

#include "MovementHistoryCheck.h"

#include "EmergencyCareReturn.h"
#include "EmergencyCareTransfer.h"
#include "ReturnAfterDischarge.h"
#include "db/DatabaseError.h"
#include "services/OperacaoRecusada.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

Q_DECLARE_METATYPE(Recusa::Tipo)
Q_DECLARE_METATYPE(Recusa::Campo)

namespace {

EmergencyTransferRequest transfer(int admission, const QDateTime &moment, int type = 0, int accident = 99)
{
    EmergencyTransferRequest r;
    r.admission = admission;
    r.moment.readDate(data(moment));
    r.moment.readTime(hora(moment));
    r.attendanceType = type;
    r.accident = accident;
    return r;
}

// A stock movement charged to the admission, with its header and quantity.
void charge(Hospital &h, int control, int admission)
{
    h.c.execute(QStringLiteral("INSERT INTO ESTMOVIMENTOS (CONTROL, INTERNACAO) VALUES (?, ?)"), {control, admission});
    h.c.execute(QStringLiteral("INSERT INTO ESTMOVICONTROL (NUMERO, TIPO_OPERACAO, DESCRICAO) VALUES (?, 'SPI', "
                               "'SAIDA POR PACIENTE INTERNADO')"),
                {control});
    h.c.execute(QStringLiteral("INSERT INTO ESTMOVIQUANTIDADE (ID, CONTROL, TIPO_OPERACAO, QUANTIDADE) VALUES "
                               "(NEXT VALUE FOR GEN_ESTMOVIQUANTIDADE_ID, ?, 'SPI', 2)"),
                {control});
}

// The row the return screen lists for the admission, marked and filled in.
EmergencyReturnRow returnRow(EmergencyCareReturn &op, int admission, const QDateTime &transferredAt,
                             const QDateTime &dischargeAt, int type = 11)
{
    const QList<EmergencyReturnRow> rows = op.filter(transferredAt.date().year(), transferredAt.date().month());
    for (EmergencyReturnRow row : rows) {
        if (row.admission != admission)
            continue;
        row.marked = true;
        row.dischargeType = type;
        row.dischargeAt = dischargeAt;
        return row;
    }
    return {};
}

QVariant nullInt()
{
    return QVariant(QMetaType(QMetaType::Int));
}

QString historyProblem(Hospital &h)
{
    MovementHistoryCheck check(h.c);
    const QString broken = check.historyHolds();
    return broken.isEmpty() ? check.operacoesInteiras() : broken;
}

} // namespace

class tst_EmergencyCare : public QObject
{
    Q_OBJECT
private slots:
    void transferWritesItsRows_data();
    void transferWritesItsRows();
    void transferWithoutStockMovements();
    void transferChecksInOrder_data();
    void transferChecksInOrder();
    void loadingAsksAndRefuses();
    void billedAtConfirmationWritesNothing();
    void failureInTheMiddleOfATransferLeavesNothing();
    void roundTripKeepsTheHistory();
    void returnChecksInOrder_data();
    void returnChecksInOrder();
    void returnIntoABedTakenMeanwhileIsRefused();
    void returnsRowByRowUntilOneIsRefused();
    void billedAttendanceCannotBeMarked();
    void filterListsTheMonth();
    void theFeedHearsBothMoves();
};

void tst_EmergencyCare::transferWritesItsRows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("accident");
    QTest::addColumn<bool>("billingPhysician");
    QTest::newRow("none chosen") << 0 << 0 << false;
    QTest::newRow("01 - Remoção") << 1 << 99 << true;
    QTest::newRow("02 - Pequena Cirurgia") << 2 << 1 << false;
    QTest::newRow("04 - Consulta") << 4 << 2 << false;
    QTest::newRow("05 - Exame") << 5 << 99 << true;
    QTest::newRow("06 - Atendimento Domiciliar") << 6 << 99 << false;
    QTest::newRow("10 - TRS") << 10 << 99 << true;
    QTest::newRow("99 - OUTROS") << 99 << 99 << true;
}

void tst_EmergencyCare::transferWritesItsRows()
{
    QFETCH(int, type);
    QFETCH(int, accident);
    QFETCH(bool, billingPhysician);
    TestDatabase db;
    Hospital h(db);
    h.c.execute(QStringLiteral("UPDATE FAT_CONFIGURACAO SET CD_MEDICO = ?, CD_SETOR_PRONTO_ATENDIMENTO = ?"),
                {h.medico2, h.outro});
    const int paciente = h.patient(QStringLiteral("MARIA D'AJUDA"));
    h.c.execute(QStringLiteral("INSERT INTO INT_CONVENIOS_CLIENTE (CD_CLIENTE, CD_CONVENIO, MATRICULA) "
                               "VALUES (?, ?, '0001-77')"),
                {paciente, h.unimed});
    const QDateTime admitted = diasAtras(2);
    const int admission = h.admit(paciente, 10, 1, admitted, h.unimed);
    charge(h, 501, admission);
    charge(h, 502, admission);
    const int other = h.admit(h.patient(), 11, 1, admitted, h.unimed);
    charge(h, 503, other);

    // The clerk who transfers is the attendance's employee.
    h.c.execute(QStringLiteral("INSERT INTO USUARIO (COD, NOME) VALUES (7, 'RECEPCAO NOITE')"));
    const QDateTime moment = diasAtras(1, 15, 30);
    const EmergencyTransferResult r
        = EmergencyCareTransfer(*h.conecta, 7).confirm(transfer(admission, moment, type, accident));

    QCOMPARE(r.stockMovements, 2);
    const RowSet alta = h.c.select(QStringLiteral("SELECT CD_ALTA, TIPO_ALTA, CD_TIPO_ALTA, DT_ALTA, TP_INTERNAMENTO "
                                                  "FROM INT_ALTAS WHERE CD_INTERNAMENTO = ?"),
                                   {admission});
    QCOMPARE(alta.size(), 1);
    QCOMPARE(alta.rows().first(),
             (QVariantList {r.dischargeCode, QStringLiteral("A"), 12, moment, QStringLiteral("P")}));
    QCOMPARE(h.c.select(QStringLiteral("SELECT TP_INTERNAMENTO, DT_ALTA FROM INT_INTERNAMENTOS WHERE "
                                       "CD_INTERNAMENTO = ?"),
                        {admission})
                 .rows()
                 .first(),
             (QVariantList {QStringLiteral("P"), moment}));
    // The link: written by the database for the discharge, completed here.
    QCOMPARE(h.c.select(QStringLiteral("SELECT CD_INTERNACAO, CD_ALTA, CD_PRONTO_ATENDIMENTO, DT_MOVIMENTO FROM "
                                       "INT_INTERNACAO_PATENDIMENTO"))
                 .rows(),
             (QList<QVariantList> {{admission, r.dischargeCode, r.attendanceCode, moment}}));
    const RowSet pa = h.c.select(QStringLiteral("SELECT DATA, COD_PACIENTE, COD_MEDICO, COD_CONV, COD_FUN, "
                                                "NUM_CARTEIRA, IDADE, TP_ATENDIMENTO, ID_ACIDENTE, IS_PA, "
                                                "IS_FATURADO, CD_SETOR FROM ALMAVERDE_ENTIQUETAS WHERE COD_ID = ?"),
                                 {r.attendanceCode});
    QCOMPARE(pa.size(), 1);
    const int age = moment.date().year() - 1980 - (moment.date() < QDate(moment.date().year(), 5, 17) ? 1 : 0);
    QCOMPARE(pa.rows().first(),
             (QVariantList {moment, paciente, billingPhysician ? h.medico2 : h.medico, h.unimed, 7,
                            QStringLiteral("0001-77"), age, type, accident, QStringLiteral("T"), QStringLiteral("Z"),
                            h.outro}));
    // Only this admission's stock moved, as exits to an emergency-care patient.
    QCOMPARE(h.c.select(QStringLiteral("SELECT CONTROL, INTERNACAO, CD_PRONTOATENDIMENTO FROM ESTMOVIMENTOS "
                                       "ORDER BY CONTROL"))
                 .rows(),
             (QList<QVariantList> {
                 {501, nullInt(), r.attendanceCode}, {502, nullInt(), r.attendanceCode}, {503, other, nullInt()}}));
    QCOMPARE(h.count("SELECT COUNT(*) FROM ESTMOVICONTROL WHERE TIPO_OPERACAO = 'SPP' AND DESCRICAO = "
                     "'SAIDA POR PACIENTE PRONTO ATENDIMENTO'"),
             2);
    QCOMPARE(h.count("SELECT COUNT(*) FROM ESTMOVIQUANTIDADE WHERE TIPO_OPERACAO = 'SPP'"), 2);
    QCOMPARE(historyProblem(h), QString());
}

void tst_EmergencyCare::transferWithoutStockMovements()
{
    TestDatabase db;
    Hospital h(db);
    const QDateTime admitted = diasAtras(1);
    const int admission = h.admit(h.patient(), 10, 1, admitted, h.unimed);
    // The transfer moment may equal the admission moment.
    const EmergencyTransferResult r = EmergencyCareTransfer(*h.conecta, 1).confirm(transfer(admission, admitted));
    QCOMPARE(r.stockMovements, 0);
    QVERIFY(r.attendanceCode > 0);
    QCOMPARE(h.count("SELECT COUNT(*) FROM ALMAVERDE_ENTIQUETAS"), 1);
    // The bed is free again from the transfer on.
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_ESTADIA WHERE CD_INTERNAMENTO = ?", {admission}), 0);
    QCOMPARE(historyProblem(h), QString());
}

void tst_EmergencyCare::transferChecksInOrder_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Recusa::Campo>("field");
    QTest::addColumn<QString>("title");

    const QString faturado = QStringLiteral("Este atendimento encontra-se FATURADO, portanto não pode ser retornado, "
                                            "verifique!");
    const QString menor = QStringLiteral("A data de transferência é menor que a data de internação, verifique!");
    using C = Recusa::Campo;
    QTest::newRow("blank screen") << "blank"
                                  << "ok"
                                  << "ok"
                                  << "Internação não localizada, verifique!" << C::Internacao << QString();
    QTest::newRow("date") << "open"
                          << "31/02/2026"
                          << "ok"
                          << "A data informada é inválida, verifique!" << C::Data << QString();
    QTest::newRow("time") << "open"
                          << "ok"
                          << "25:10"
                          << "A hora informada é inválida, verifique!" << C::Hora << QString();
    QTest::newRow("a minute before the admission") << "open"
                                                   << "ok"
                                                   << "before" << menor << C::Data << QString();
    QTest::newRow("at the admission") << "open"
                                      << "ok"
                                      << "ok" << QString() << C::Nenhum << QString();
    QTest::newRow("already in emergency care")
        << "transferred"
        << "ok"
        << "ok"
        << "Esta internação já foi transferida para o pronto atendimento, verifique!" << C::Internacao << QString();
    QTest::newRow("billed") << "billed"
                            << "ok"
                            << "ok" << faturado << C::Internacao << "Atendimento já faturado!";
    QTest::newRow("after its discharge") << "discharged"
                                         << "ok"
                                         << "after"
                                         << "*" << C::Data << QString();
    QTest::newRow("before its return") << "returned"
                                       << "ok"
                                       << "ok"
                                       << "*" << C::Data << QString();
}

void tst_EmergencyCare::transferChecksInOrder()
{
    QFETCH(QString, situation);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, message);
    QFETCH(Recusa::Campo, field);
    QFETCH(QString, title);
    TestDatabase db;
    Hospital h(db);
    const QDateTime admitted = diasAtras(3);
    const int admission = h.admit(h.patient(), 10, 1, admitted, h.unimed);
    if (situation == u"transferred")
        EmergencyCareTransfer(*h.conecta, 1).confirm(transfer(admission, admitted.addSecs(3600)));
    if (situation == u"billed")
        h.c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET IS_FATURADO = 'G'"));
    if (situation == u"discharged")
        h.f.discharge(admission, admitted.addSecs(3600));
    if (situation == u"returned") {
        DischargePatient(*h.conecta, 1).confirm(h.alta(admission, diasAtras(2)));
        PedidoRetorno r;
        r.internacao = admission;
        r.medico = h.medico;
        r.setor = h.setor;
        r.quarto = 10;
        r.leito = 1;
        r.momento = TypedMoment(diasAtras(1));
        ReturnAfterDischarge(*h.conecta, 1).confirm(r);
    }
    EmergencyTransferRequest request = transfer(situation == u"blank" ? 0 : admission, admitted);
    if (date != u"ok")
        request.moment.readDate(date);
    if (time == u"before")
        request.moment.readTime(hora(admitted.addSecs(-60)));
    else if (time == u"after")
        request.moment.readTime(hora(admitted.addSecs(3660)));
    else if (time != u"ok")
        request.moment.readTime(time);

    EmergencyCareTransfer op(*h.conecta, 1);
    const auto refusal = op.validate(request);
    if (message.isEmpty()) {
        QVERIFY2(!refusal, qPrintable(refusal ? refusal->mensagem : QString()));
        op.confirm(request);
        return;
    }
    QVERIFY(refusal);
    if (message != u"*")
        QCOMPARE(refusal->mensagem, message);
    QCOMPARE(refusal->campo, field);
    QCOMPARE(refusal->titulo, title);
    QCOMPARE(refusal->tipo, Recusa::Tipo::Informacao);
    // Refused at confirmation as well, with nothing written.
    const int events = h.count("SELECT COUNT(*) FROM INT_ALTAS");
    QVERIFY_THROWS_EXCEPTION(OperacaoRecusada, op.confirm(request));
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ALTAS"), events);
}

void tst_EmergencyCare::loadingAsksAndRefuses()
{
    TestDatabase db;
    Hospital h(db);
    const int open = h.admit(h.patient(), 10, 1, diasAtras(3), h.unimed);
    const int closed = h.admit(h.patient(), 10, 2, diasAtras(3), h.unimed);
    h.f.discharge(closed, diasAtras(2));
    EmergencyCareTransfer op(*h.conecta, 1);

    EmergencyTransferLoad l = op.load(open);
    QVERIFY(l.details.encontrada);
    QVERIFY(!l.askDischarged);
    QVERIFY(!l.refusal);
    l = op.load(closed);
    QVERIFY(l.askDischarged);
    QVERIFY(!l.refusal);
    l = op.load(999);
    QCOMPARE(l.refusal->mensagem, QStringLiteral("Internação não localizada, verifique!"));
    h.c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET IS_FATURADO = 'T' WHERE CD_INTERNAMENTO = ?"), {open});
    l = op.load(open);
    QVERIFY(l.details.encontrada);
    QCOMPARE(l.refusal->titulo, QStringLiteral("Atendimento já faturado!"));
}

void tst_EmergencyCare::billedAtConfirmationWritesNothing()
{
    TestDatabase db;
    Hospital h(db);
    const QDateTime admitted = diasAtras(3);
    const int admission = h.admit(h.patient(), 10, 1, admitted, h.unimed);
    EmergencyCareTransfer op(*h.conecta, 1);
    QVERIFY(!op.load(admission).refusal);
    const EmergencyTransferRequest request = transfer(admission, diasAtras(1));
    QVERIFY(!op.validate(request));
    // Billing takes the admission while the screen is open.
    h.c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET IS_FATURADO = 'G'"));
    try {
        op.confirm(request);
        QFAIL("a billed admission was transferred");
    } catch (const OperacaoRecusada &e) {
        QCOMPARE(e.recusa().titulo, QStringLiteral("Atendimento já faturado!"));
    }
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ALTAS"), 0);
    QCOMPARE(h.count("SELECT COUNT(*) FROM ALMAVERDE_ENTIQUETAS"), 0);
}

void tst_EmergencyCare::failureInTheMiddleOfATransferLeavesNothing()
{
    TestDatabase db;
    Hospital h(db);
    const int admission = h.admit(h.patient(), 10, 1, diasAtras(3), h.unimed);
    charge(h, 601, admission);
    // The stock side fails after the discharge, the attendance and the link.
    h.c.executeDefinition(QStringLiteral("CREATE EXCEPTION E_TESTE 'falha provocada'"));
    h.c.executeDefinition(QStringLiteral("CREATE TRIGGER TR_TESTE FOR ESTMOVIMENTOS BEFORE UPDATE AS "
                                         "BEGIN EXCEPTION E_TESTE; END"));
    EmergencyCareTransfer op(*h.conecta, 1);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, op.confirm(transfer(admission, diasAtras(1))));
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ALTAS"), 0);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNACAO_PATENDIMENTO"), 0);
    QCOMPARE(h.count("SELECT COUNT(*) FROM ALMAVERDE_ENTIQUETAS"), 0);
    QCOMPARE(h.count("SELECT COUNT(*) FROM ESTMOVICONTROL WHERE TIPO_OPERACAO = 'SPP'"), 0);
    QCOMPARE(h.count("SELECT INTERNACAO FROM ESTMOVIMENTOS"), admission);
    QCOMPARE(h.c.select(QStringLiteral("SELECT TP_INTERNAMENTO, DT_ALTA FROM INT_INTERNAMENTOS")).rows().first(),
             (QVariantList {QStringLiteral("I"), QVariant(QMetaType(QMetaType::QDateTime))}));
    QCOMPARE(historyProblem(h), QString());
}

void tst_EmergencyCare::roundTripKeepsTheHistory()
{
    TestDatabase db;
    Hospital h(db);
    const int admission = h.admit(h.patient(), 10, 1, diasAtras(4), h.unimed);
    charge(h, 701, admission);
    // A discharge and a return after it, then the move to emergency care.
    const int first = DischargePatient(*h.conecta, 1).confirm(h.alta(admission, diasAtras(3))).cdAlta;
    PedidoRetorno back;
    back.internacao = admission;
    back.medico = h.medico;
    back.setor = h.setor;
    back.quarto = 10;
    back.leito = 1;
    back.momento = TypedMoment(diasAtras(2));
    const int returned = ReturnAfterDischarge(*h.conecta, 1).confirm(back).cdAlta;
    const QDateTime moved = diasAtras(1);
    const EmergencyTransferResult t = EmergencyCareTransfer(*h.conecta, 1).confirm(transfer(admission, moved));
    QCOMPARE(h.c.select(QStringLiteral("SELECT CD_ALTA, TIPO_ALTA FROM INT_ALTAS ORDER BY DT_ALTA, CD_ALTA")).rows(),
             (QList<QVariantList> {{first, QStringLiteral("A")},
                                   {returned, QStringLiteral("R")},
                                   {t.dischargeCode, QStringLiteral("A")}}));
    QCOMPARE(historyProblem(h), QString());

    // Back from emergency care, discharged by death a little later.
    EmergencyCareReturn op(*h.conecta, 1);
    EmergencyReturnRow row = returnRow(op, admission, moved, moved.addSecs(1800), 41);
    QCOMPARE(row.attendance, t.attendanceCode);
    row.deathCertificate = QStringLiteral("DO-99");
    const EmergencyReturnResult r = op.confirm({row});
    QVERIFY2(!r.refusal, qPrintable(r.refusal ? r.refusal->mensagem : QString()));
    QCOMPARE(r.returned, 1);
    const RowSet events = h.c.select(QStringLiteral("SELECT CD_ALTA, TIPO_ALTA, CD_TIPO_ALTA, DT_ALTA, NR_DOC_OBITO, "
                                                    "TP_INTERNAMENTO FROM INT_ALTAS ORDER BY DT_ALTA, CD_ALTA"));
    QCOMPARE(events.size(), 3);
    QCOMPARE(events.value(0, 0).toInt(), first);
    QCOMPARE(events.value(1, 0).toInt(), returned);
    QVERIFY(events.value(2, 0).toInt() > t.dischargeCode);
    QCOMPARE(
        events.rows().at(2).mid(1),
        (QVariantList {QStringLiteral("A"), 41, moved.addSecs(1800), QStringLiteral("DO-99"), QStringLiteral("I")}));
    QCOMPARE(h.c.select(QStringLiteral("SELECT TP_INTERNAMENTO, DT_ALTA FROM INT_INTERNAMENTOS")).rows().first(),
             (QVariantList {QStringLiteral("I"), moved.addSecs(1800)}));
    QCOMPARE(h.count("SELECT COUNT(*) FROM ALMAVERDE_ENTIQUETAS"), 0);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNACAO_PATENDIMENTO"), 0);
    QCOMPARE(h.c.select(QStringLiteral("SELECT INTERNACAO, CD_PRONTOATENDIMENTO FROM ESTMOVIMENTOS")).rows().first(),
             (QVariantList {admission, nullInt()}));
    QCOMPARE(historyProblem(h), QString());
}

void tst_EmergencyCare::returnChecksInOrder_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("certificate");
    QTest::addColumn<int>("minutesAfterTransfer"); // of the new discharge; 9999 = in the future
    QTest::addColumn<int>("city");
    QTest::addColumn<bool>("readmitted");
    QTest::addColumn<QString>("message");

    const QString who = QStringLiteral("Internação: [%1] Paciente [%2].");
    QTest::newRow("no type") << 0 << "" << 30 << 0 << false
                             << QStringLiteral("É necessário informar o tipo da alta para o paciente:\r\n") + who;
    QTest::newRow("death without certificate")
        << 42 << "  " << 30 << 0 << false
        << QStringLiteral("É necessário informar o número do documento de óbito para o paciente:\r\n") + who;
    QTest::newRow("in the future") << 11 << "" << 9999 << 0 << false
                                   << QStringLiteral("A data de alta [%3] não é válida para o paciente:\r\n") + who;
    QTest::newRow("at the admission moment")
        << 11 << "" << -1 << 0 << false
        << QStringLiteral("A data de alta [%3] não é válida para o paciente:\r\n") + who;
    QTest::newRow("transfer without city")
        << 31 << "" << 30 << 0 << false
        << QStringLiteral("Existem problemas nas informações de transferência do paciente:\r\n") + who;
    QTest::newRow("transfer with city") << 31 << "" << 30 << 7 << false << QString();
    QTest::newRow("admitted again meanwhile")
        << 11 << "" << 300 << 0 << true
        << QStringLiteral("Este cliente possui outras internações entre o período:\r\n") + who
            + QStringLiteral("\r\nData de Internação: [%4]  Data de Alta: [%5]");
    QTest::newRow("death with certificate") << 43 << "DO-1" << 30 << 0 << false << QString();
}

void tst_EmergencyCare::returnChecksInOrder()
{
    QFETCH(int, type);
    QFETCH(QString, certificate);
    QFETCH(int, minutesAfterTransfer);
    QFETCH(int, city);
    QFETCH(bool, readmitted);
    QFETCH(QString, message);
    TestDatabase db;
    Hospital h(db);
    const int patient = h.patient(QStringLiteral("ANA O'NEIL"));
    const QDateTime admitted = diasAtras(2);
    const int admission = h.admit(patient, 10, 1, admitted, h.unimed);
    const QDateTime moved = admitted.addSecs(3600);
    EmergencyCareTransfer(*h.conecta, 1).confirm(transfer(admission, moved));
    QDateTime again;
    if (readmitted) {
        again = moved.addSecs(120 * 60);
        h.admit(patient, 11, 1, again, h.unimed);
    }
    EmergencyCareReturn op(*h.conecta, 1);
    const QDateTime at = minutesAfterTransfer == 9999 ? QDateTime::currentDateTime().addSecs(3600)
        : minutesAfterTransfer < 0                    ? admitted
                                                      : moved.addSecs(60 * minutesAfterTransfer);
    EmergencyReturnRow row = returnRow(op, admission, moved, at, type);
    QCOMPARE(row.admission, admission);
    row.deathCertificate = certificate;
    if (city > 0) {
        row.state = QStringLiteral("PR");
        row.city = city;
        row.institution = QStringLiteral("Hospital de Clínicas");
        row.reason = QStringLiteral("UTI");
    }
    // A row not marked is neither checked nor written.
    EmergencyReturnRow unmarked;
    const EmergencyReturnResult r = op.confirm({unmarked, row});
    if (message.isEmpty()) {
        QVERIFY2(!r.refusal, qPrintable(r.refusal ? r.refusal->mensagem : QString()));
        QCOMPARE(r.returned, 1);
        QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ALTA_TRANSFERENCIA"), city > 0 ? 1 : 0);
        if (city > 0)
            QCOMPARE(h.c.select(QStringLiteral("SELECT NM_ENTIDADE_REMOCAO, CD_CIDADE, MOTIVO FROM "
                                               "INT_ALTA_TRANSFERENCIA"))
                         .rows()
                         .first(),
                     (QVariantList {QStringLiteral("Hospital de Clínicas"), 7, QStringLiteral("UTI")}));
        QCOMPARE(h.c.scalar(QStringLiteral("SELECT NR_DOC_OBITO FROM INT_ALTAS")).toString(), certificate);
        QCOMPARE(historyProblem(h), QString());
        return;
    }
    QVERIFY(r.refusal);
    QCOMPARE(r.returned, 0);
    QString expected = message.arg(admission).arg(QStringLiteral("%1 - ANA O'NEIL").arg(patient));
    if (expected.contains(u"%3"))
        expected = expected.arg(at.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    if (readmitted)
        expected = expected.arg(again.toString(QStringLiteral("dd/MM/yyyy hh:mm")), QStringLiteral(""));
    QCOMPARE(r.refusal->mensagem, expected);
    QCOMPARE(r.refusal->tipo, Recusa::Tipo::Informacao);
    // Nothing written: still in emergency care.
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNACAO_PATENDIMENTO"), 1);
    QCOMPARE(h.count("SELECT COUNT(*) FROM ALMAVERDE_ENTIQUETAS"), 1);
    QCOMPARE(h.c.scalar(QStringLiteral("SELECT TP_INTERNAMENTO FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?"),
                        {admission})
                 .toString(),
             QStringLiteral("P"));
}

void tst_EmergencyCare::returnIntoABedTakenMeanwhileIsRefused()
{
    TestDatabase db;
    Hospital h(db);
    const int admission = h.admit(h.patient(), 10, 1, diasAtras(2), h.unimed);
    const QDateTime moved = diasAtras(1);
    EmergencyCareTransfer(*h.conecta, 1).confirm(transfer(admission, moved));
    // The freed bed is given to someone else; a discharge after that would
    // have kept the first patient in it.
    h.admit(h.patient(), 10, 1, moved.addSecs(3600), h.unimed);
    EmergencyCareReturn op(*h.conecta, 1);
    const EmergencyReturnRow late = returnRow(op, admission, moved, moved.addSecs(7200));
    EmergencyReturnResult r = op.confirm({late});
    QVERIFY(r.refusal);
    QVERIFY(r.refusal->mensagem.startsWith(u"A data de alta ["));
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNACAO_PATENDIMENTO"), 1);
    QCOMPARE(historyProblem(h), QString());
    // Discharged before the bed was taken, it returns.
    r = op.confirm({returnRow(op, admission, moved, moved.addSecs(1800))});
    QVERIFY2(!r.refusal, qPrintable(r.refusal ? r.refusal->mensagem : QString()));
    QCOMPARE(historyProblem(h), QString());
}

void tst_EmergencyCare::returnsRowByRowUntilOneIsRefused()
{
    TestDatabase db;
    Hospital h(db);
    // Two admissions returned together, in grid order, each on its own.
    const int a = h.admit(h.patient(QStringLiteral("A PRIMEIRA")), 10, 1, diasAtras(3), h.unimed);
    const int b = h.admit(h.patient(QStringLiteral("B SEGUNDA")), 10, 2, diasAtras(3, 11), h.unimed);
    const QDateTime moved = diasAtras(1);
    EmergencyCareTransfer(*h.conecta, 1).confirm(transfer(a, moved));
    EmergencyCareTransfer(*h.conecta, 1).confirm(transfer(b, moved));
    EmergencyCareReturn op(*h.conecta, 1);
    QList<EmergencyReturnRow> rows = op.filter(moved.date().year(), moved.date().month());
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).admission, a);
    for (EmergencyReturnRow &row : rows) {
        row.marked = true;
        row.dischargeType = 11;
        row.dischargeAt = moved.addSecs(600);
    }
    // The second attendance is billed between marking and confirming.
    h.c.execute(QStringLiteral("UPDATE ALMAVERDE_ENTIQUETAS SET IS_FATURADO = 'T' WHERE COD_ID = ?"),
                {rows.at(1).attendance});
    const EmergencyReturnResult r = op.confirm(rows);
    QCOMPARE(r.returned, 1);
    QCOMPARE(r.refusal->titulo, QStringLiteral("Atendimento já faturado!"));
    QCOMPARE(h.c.select(QStringLiteral("SELECT CD_INTERNACAO FROM INT_INTERNACAO_PATENDIMENTO")).rows(),
             (QList<QVariantList> {{b}}));
    QCOMPARE(historyProblem(h), QString());
}

void tst_EmergencyCare::billedAttendanceCannotBeMarked()
{
    TestDatabase db;
    Hospital h(db);
    const int admission = h.admit(h.patient(), 10, 1, diasAtras(2), h.unimed);
    const QDateTime moved = diasAtras(1);
    EmergencyCareTransfer(*h.conecta, 1).confirm(transfer(admission, moved));
    EmergencyCareReturn op(*h.conecta, 1);
    const EmergencyReturnRow row = returnRow(op, admission, moved, moved.addSecs(60));
    QVERIFY(!op.canMark(row));
    h.c.execute(QStringLiteral("UPDATE ALMAVERDE_ENTIQUETAS SET IS_FATURADO = 'G'"));
    const auto refusal = op.canMark(row);
    QVERIFY(refusal);
    QCOMPARE(refusal->mensagem,
             QStringLiteral("Este atendimento encontra-se FATURADO, portanto não pode ser retornado, verifique!"));
    QCOMPARE(refusal->titulo, QStringLiteral("Atendimento já faturado!"));
}

void tst_EmergencyCare::filterListsTheMonth()
{
    TestDatabase db;
    Hospital h(db);
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime lastMonth(QDate(now.date().year(), now.date().month(), 1).addMonths(-1), QTime(9, 0));
    const int earlier = h.admit(h.patient(QStringLiteral("ZÉ")), 10, 1, lastMonth.addDays(-1), h.unimed);
    const int later = h.admit(h.patient(QStringLiteral("ANA")), 10, 2, lastMonth.addDays(-1), h.unimed);
    EmergencyCareTransfer(*h.conecta, 1).confirm(transfer(earlier, lastMonth));
    EmergencyCareTransfer(*h.conecta, 1).confirm(transfer(later, lastMonth.addDays(1)));
    EmergencyCareReturn op(*h.conecta, 1);
    QVERIFY(op.years().contains(lastMonth.date().year()));
    const QList<EmergencyReturnRow> rows = op.filter(lastMonth.date().year(), lastMonth.date().month());
    QCOMPARE(rows.size(), 2);
    // Same admission moment: by patient name.
    QVERIFY(rows.at(0).patientName.endsWith(u" - ANA"));
    QCOMPARE(rows.at(0).admission, later);
    QCOMPARE(rows.at(1).transferDischargeAt, lastMonth);
    QVERIFY(!rows.at(0).marked);
    QCOMPARE(op.filter(now.date().year(), now.date().month()).size(), 0);
    QCOMPARE(EmergencyCareReturn::monthNames().size(), 12);
}

void tst_EmergencyCare::theFeedHearsBothMoves()
{
    // With the HL7 feed on, the move to emergency care and the way back each
    // leave their message in the outbox, in the movement's transaction.
    TestDatabase db;
    Hospital h(db);
    h.config(QStringLiteral("FL_HL7_ATIVO"), QStringLiteral("T"));
    const int admission = h.admit(h.patient(), 10, 1, diasAtras(4), h.unimed);
    const QDateTime moved = diasAtras(1);
    const EmergencyTransferResult t = EmergencyCareTransfer(*h.conecta, 1).confirm(transfer(admission, moved));
    QVERIFY(t.attendanceCode > 0);
    EmergencyCareReturn op(*h.conecta, 1);
    const EmergencyReturnResult r = op.confirm({returnRow(op, admission, moved, moved.addSecs(1800), 11)});
    QVERIFY2(!r.refusal, qPrintable(r.refusal ? r.refusal->mensagem : QString()));
    const RowSet outbox = h.c.select(
        QStringLiteral("SELECT EVENTO FROM INT_HL7_SAIDA WHERE CD_INTERNAMENTO = ? ORDER BY ID"), {admission});
    QStringList events;
    for (const QVariantList &row : outbox.rows())
        events << row.at(0).toString().trimmed();
    QCOMPARE(events.join(u' '), QStringLiteral("A01 A07 A06"));
}

CORVALIS_TEST_GUILESS_MAIN(tst_EmergencyCare)
#include "tst_EmergencyCare.moc"
