/*
 * Tests BirthRecords, which records births for an admission. It loads the admission, checks an
 * entry, saves, edits, removes and lists births, and keeps a death row for each stillbirth. Each
 * test gets a fresh TestDatabase and Hospital, and admits a mother made by the helpers below.
 * Refusals come from load and validate as an optional that holds a Recusa and the BirthField to
 * focus. save throws OperacaoRecusada and stores nothing. One test reads the stored codes back
 * through PP_INT_GET_PARTOS_PERIODO to see how they come out expanded.
 */
#include "MovementTestSupport.h"
#include "TestMain.h"

#include "BirthRecords.h"
#include "db/DatabaseError.h"
#include "services/OperacaoRecusada.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

// Lets BirthField be a QTest column type and be fetched with QFETCH.
Q_DECLARE_METATYPE(BirthField)

namespace {

// A birth that passes every check, at the moment given.
BirthEntry birth(int admission, const QDateTime &at)
{
    BirthEntry e;
    e.admission = admission;
    e.born.readDate(data(at));
    e.born.readTime(hora(at));
    e.weight = 3.25;
    e.weightUnit = QStringLiteral("KG");
    e.length = 49.5;
    e.period = 39;
    e.periodUnit = 1;
    e.declaration = QStringLiteral("12345678901");
    e.name = QStringLiteral("JOÃO D'ÁVILA");
    return e;
}

// The sex is written as text into SEXO; load refuses "MASCULINO".
int mother(Hospital &h, const QString &sex = QStringLiteral("FEMININO"))
{
    const int patient = h.patient();
    h.c.execute(QStringLiteral("UPDATE CLIENTES SET SEXO = ? WHERE REGISTRO = ?"), {sex, patient});
    return patient;
}

} // namespace

class tst_Births : public QObject
{
    Q_OBJECT
private slots:
    void loadingRefusals_data();
    void loadingRefusals();
    void checksInOrder_data();
    void checksInOrder();
    void storedAsThePeriodProcedureReadsIt_data();
    void storedAsThePeriodProcedureReadsIt();
    void stillbirthKeepsItsDeathRecord();
    void stillbirthTurnedAliveAsksAndLosesTheDeathRecord();
    void failedDeathRecordStoresNoBirth();
    void deleteRemovesBothRows();
    void listShowsTheAdmissionsBirths();
};

void tst_Births::loadingRefusals_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<BirthField>("field");
    // With an empty message, the field column is fetched but never compared.
    QTest::newRow("open, female") << "open" << QString() << BirthField::FirstControl;
    QTest::newRow("not found") << "missing"
                               << "Código de internamento inexistente, verifique!" << BirthField::Admission;
    QTest::newRow("discharged, not allowed")
        << "discharged"
        << "Para lançar partos para clientes após a alta, é necessário configurar o sistema, verifique!"
        << BirthField::FirstControl;
    QTest::newRow("discharged, allowed") << "discharged-allowed" << QString() << BirthField::FirstControl;
    QTest::newRow("male") << "male"
                          << "Este cliente está cadastrado como sendo do sexo MASCULINO, impossível continuar, "
                             "verifique!"
                          << BirthField::FirstControl;
}

