// The HL7 outbox as the movements write it: one message per movement, in
// the movement's own transaction, with what the peers read in each field.

#include "MovementScenario.h"

#include "AdmissionMovements.h"
#include "Hl7Outbox.h"
#include "db/DatabaseError.h"

#include <QTest>
#include <QThread>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// The events in the outbox, in delivery order ("A01 A02").
QString events(Connection &c)
{
    QStringList list;
    const RowSet rows = c.select(QStringLiteral("SELECT EVENTO FROM INT_HL7_SAIDA ORDER BY ID"));
    for (const QVariantList &row : rows.rows())
        list << row.at(0).toString().trimmed();
    return list.join(u' ');
}

QString lastMessage(Connection &c, const QString &event)
{
    return c
        .scalar(QStringLiteral("SELECT FIRST 1 MENSAGEM FROM INT_HL7_SAIDA WHERE EVENTO = ? ORDER BY ID DESC"), {event})
        .toString();
}

QString field(const QString &message, const QString &address)
{
    const QString segment = address.section(u'-', 0, 0);
    const int number = address.section(u'-', 1).toInt();
    for (const QString &line : message.split(u'\r', Qt::SkipEmptyParts)) {
        if (line.startsWith(QString(segment + u'|')))
            return line.split(u'|').value(segment == u"MSH" ? number - 1 : number);
    }
    return QStringLiteral("<no %1>").arg(segment);
}

} // namespace

class tst_Hl7Outbox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void eventsOfTheMovements_data();
    void eventsOfTheMovements();
    void transfersByWhatChanged_data();
    void transfersByWhatChanged();
    void fieldsFromTheRegisters();
    void offByDefault();
    void aMessageThatCannotBeWrittenUndoesTheMovement();
    void controlIdsFollowTheOrder();
    void twoWorkstationsAdmitAtOnce();
};

void tst_Hl7Outbox::initTestCase()
{
    TestDatabase::prepareEnvironment();
}

void tst_Hl7Outbox::eventsOfTheMovements_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");
    QTest::newRow("admission") << lines({"admit P1 10/1 -300"}) << "A01";
    QTest::newRow("to another sector") << lines({"admit P1 10/1 -300", "transfer P1 20/1 -180"}) << "A01 A02";
    QTest::newRow("bed within the room") << lines({"admit P1 10/1 -300", "transfer P1 10/2 -180"}) << "A01 A02";
    QTest::newRow("discharge") << lines({"admit P1 10/1 -300", "discharge P1 -240"}) << "A01 A03";
    QTest::newRow("death") << lines({"admit P1 10/1 -300", "death P1 -240"}) << "A01 A03";
    QTest::newRow("return") << lines({"admit P1 10/1 -300", "discharge P1 -240", "return P1 11/1 -210"})
                            << "A01 A03 A13";
    QTest::newRow("cancellation") << lines({"admit P1 10/1 -300", "cancel P1 -150"}) << "A01 A11";
    QTest::newRow("discharge moved") << lines({"admit P1 10/1 -300", "discharge P1 -240", "dischargeAt P1 -200"})
                                     << "A01 A03 A08";
    QTest::newRow("insurer after discharge")
        << lines({"admit P1 10/1 -300", "discharge P1 -240", "insurer P1 sus"}) << "A01 A03 A08";
    QTest::newRow("physician corrected in place") << lines({"admit P1 10/1 -300", "physician P1"}) << "A01 A08";
    QTest::newRow("start corrected") << lines({"admit P1 10/1 -300", "start P1 -400"}) << "A01 A08";
    QTest::newRow("a refused admission sends nothing") << lines({"admit P1 10/1 -300", "!admit P2 10/1 -100"}) << "A01";
    QTest::newRow("a refused transfer sends nothing")
        << lines({"admit P1 10/1 -300", "admit P2 20/1 -300", "!transfer P1 20/1 -100"}) << "A01 A01";
    QTest::newRow("a day of two patients")
        << lines({"admit P1 10/1 -600", "admit P2 10/2 -500", "transfer P1 20/1 -400", "discharge P2 -300",
                  "return P2 11/1 -200", "death P1 -100"})
        << "A01 A01 A02 A03 A13 A03";
}

void tst_Hl7Outbox::eventsOfTheMovements()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    TestDatabase db;
    Hospital h(db);
    h.config(QStringLiteral("FL_HL7_ATIVO"), QStringLiteral("T"));
    MovementScenario scenario(h, db);
    scenario.run(steps);
    QCOMPARE(events(h.c), expected);
}