void tst_Births::loadingRefusals()
{
    QFETCH(QString, situation);
    QFETCH(QString, message);
    QFETCH(BirthField, field);
    TestDatabase db;
    Hospital h(db);
    const QDateTime admitted = diasAtras(2);
    const int admission = h.admit(
        mother(h, situation == u"male" ? QStringLiteral("MASCULINO") : QStringLiteral("FEMININO")), 10, 1, admitted);
    // Both discharged rows get a discharge one day ago; only the allowed row also stores
    // FL_PARTOS_POS_ALTA as "T".
    if (situation.startsWith(u"discharged"))
        h.f.discharge(admission, diasAtras(1));
    if (situation == u"discharged-allowed")
        h.config(QStringLiteral("FL_PARTOS_POS_ALTA"), QStringLiteral("T"));
    BirthRecords op(*h.conecta, 1);
    // admission + 100 is a code with no admission, since each test admits only one.
    const int code = situation == u"missing" ? admission + 100 : admission;
    const BirthAdmission l = op.load(code);
    if (message.isEmpty()) {
        QVERIFY(!l.refusal);
        QCOMPARE(l.details.dtInternacao, admitted);
        // Stored as well.
        QVERIFY(op.save(birth(admission, admitted)) > 0);
        return;
    }
    QVERIFY(l.refusal);
    QCOMPARE(l.refusal->refusal.mensagem, message);
    // Birth refusals are of type Aviso, unlike the Informacao type used by the fee and admission
    // checks.
    QCOMPARE(l.refusal->refusal.tipo, Recusa::Tipo::Aviso);
    QCOMPARE(l.refusal->field, field);
    // Nothing is stored for it even when the screen is bypassed.
    QVERIFY_THROWS_EXCEPTION(OperacaoRecusada, op.save(birth(code, admitted)));
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_PARTOS"), 0);
}

// Each row breaks one thing in an otherwise valid entry born an hour after the admission; the
// expected field is where focus goes.
void tst_Births::checksInOrder_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::addColumn<BirthField>("field");
    using F = BirthField;
    QTest::newRow("valid") << "" << QString() << F::FirstControl;
    QTest::newRow("birth date") << "born-date"
                                << "Data/Hora de nascimento inválida, verifique!" << F::BirthDate;
    // An unreadable time gives the same message and field as an unreadable date.
    QTest::newRow("birth time") << "born-time"
                                << "Data/Hora de nascimento inválida, verifique!" << F::BirthDate;
    QTest::newRow("a minute before the admission")
        << "born-early"
        << "Data de nascimento inferior à data de internamento, verifique!" << F::BirthDate;
    // A birth at exactly the admission moment is accepted; only an earlier one is refused.
    QTest::newRow("at the admission") << "born-at-admission" << QString() << F::FirstControl;
    QTest::newRow("length 80") << "length-80" << QString() << F::FirstControl;
    // 80.9 passes and 81 fails, although the message names 80 cm as the limit.
    QTest::newRow("length 80.9") << "length-80.9" << QString() << F::FirstControl;
    QTest::newRow("length 81")
        << "length-81"
        << "Este valor é expresso em cm, o valor digitado está acima do permitido que é de 80 cm. Verifique!"
        << F::Length;
    // -1 stands for no unit chosen; 0, 1 and 2 are the units the other tests store.
    QTest::newRow("no gestation unit") << "no-unit"
                                       << "É necessário informar uma unidade para o período de gestação, verifique!"
                                       << F::PeriodUnit;
    // Both the stillborn and the death rows set alive to "F" and clear the name; here no death
    // moment is set, so it is unreadable.
    QTest::newRow("stillbirth without death moment") << "stillborn"
                                                     << "Data/Hora de óbito inválida, verifique!" << F::DeathDate;
    // Death at admission + 3540 s is one minute before the birth at + 3600 s; at exactly + 3600 s
    // it is accepted.
    QTest::newRow("death a minute before birth")
        << "death-early"
        << "Data de óbito menor que data de nascimento, verifique!" << F::DeathDate;
    QTest::newRow("death at birth") << "death-at-birth" << QString() << F::FirstControl;
}

void tst_Births::checksInOrder()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    QFETCH(BirthField, field);
    TestDatabase db;
    Hospital h(db);
    const QDateTime admitted = diasAtras(2);
    const int admission = h.admit(mother(h), 10, 1, admitted);
    BirthEntry e = birth(admission, admitted.addSecs(3600));
    if (change == u"born-date")
        e.born.readDate(QStringLiteral("32/01/2026"));
    if (change == u"born-time")
        e.born.readTime(QStringLiteral("24:61"));
    if (change == u"born-early")
        e.born = TypedMoment(admitted.addSecs(-60));
    if (change == u"born-at-admission")
        e.born = TypedMoment(admitted);
    if (change.startsWith(u"length-"))
        e.length = change.mid(7).toDouble();
    if (change == u"no-unit")
        e.periodUnit = -1;
    if (change == u"stillborn" || change.startsWith(u"death")) {
        e.alive = QStringLiteral("F");
        e.name.clear();
    }
    if (change == u"death-early")
        e.death = TypedMoment(admitted.addSecs(3540));
    if (change == u"death-at-birth")
        e.death = TypedMoment(admitted.addSecs(3600));
    BirthRecords op(*h.conecta, 1);
    // validate does not throw; the same entry given to save must then be refused with an
    // exception.
    const auto refusal = op.validate(e);
    if (message.isEmpty()) {
        QVERIFY2(!refusal, qPrintable(refusal ? refusal->refusal.mensagem : QString()));
        QVERIFY(op.save(e) > 0);
        return;
    }
    QVERIFY(refusal);
    QCOMPARE(refusal->refusal.mensagem, message);
    QCOMPARE(refusal->refusal.tipo, Recusa::Tipo::Aviso);
    QCOMPARE(refusal->field, field);
    QVERIFY_THROWS_EXCEPTION(OperacaoRecusada, op.save(e));
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_PARTOS"), 0);
}

// The entry stores one-letter codes; the period procedure returns them as words, for example "N"
// for sex as "NAO IDENTIFICADO" and "F" for alive as "NATIMORTO".
void tst_Births::storedAsThePeriodProcedureReadsIt_data()
{
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("delivery");
    QTest::addColumn<QString>("alive");
    QTest::addColumn<QString>("sexRead");
    QTest::addColumn<QString>("deliveryRead");
    QTest::addColumn<QString>("aliveRead");
    QTest::newRow("male, normal") << "M"
                                  << "N"
                                  << "T"
                                  << "MASCULINO"
                                  << "NORMAL"
                                  << "VIVO";
    QTest::newRow("female, caesarean") << "F"
                                       << "C"
                                       << "T"
                                       << "FEMININO"
                                       << "CESAREA"
                                       << "VIVO";
    QTest::newRow("not identified, stillborn") << "N"
                                               << "C"
                                               << "F"
                                               << "NAO IDENTIFICADO"
                                               << "CESAREA"
                                               << "NATIMORTO";
}

void tst_Births::storedAsThePeriodProcedureReadsIt()
{
    QFETCH(QString, sex);
    QFETCH(QString, delivery);
    QFETCH(QString, alive);
    QFETCH(QString, sexRead);
    QFETCH(QString, deliveryRead);
    QFETCH(QString, aliveRead);
    TestDatabase db;
    Hospital h(db);
    const QDateTime admitted = diasAtras(2);
    const int admission = h.admit(mother(h), 10, 1, admitted, h.unimed);
    BirthEntry e = birth(admission, admitted.addSecs(7200));
    e.sex = sex;
    e.delivery = delivery;
    e.alive = alive;
    // periodUnit 0 is stored as "D" in UND_PERIODO_GESTACAO.
    e.periodUnit = 0;
    if (alive == u"F")
        e.death = TypedMoment(admitted.addSecs(7300));
    // GEN_ID with step 0 reads the generator without moving it, so the saved id must be exactly
    // the next value.
    const int before = h.c.scalar(QStringLiteral("SELECT GEN_ID(GEN_INT_PARTOS_ID, 0) FROM RDB$DATABASE")).toInt();
    const int id = BirthRecords(*h.conecta, 1).save(e);
    QCOMPARE(id, before + 1);
    // Only the first five columns are compared: the three codes, the unit "D" and the weight unit
    // "KG".
    QCOMPARE(h.c.select(QStringLiteral("SELECT SEXO, TP_PARTO, NAT_VIVO, UND_PERIODO_GESTACAO, UND_PESO, PESO, "
                                       "ESTATURA, NM_RN, CD_DECLARACAO_NAT_VIVO, IS_PREMATURO FROM INT_PARTOS"))
                 .rows()
                 .first()
                 .mid(0, 5),
             (QVariantList {sex, delivery, alive, QStringLiteral("D"), QStringLiteral("KG")}));
    const RowSet read = h.c.select(
        QStringLiteral("SELECT ID, CD_INTERNAMENTO, DT_NASCIMENTO, SEXO, TP_PARTO, NAT_VIVO, CD_CONVENIO FROM "
                       "PP_INT_GET_PARTOS_PERIODO(?, ?)"),
        {QDateTime(admitted.date(), QTime(0, 0)), QDateTime(QDate::currentDate(), QTime(0, 0))});
    QCOMPARE(read.size(), 1);
    // CD_CONVENIO comes from the admission, so the insurer it was admitted under is returned.
    QCOMPARE(read.rows().first(),
             (QVariantList {id, admission, admitted.addSecs(7200), sexRead, deliveryRead, aliveRead, h.unimed}));
}