void tst_Hl7Outbox::transfersByWhatChanged_data()
{
    QTest::addColumn<bool>("physician");
    QTest::addColumn<bool>("bed");
    QTest::addColumn<bool>("insurer");
    QTest::addColumn<QString>("expected");
    QTest::newRow("physician") << true << false << false << "A01 A54";
    QTest::newRow("bed") << false << true << false << "A01 A02";
    QTest::newRow("insurer") << false << false << true << "A01 A08";
    QTest::newRow("bed and physician") << true << true << false << "A01 A02 A54";
    QTest::newRow("everything") << true << true << true << "A01 A02 A54 A08";
    QTest::newRow("nothing") << false << false << false << "A01";
}

void tst_Hl7Outbox::transfersByWhatChanged()
{
    QFETCH(bool, physician);
    QFETCH(bool, bed);
    QFETCH(bool, insurer);
    QFETCH(QString, expected);
    TestDatabase db;
    Hospital h(db);
    h.config(QStringLiteral("FL_HL7_ATIVO"), QStringLiteral("T"));
    const int adm = h.admit(h.paciente(), 10, 1, minutosAtras(300));
    AdmissionMovements(h.c, 1).TransfereInternacao(adm,
                                                   {.insurer = insurer ? h.unimed : 1,
                                                    .specialty = h.especialidade,
                                                    .physician = physician ? h.medico2 : h.medico,
                                                    .sector = h.setor,
                                                    .room = 10,
                                                    .bed = bed ? 2 : 1},
                                                   minutosAtras(100));
    QCOMPARE(events(h.c), expected);
}

void tst_Hl7Outbox::fieldsFromTheRegisters()
{
    TestDatabase db;
    Hospital h(db);
    h.config(QStringLiteral("FL_HL7_ATIVO"), QStringLiteral("T"));
    h.config(QStringLiteral("FL_CNES_HOSPITAL"), QStringLiteral("2384299"));
    const int p = h.f.patient(QStringLiteral("ANA LÚCIA"), QDate(1961, 4, 9), QStringLiteral("7001"));
    h.c.execute(QStringLiteral("UPDATE CLIENTES SET MAE = 'JOANA D''ARC', CPF_CLI = '111.222.333-96', SEXO = 'F' "
                               "WHERE REGISTRO = ?"),
                {p});
    h.c.execute(QStringLiteral("INSERT INTO INT_CONVENIOS_CLIENTE (CD_CLIENTE, CD_CONVENIO, MATRICULA) "
                               "VALUES (?, 1, '898001234567890')"),
                {p});
    h.c.execute(QStringLiteral("UPDATE MEDICOS SET CRM = '4321' WHERE COD = ?"), {h.medico});
    const QDateTime admitted = minutosAtras(300);
    const int adm = h.admit(p, 10, 1, admitted);

    const QString a01 = lastMessage(h.c, QStringLiteral("A01"));
    QCOMPARE(field(a01, QStringLiteral("MSH-4")), QStringLiteral("2384299"));
    QCOMPARE(field(a01, QStringLiteral("PID-3")),
             QStringLiteral("7001^^^CORVALIS^MR~11122233396^^^BRA^NNBRA~898001234567890^^^SUS^HC"));
    QCOMPARE(field(a01, QStringLiteral("PID-5")), QStringLiteral("ANA LÚCIA^^^^^^L"));
    QCOMPARE(field(a01, QStringLiteral("PID-6")), QStringLiteral("JOANA D'ARC"));
    QCOMPARE(field(a01, QStringLiteral("PID-7")), QStringLiteral("19610409"));
    QCOMPARE(field(a01, QStringLiteral("PID-8")), QStringLiteral("F"));
    QCOMPARE(field(a01, QStringLiteral("PV1-3")), QStringLiteral("%1^10^1^2384299").arg(h.setor));
    QCOMPARE(field(a01, QStringLiteral("PV1-7")), QStringLiteral("4321^Dr. Álvaro D'Ávila^^^^^^^CRM"));
    QCOMPARE(field(a01, QStringLiteral("PV1-19")), QString::number(adm));
    QCOMPARE(field(a01, QStringLiteral("PV1-44")), admitted.toString(QStringLiteral("yyyyMMddHHmmss")));
    QCOMPARE(field(a01, QStringLiteral("IN1-3")), QStringLiteral("1"));

    AdmissionMovements(h.c, 1).TransfereInternacao(
        adm,
        {.insurer = 1, .specialty = h.especialidade, .physician = h.medico, .sector = h.outro, .room = 20, .bed = 1},
        minutosAtras(200));
    const QString a02 = lastMessage(h.c, QStringLiteral("A02"));
    QCOMPARE(field(a02, QStringLiteral("PV1-3")), QStringLiteral("%1^20^1^2384299").arg(h.outro));
    QCOMPARE(field(a02, QStringLiteral("PV1-6")), QStringLiteral("%1^10^1^2384299").arg(h.setor));

    const QDateTime died = minutosAtras(100);
    DischargePatient(*h.conecta, 1).confirm(h.alta(adm, died, 41));
    const QString a03 = lastMessage(h.c, QStringLiteral("A03"));
    QCOMPARE(field(a03, QStringLiteral("PV1-36")), QStringLiteral("41"));
    QCOMPARE(field(a03, QStringLiteral("PV1-45")), died.toString(QStringLiteral("yyyyMMddHHmm00")));
    QCOMPARE(field(a03, QStringLiteral("PID-30")), QStringLiteral("Y"));
    QCOMPARE(field(a03, QStringLiteral("PID-29")), died.toString(QStringLiteral("yyyyMMddHHmm00")));
    QCOMPARE(field(a03, QStringLiteral("EVN-6")), died.toString(QStringLiteral("yyyyMMddHHmm00")));
}