void tst_Births::stillbirthKeepsItsDeathRecord()
{
    TestDatabase db;
    Hospital h(db);
    const QDateTime admitted = diasAtras(2);
    const int admission = h.admit(mother(h), 10, 1, admitted);
    BirthEntry e = birth(admission, admitted.addSecs(3600));
    e.alive = QStringLiteral("F");
    e.death = TypedMoment(admitted.addSecs(3900));
    e.deathDocument = QStringLiteral("DO-7");
    e.deathNotes = QStringLiteral("anóxia");
    BirthRecords op(*h.conecta, 1);
    const int id = op.save(e);
    // The death row shares the birth's ID and admission and holds the death moment, document and
    // notes.
    QCOMPARE(h.c.select(QStringLiteral("SELECT ID, CD_INTERNAMENTO, DT_OBITO, CD_DOC_OBITO, OBSERVACOES FROM "
                                       "INT_PARTOS_OBITO"))
                 .rows(),
             (QList<QVariantList> {
                 {id, admission, admitted.addSecs(3900), QStringLiteral("DO-7"), QStringLiteral("anóxia")}}));
    // Edited and stored again: the same rows, changed.
    BirthEntry again = op.edit(id, admission);
    QCOMPARE(again.id, id);
    QVERIFY(again.stillborn());
    QCOMPARE(again.death.value(), admitted.addSecs(3900));
    QCOMPARE(again.periodUnit, 1);
    again.deathDocument = QStringLiteral("DO-8");
    // The entry is still a stillbirth, so saving it does not ask about a change.
    QVERIFY(!op.asksStillbirthChange(again));
    // Saving an edited entry returns its own id and updates it in place, leaving one birth row.
    QCOMPARE(op.save(again), id);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_PARTOS"), 1);
    QCOMPARE(h.c.scalar(QStringLiteral("SELECT CD_DOC_OBITO FROM INT_PARTOS_OBITO")).toString(),
             QStringLiteral("DO-8"));
}

void tst_Births::stillbirthTurnedAliveAsksAndLosesTheDeathRecord()
{
    TestDatabase db;
    Hospital h(db);
    const QDateTime admitted = diasAtras(2);
    const int admission = h.admit(mother(h), 10, 1, admitted);
    BirthEntry e = birth(admission, admitted.addSecs(3600));
    e.alive = QStringLiteral("F");
    e.death = TypedMoment(admitted.addSecs(3600));
    BirthRecords op(*h.conecta, 1);
    const int id = op.save(e);
    BirthEntry edited = op.edit(id, admission);
    edited.alive = QStringLiteral("T");
    // Turning a saved stillbirth alive asks before its death record is dropped.
    QVERIFY(op.asksStillbirthChange(edited));
    // A new birth never asks.
    BirthEntry fresh = birth(admission, admitted.addSecs(4000));
    QVERIFY(!op.asksStillbirthChange(fresh));
    // Saving the edit removes the death row and stores NAT_VIVO as "T".
    QCOMPARE(op.save(edited), id);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_PARTOS_OBITO"), 0);
    QCOMPARE(h.c.scalar(QStringLiteral("SELECT NAT_VIVO FROM INT_PARTOS")).toString(), QStringLiteral("T"));
}