void tst_Hl7Outbox::offByDefault()
{
    TestDatabase db;
    Hospital h(db);
    h.admit(h.paciente(), 10, 1, minutosAtras(300));
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_HL7_SAIDA"), 0);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS"), 1);
}

void tst_Hl7Outbox::aMessageThatCannotBeWrittenUndoesTheMovement()
{
    TestDatabase db;
    Hospital h(db);
    h.config(QStringLiteral("FL_HL7_ATIVO"), QStringLiteral("T"));
    // The row the next message would take is already there.
    h.c.execute(QStringLiteral("INSERT INTO INT_HL7_SAIDA (ID, EVENTO, CD_CONTROLE, MENSAGEM) "
                               "VALUES (1, 'A01', 'X', 'MSH|')"));
    const int p = h.paciente();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, h.admit(p, 10, 1, minutosAtras(300)));
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS"), 0);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV"), 0);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_HL7_SAIDA"), 1);
}

void tst_Hl7Outbox::controlIdsFollowTheOrder()
{
    TestDatabase db;
    Hospital h(db);
    h.config(QStringLiteral("FL_HL7_ATIVO"), QStringLiteral("T"));
    h.admit(h.paciente(), 10, 1, minutosAtras(300));
    h.admit(h.paciente(), 10, 2, minutosAtras(200));
    const RowSet rows = h.c.select(QStringLiteral("SELECT ID, CD_CONTROLE, MENSAGEM FROM INT_HL7_SAIDA ORDER BY ID"));
    QCOMPARE(rows.size(), 2);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows.value(i, 0).toInt(), int(i + 1));
        QCOMPARE(rows.value(i, 1).toString(), Hl7Outbox::controlId(int(i + 1)));
        QCOMPARE(field(rows.value(i, 2).toString(), QStringLiteral("MSH-10")), rows.value(i, 1).toString());
    }
}

void tst_Hl7Outbox::twoWorkstationsAdmitAtOnce()
{
    // A workstation's admission has written its message and not yet
    // committed when another workstation admits: the other one waits (or
    // starts after the commit); both admissions stand, each with its
    // message, and the messages are numbered in the order they committed, so
    // a sender that already passed a number never meets a message committed
    // later below it.
    TestDatabase db;
    Hospital h(db);
    h.config(QStringLiteral("FL_HL7_ATIVO"), QStringLiteral("T"));
    const int first = h.paciente();
    const int second = h.paciente();
    const DatabaseTarget target = db.mainTarget();
    int otherAdmission = 0;
    QString otherFailure;
    QThread *other = nullptr;
    int held = 0;
    {
        Transaction open(h.c);
        held = h.admit(first, 10, 1, minutosAtras(300));
        other = QThread::create([&] {
            Connection c(QStringLiteral("segunda-estacao"), target);
            c.open();
            try {
                otherAdmission = AdmissionMovements(c, 1).NovaInternacao({.patient = second,
                                                                          .placement = {.insurer = 1,
                                                                                        .specialty = h.especialidade,
                                                                                        .physician = h.medico,
                                                                                        .sector = h.outro,
                                                                                        .room = 20,
                                                                                        .bed = 1},
                                                                          .moment = minutosAtras(200)});
            } catch (const std::exception &error) {
                otherFailure = QString::fromUtf8(error.what());
            }
        });
        other->start();
        QThread::msleep(300);
        open.commit();
    }
    QVERIFY(other->wait(60000));
    delete other;
    QVERIFY2(otherAdmission > 0, qPrintable(otherFailure));
    const RowSet rows = h.c.select(QStringLiteral("SELECT ID, CD_INTERNAMENTO FROM INT_HL7_SAIDA ORDER BY ID"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.value(0, 1).toInt(), held);
    QCOMPARE(rows.value(1, 1).toInt(), otherAdmission);
    QCOMPARE(rows.value(1, 0).toInt(), rows.value(0, 0).toInt() + 1);
}

QTEST_GUILESS_MAIN(tst_Hl7Outbox)
#include "tst_Hl7Outbox.moc"