void tst_Births::failedDeathRecordStoresNoBirth()
{
    TestDatabase db;
    Hospital h(db);
    const QDateTime admitted = diasAtras(2);
    const int admission = h.admit(mother(h), 10, 1, admitted);
    // The trigger makes every insert into INT_PARTOS_OBITO fail, so saving a stillbirth fails on
    // its second write.
    h.c.executeDefinition(QStringLiteral("CREATE EXCEPTION E_TESTE 'falha provocada'"));
    h.c.executeDefinition(QStringLiteral("CREATE TRIGGER TR_TESTE FOR INT_PARTOS_OBITO BEFORE INSERT AS "
                                         "BEGIN EXCEPTION E_TESTE; END"));
    BirthEntry e = birth(admission, admitted.addSecs(3600));
    e.alive = QStringLiteral("F");
    e.death = TypedMoment(admitted.addSecs(3600));
    // The error comes out as DatabaseError and the birth row is gone as well, so both writes are
    // undone together.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, BirthRecords(*h.conecta, 1).save(e));
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_PARTOS"), 0);
}

void tst_Births::deleteRemovesBothRows()
{
    TestDatabase db;
    Hospital h(db);
    const QDateTime admitted = diasAtras(2);
    const int admission = h.admit(mother(h), 10, 1, admitted);
    BirthRecords op(*h.conecta, 1);
    BirthEntry dead = birth(admission, admitted.addSecs(3600));
    dead.alive = QStringLiteral("F");
    dead.death = TypedMoment(admitted.addSecs(3700));
    const int stillborn = op.save(dead);
    const int alive = op.save(birth(admission, admitted.addSecs(3600)));
    // Removing the stillborn entry takes its death row with it.
    op.remove(stillborn, admission);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_PARTOS_OBITO"), 0);
    // Compares the one remaining ID with the id of the live birth, which must be the only row
    // left.
    QCOMPARE(h.count("SELECT ID FROM INT_PARTOS"), alive);
    op.remove(alive, admission);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_PARTOS"), 0);
}

void tst_Births::listShowsTheAdmissionsBirths()
{
    TestDatabase db;
    Hospital h(db);
    const QDateTime admitted = diasAtras(2);
    const int admission = h.admit(mother(h), 10, 1, admitted);
    const int other = h.admit(mother(h), 10, 2, admitted);
    BirthRecords op(*h.conecta, 1);
    BirthEntry twin = birth(admission, admitted.addSecs(3600));
    twin.sex = QStringLiteral("F");
    twin.delivery = QStringLiteral("C");
    twin.periodUnit = 2;
    op.save(twin);
    op.save(birth(admission, admitted.addSecs(3660)));
    op.save(birth(other, admitted.addSecs(3600)));
    // Only this admission's two births come back; the birth saved for the other admission is left
    // out.
    const QList<BirthListRow> rows = op.list(admission);
    QCOMPARE(rows.size(), 2);
    // The twin, saved first and born earlier, comes first; "C" is shown as "Cesárea" and unit 2 as
    // "Mes(es)".
    QCOMPARE(rows.at(0).sex, QStringLiteral("F"));
    QCOMPARE(rows.at(0).delivery, QStringLiteral("Cesárea"));
    QCOMPARE(rows.at(0).periodUnit, QStringLiteral("Mes(es)"));
    QCOMPARE(rows.at(1).periodUnit, QStringLiteral("Semana(s)"));
    // The helper's default entry is listed as alive, "Nativivo", with the birth moment it was
    // given.
    QCOMPARE(rows.at(1).alive, QStringLiteral("Nativivo"));
    QCOMPARE(rows.at(1).born, admitted.addSecs(3660));
}

CORVALIS_TEST_GUILESS_MAIN(tst_Births)
#include "tst_Births.moc"
