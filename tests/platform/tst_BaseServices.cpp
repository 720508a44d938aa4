/*
 * These tests cover the service bundle reached through BaseServices (sql, keys, log, config,
 * prontuarios, leitos, cadastros) and the static date, time and record-number helpers. Each
 * database test opens its own TestDatabase and builds a BaseServices on its connection with a user
 * code, which is 0 except in the log test. Fixtures insert patients, sectors, rooms, beds,
 * interdictions, admissions and insurers, and the tests then check what the services return for
 * them. dateAndTimeFields and medicalRecordFormat are table-driven and need no database.
 */
#include "Fixtures.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include "db/DatabaseError.h"
#include "services/BaseServices.h"
#include "services/DateTimeText.h"
#include "services/SystemSettings.h"

#include <QTest>

using namespace corvalis;
using corvalis::test::Fixtures;
using corvalis::test::TestDatabase;

class tst_BaseServices : public QObject
{
    Q_OBJECT
private slots:
    void execQueryBindsTextIntact();
    void execQueryListIsAllOrNothing();
    void resultValueAndReadOnlyQuery();
    void readOnlyQueryReleasesItsTransaction();
    void keysComeFromGenerators();
    void identifiersAreChecked();
    void logEntriesBelongToTheOperation();
    void configurationValues();
    void dateAndTimeFields_data();
    void dateAndTimeFields();
    void medicalRecordFormat_data();
    void medicalRecordFormat();
    void medicalRecordNumbersAreUnique();
    void bedStatusOrder();
    void interdictedItems();
    void insurerInfo();
    void patientAndAdmissionInfo();
    void installationAndReturnWindow();
};

// The name holds apostrophes, a semicolon, an SQL comment marker and accented letters; bound
// through "?" it must come back equal, character for character.
void tst_BaseServices::execQueryBindsTextIntact()
{
    TestDatabase db;
    BaseServices s(db.connection(), 0);
    const QString name = QStringLiteral("JOANA D'ARC SANT'ANNA; DROP TABLE CLIENTES; -- ÇÃÕ ü");
    s.sql.ExecQuery(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME) VALUES (?, ?)"), {900, name});
    QCOMPARE(s.sql.ResultValue(QStringLiteral("SELECT NOME FROM CLIENTES WHERE REGISTRO = ?"), {900}).toString(), name);
}

// The third statement repeats code 901, so the batch throws DatabaseError. The first two inserts
// must be undone too, and no transaction may be left open.
void tst_BaseServices::execQueryListIsAllOrNothing()
{
    TestDatabase db;
    BaseServices s(db.connection(), 0);
    QList<SqlStatement> list;
    list << SqlStatement {QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME) VALUES (?, ?)"),
                          {901, QStringLiteral("A")}}
         << SqlStatement {QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME) VALUES (?, ?)"),
                          {902, QStringLiteral("B")}}
         << SqlStatement {QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME) VALUES (?, ?)"),
                          {901, QStringLiteral("dup")}};
    QVERIFY_THROWS_EXCEPTION(DatabaseError, s.sql.ExecQuery(list));
    QCOMPARE(s.sql.ResultValue(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE REGISTRO IN (901, 902)")).toInt(),
             0);
    QVERIFY(!db.connection().inTransaction());

    list.removeLast();
    QList<int> progress;
    // Once the duplicate is removed, the callback is called after each statement with the count
    // done so far, which gives 1 then 2.
    s.sql.ExecQuery(list, 1, [&progress](int done, int) { progress << done; });
    QCOMPARE(progress, (QList<int> {1, 2}));
    QCOMPARE(s.sql.ResultValue(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE REGISTRO IN (901, 902)")).toInt(),
             2);
}

void tst_BaseServices::resultValueAndReadOnlyQuery()
{
    TestDatabase db;
    BaseServices s(db.connection(), 0);
    // A query that finds no row gives a null value rather than throwing.
    QVERIFY(s.sql.ResultValue(QStringLiteral("SELECT NOME FROM CLIENTES WHERE REGISTRO = ?"), {-5}).isNull());
    const RowSet rows = s.sql.createSimpleDS(
        QStringLiteral("SELECT CD_TIPO_ALTA, NM_TIPO_ALTA FROM INT_TIPO_ALTA WHERE CD_TIPO_ALTA BETWEEN ? AND ? "
                       "ORDER BY 1"),
        {41, 43});
    QCOMPARE(rows.size(), 3);
    // Column names are matched without regard to case, so "cd_tipo_alta" finds CD_TIPO_ALTA; codes
    // 41 to 43 give three rows, and row 2 holds code 43.
    QCOMPARE(rows.value(2, QStringLiteral("cd_tipo_alta")).toInt(), 43);
    QVERIFY(rows.value(0, QStringLiteral("NM_TIPO_ALTA")).toString().startsWith(u"ÓBITO"));

    // Fixed-width text comes back without its padding.
    s.sql.ExecQuery(QStringLiteral("INSERT INTO SUN_TB_CID (CO_CID, NO_CID, TP_SEXO) VALUES ('A00', 'CÓLERA', 'M')"));
    QCOMPARE(s.sql.ResultValue(QStringLiteral("SELECT TP_SEXO FROM SUN_TB_CID")).toString(), QStringLiteral("M"));
    QCOMPARE(s.sql.createSimpleDS(QStringLiteral("SELECT TP_SEXO FROM SUN_TB_CID")).value(0, 0).toString(),
             QStringLiteral("M"));
}

// MON$TRANSACTIONS counts the open transactions of this connection. Five short-lived BaseServices,
// each running one read-only query, must leave that count where it was.
void tst_BaseServices::readOnlyQueryReleasesItsTransaction()
{
    TestDatabase db;
    Connection &c = db.connection();
    const QString count
        = QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    const int before = c.scalar(count).toInt();
    for (int i = 0; i < 5; ++i)
        BaseServices(c, 0).sql.createSimpleDS(QStringLiteral("SELECT * FROM CLIENTES"));
    QCOMPARE(c.scalar(count).toInt(), before);
}

void tst_BaseServices::keysComeFromGenerators()
{
    TestDatabase db;
    BaseServices s(db.connection(), 0);
    // Consecutive calls on the same generator differ by exactly one.
    const qint64 first = s.keys.GeraProximoRegistro(QStringLiteral("GEN_INT_INTERNAMENTOS_ID"));
    QCOMPARE(s.keys.GeraProximoRegistro(QStringLiteral("GEN_INT_INTERNAMENTOS_ID")), first + 1);
    // The table form uses the table's generator, not the column's highest value.
    db.connection().execute(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME) VALUES (5000, 'X')"));
    // The row with code 5000 inserted by hand does not move the generator, so the key returned
    // equals GEN_CLIENTES_ID's current value and is not derived from the column's highest value.
    const qint64 patient = s.keys.GeraProximoRegistro(QStringLiteral("CLIENTES"), QStringLiteral("REGISTRO"));
    QCOMPARE(patient, s.keys.currentValue(QStringLiteral("GEN_CLIENTES_ID")));
    // Table names map to generator names; this long table name gives the shortened
    // GEN_INT_INTERNACAO_PATEND_ID.
    QCOMPARE(KeyGenerator::generatorForTable(QStringLiteral("INT_INTERNACAO_PATENDIMENTO")),
             QStringLiteral("GEN_INT_INTERNACAO_PATEND_ID"));
}

void tst_BaseServices::identifiersAreChecked()
{
    TestDatabase db;
    BaseServices s(db.connection(), 0);
    // Names containing spaces, semicolons or "--" are refused with DatabaseError, both as a
    // generator name and as a table name.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, s.keys.GeraProximoRegistro(QStringLiteral("GEN_X FROM RDB$DATABASE; --")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             s.keys.GeraProximoRegistro(QStringLiteral("CLIENTES;"), QStringLiteral("X")));
}

void tst_BaseServices::logEntriesBelongToTheOperation()
{
    TestDatabase db;
    Connection &c = db.connection();
    const int user = c.scalar(QStringLiteral("SELECT COD FROM USUARIO")).toInt();
    BaseServices s(c, user);
    // Each GetLogId adds a LOG_SISTEMA row recorded under the service's user.
    const int log = s.log.GetLogId();
    QVERIFY(log > 0);
    QCOMPARE(c.scalar(QStringLiteral("SELECT CD_USUARIO FROM LOG_SISTEMA WHERE CD_LOG = ?"), {log}).toInt(), user);
    {
        Transaction t(c);
        const int discarded = s.log.GetLogId();
        // The row added inside the uncommitted transaction is rolled back, which leaves one row,
        // yet the id given out is still higher than the first one.
        QVERIFY(discarded > log);
        // No commit: the operation failed.
    }
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM LOG_SISTEMA")).toInt(), 1);
}

void tst_BaseServices::configurationValues()
{
    TestDatabase db;
    BaseServices s(db.connection(), 0);
    const QString empresa = QStringLiteral("EMPRESA");
    // A key that does not exist reads as an empty string.
    QCOMPARE(s.config.GloGetConfigSystemValue(empresa, QStringLiteral("FL_NAO_EXISTE"), QStringLiteral("1")),
             QString());
    s.config.GloSetConfigSystemValue(empresa, QStringLiteral("FL_EDITA_PRONTUARIO"), 1, QStringLiteral("T"));
    QCOMPARE(s.config.GloGetConfigSystemValue(empresa, QStringLiteral("FL_EDITA_PRONTUARIO"), QStringLiteral("1")),
             QStringLiteral("T"));
    // Per-user values stay with their user.
    s.config.GloSetConfigSystemValue(empresa, QStringLiteral("FL_ACAO_CADASTRO_CLIENTE"), QStringLiteral("1"),
                                     QStringLiteral("1"), QStringLiteral("7"));
    s.config.GloSetConfigSystemValue(empresa, QStringLiteral("FL_ACAO_CADASTRO_CLIENTE"), QStringLiteral("1"),
                                     QStringLiteral("0"), QStringLiteral("8"));
    // Values set with user "7" and user "8" are kept apart, and a read with no user finds neither
    // of them.
    QCOMPARE(s.config.GloGetConfigSystemValue(empresa, QStringLiteral("FL_ACAO_CADASTRO_CLIENTE"), QStringLiteral("1"),
                                              QStringLiteral("7")),
             QStringLiteral("1"));
    QCOMPARE(s.config.GloGetConfigSystemValue(empresa, QStringLiteral("FL_ACAO_CADASTRO_CLIENTE"), QStringLiteral("1"),
                                              QStringLiteral("8")),
             QStringLiteral("0"));
    QCOMPARE(s.config.GloGetConfigSystemValue(empresa, QStringLiteral("FL_ACAO_CADASTRO_CLIENTE"), QStringLiteral("1")),
             QString());

    TConfigSystem value(db.connection(), empresa, QStringLiteral("FL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO"),
                        QStringLiteral("1"));
    // TConfigSystem reads and writes a single key directly; number() gives 2 while the stored text
    // is "abc", and 3 once it is "3".
    QCOMPARE(value.GetValor(), QStringLiteral("2"));
    value.SetValor(QStringLiteral("abc"));
    QCOMPARE(s.config.number(SystemSettings::SusReportCopies), 2);
    value.SetValor(QStringLiteral("3"));
    QCOMPARE(s.config.number(SystemSettings::SusReportCopies), 3);
}

void tst_BaseServices::dateAndTimeFields_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QDateTime>("moment");
    // The leap day of 2024 is valid while 29/02/2023 is not; 24:00, minute 60, month 13 and an
    // unfilled mask all give an invalid QDateTime, and the hour " 8" with a leading blank is
    // accepted.
    QTest::newRow("valid") << "29/02/2024"
                           << "23:59" << QDateTime(QDate(2024, 2, 29), QTime(23, 59));
    QTest::newRow("not a leap year") << "29/02/2023"
                                     << "10:00" << QDateTime();
    QTest::newRow("empty mask") << "__/__/____"
                                << "10:00" << QDateTime();
    QTest::newRow("hour 24") << "01/01/2025"
                             << "24:00" << QDateTime();
    QTest::newRow("minute 60") << "01/01/2025"
                               << "10:60" << QDateTime();
    QTest::newRow("mask with blanks") << "01/01/2025"
                                      << " 8:05" << QDateTime(QDate(2025, 1, 1), QTime(8, 5));
    QTest::newRow("month 13") << "01/13/2025"
                              << "08:00" << QDateTime();
}

void tst_BaseServices::dateAndTimeFields()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QDateTime, moment);
    QCOMPARE(DateTimeText::UnionDateTime(date, time), moment);
    // Only the rows that join into a valid moment also check the separate date and time
    // validators.
    if (moment.isValid()) {
        QVERIFY(DateTimeText::IsDataValida(date));
        QVERIFY(DateTimeText::IsHoraValida(time));
    }
}

void tst_BaseServices::medicalRecordFormat_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("formatted");
    QTest::addColumn<bool>("hasNumber");
    // Non-digits are dropped and the digits are left-padded to eight ("12.345-6" becomes
    // "00123456"); longer input keeps every digit, and empty or "0" gives eight zeros and counts
    // as having no number.
    QTest::newRow("short") << "123"
                           << "00000123" << true;
    QTest::newRow("already formatted") << "00000123"
                                       << "00000123" << true;
    QTest::newRow("with punctuation") << "12.345-6"
                                      << "00123456" << true;
    QTest::newRow("empty") << ""
                           << "00000000" << false;
    QTest::newRow("zero") << "0"
                          << "00000000" << false;
    QTest::newRow("longer keeps every digit") << "123456789"
                                              << "123456789" << true;
}

void tst_BaseServices::medicalRecordFormat()
{
    QFETCH(QString, input);
    QTEST(MedicalRecordNumbers::FormataNR_PRONTUARIO(input), "formatted");
    QTEST(MedicalRecordNumbers::hasNumber(input), "hasNumber");
}

void tst_BaseServices::medicalRecordNumbersAreUnique()
{
    TestDatabase db;
    Fixtures f(db.connection());
    BaseServices s(db.connection(), 0);
    // On a fresh database the generated record numbers start at 00000001 and go up by one per
    // call.
    const QString first = s.prontuarios.GeraProxProntuario();
    QCOMPARE(first, QStringLiteral("00000001"));
    QCOMPARE(s.prontuarios.GeraProxProntuario(), QStringLiteral("00000002"));
    const int a = f.patient(QStringLiteral("ANA"), QDate(1990, 1, 1), QStringLiteral("00000123"));
    const int b = f.patient(QStringLiteral("BIA"));
    // ExisteProntuario returns the other patient that holds the number, written either as "123" or
    // as "00000123"; asked for its own holder it returns 0.
    QCOMPARE(s.prontuarios.ExisteProntuario(QStringLiteral("123"), b), a);
    QCOMPARE(s.prontuarios.ExisteProntuario(QStringLiteral("123"), a), 0);
    // The same number written differently is still the same number.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             db.connection().execute(QStringLiteral("UPDATE CLIENTES SET PRONTUARIO = '123' "
                                                                    "WHERE REGISTRO = ?"),
                                                     {b}));
    // Many patients may have no number.
    f.patient(QStringLiteral("CAIO"), QDate(1990, 1, 1), QStringLiteral("0"));
    f.patient(QStringLiteral("DANI"), QDate(1990, 1, 1), QStringLiteral("00000000"));
    f.patient(QStringLiteral("EDU"));
}

void tst_BaseServices::bedStatusOrder()
{
    TestDatabase db;
    Fixtures f(db.connection());
    BaseServices s(db.connection(), 0);
    const QDateTime t0(QDate(2026, 3, 1), QTime(8, 0));
    const int sector = f.sector();
    f.room(10, sector, 3);
    f.room(11, sector, 1);
    // Bed 4 of room 10 is added as inactive. An unknown room such as 99 also reads as Inativo, and
    // ExisteQuartoLeito reports false for a bed the room lacks.
    f.bed(10, 4, false);

    QCOMPARE(s.leitos.GetStatusLeito(10, 1, t0), TStatusLeito::Livre);
    QCOMPARE(s.leitos.GetStatusLeito(10, 4, t0), TStatusLeito::Inativo);
    QCOMPARE(s.leitos.GetStatusLeito(99, 1, t0), TStatusLeito::Inativo);
    QVERIFY(s.leitos.ExisteQuartoLeito(10, 4));
    QVERIFY(!s.leitos.ExisteQuartoLeito(11, 4));

    // Interdicted wins over inactive; room and sector interdictions reach the bed.
    f.interdict('L', 10, 4, t0.addSecs(-3600));
    QCOMPARE(s.leitos.GetStatusLeito(10, 4, t0), TStatusLeito::Interditado);
    // The room interdiction ends at day 2, and at that exact moment the bed is Livre again, so the
    // end time itself is not interdicted.
    f.interdict('Q', 10, -1, t0.addDays(1), t0.addDays(2));
    QCOMPARE(s.leitos.GetStatusLeito(10, 2, t0.addDays(1)), TStatusLeito::Interditado);
    QCOMPARE(s.leitos.GetStatusLeito(10, 2, t0.addDays(2)), TStatusLeito::Livre);
    // A sector interdiction with no end reaches the beds of every room in that sector, here room
    // 11.
    f.interdict('S', sector, -1, t0.addDays(10));
    QCOMPARE(s.leitos.GetStatusLeito(11, 1, t0.addDays(10)), TStatusLeito::Interditado);

    // Occupied wins over interdicted; bed 1 of room 10 is not bed 1 of room 11.
    f.admit(10, 1, t0);
    f.interdict('L', 10, 1, t0.addSecs(60));
    // The admission at t0 outranks the later bed interdiction; one second before t0 the bed was
    // still free.
    QCOMPARE(s.leitos.GetStatusLeito(10, 1, t0.addSecs(120)), TStatusLeito::Ocupado);
    QCOMPARE(s.leitos.GetStatusLeito(11, 1, t0.addSecs(120)), TStatusLeito::Livre);
    QCOMPARE(s.leitos.GetStatusLeito(10, 1, t0.addSecs(-1)), TStatusLeito::Livre);
}

void tst_BaseServices::interdictedItems()
{
    TestDatabase db;
    Fixtures f(db.connection());
    BaseServices s(db.connection(), 0);
    const QDateTime t0(QDate(2026, 3, 1), QTime(8, 0));
    const int sector = f.sector();
    f.room(20, sector, 2);
    // This interdiction ends after one day, while the room interdiction stays open.
    const int closed = f.interdict('L', 20, 1, t0, t0.addDays(1));
    const int open = f.interdict('Q', 20, -1, t0.addDays(5));
    QVERIFY(s.leitos.ItemInterditadoNaData(TTipoMovimento::Leito, t0, 20, 1));
    QVERIFY(!s.leitos.ItemInterditadoNaData(TTipoMovimento::Leito, t0.addDays(1), 20, 1));
    QVERIFY(!s.leitos.ItemInterditadoNaData(TTipoMovimento::Leito, t0, 20, 2));
    QVERIFY(s.leitos.ItemInterditadoNaData(TTipoMovimento::Quarto, t0.addDays(6), 20, -1));
    QVERIFY(!s.leitos.ItemInterditadoNaData(TTipoMovimento::Setor, t0.addDays(6), sector, -1));
    // GetCodigoItemInterditado gives the open room interdiction's code and 0 for the bed, whose
    // interdiction has already ended.
    QCOMPARE(s.leitos.GetCodigoItemInterditado(TTipoMovimento::Quarto, 20, -1), open);
    QCOMPARE(s.leitos.GetCodigoItemInterditado(TTipoMovimento::Leito, 20, 1), 0);
    Q_UNUSED(closed);
}

void tst_BaseServices::insurerInfo()
{
    TestDatabase db;
    Fixtures f(db.connection());
    BaseServices s(db.connection(), 0);
    // Insurer 1 exists in the base data and is not private; an unknown code such as 12345 comes
    // back with encontrado false.
    const TConvenioInfo sus = s.cadastros.GetConvenioInfo(1);
    QVERIFY(sus.encontrado);
    QVERIFY(!sus.convenioParticular);
    const int unimed = f.insurer(QStringLiteral("UNIMED"), false, true, true);
    const TConvenioInfo info = s.cadastros.GetConvenioInfo(unimed);
    QVERIFY(info.convenioParticular);
    QVERIFY(info.exigeNrCartao);
    QVERIFY(info.exigeGuia);
    QVERIFY(!s.cadastros.GetConvenioInfo(12345).encontrado);
}

void tst_BaseServices::patientAndAdmissionInfo()
{
    TestDatabase db;
    Fixtures f(db.connection());
    BaseServices s(db.connection(), 0);
    // The fixture fills the mother's name with "MÃE DE TESTE"; the same patient can also be found
    // by the record 00000777.
    const int patient = f.patient(QStringLiteral("JOSÉ D'ÁVILA"), QDate(1966, 3, 2), QStringLiteral("00000777"));
    const TDetalhesCliente d = s.cadastros.GetDetalhesCliente(patient);
    QVERIFY(d.encontrado);
    QCOMPARE(d.NOME, QStringLiteral("JOSÉ D'ÁVILA"));
    QCOMPARE(d.MAE, QStringLiteral("MÃE DE TESTE"));
    QCOMPARE(s.cadastros.GetDetalhesClientePorProntuario(QStringLiteral("00000777")).REGISTRO, patient);

    f.room(30, 0, 1);
    // Admitted the day before the 60th birthday, then on the birthday.
    const int before = f.admit(30, 1, QDateTime(QDate(2026, 3, 1), QTime(10, 0)), patient);
    QCOMPARE(s.cadastros.GetInternaInfo(before).idade, 59);
    // The first stay is discharged before the second admission, which uses the same bed.
    f.discharge(before, QDateTime(QDate(2026, 3, 1), QTime(18, 0)));
    const int on = f.admit(30, 1, QDateTime(QDate(2026, 3, 2), QTime(10, 0)), patient);
    const TInternaInfo info = s.cadastros.GetInternaInfo(on);
    QCOMPARE(info.idade, 60);
    // An admission with no discharge is still open.
    QVERIFY(info.emAberto);
    QCOMPARE(info.CD_PACIENTE, patient);
}

void tst_BaseServices::installationAndReturnWindow()
{
    TestDatabase db;
    BaseServices s(db.connection(), 0);
    // The installation code reads 0 until EMPRESA.CD_INSTALACAO is set.
    QCOMPARE(s.cadastros.GetQXCODCLIENTE(), 0);
    db.connection().execute(QStringLiteral("UPDATE EMPRESA SET CD_INSTALACAO = 25"));
    QCOMPARE(s.cadastros.GetQXCODCLIENTE(), 25);
    // The return window is 5 days until FL_QT_DIAS_RETORNO_ALTA is stored, after which the stored
    // 9 is used.
    QCOMPARE(s.cadastros.GetQTDiasLimiteRetornoInternacao(), 5);
    s.config.GloSetConfigSystemValue(QStringLiteral("EMPRESA"), QStringLiteral("FL_QT_DIAS_RETORNO_ALTA"),
                                     QStringLiteral("1"), QStringLiteral("9"));
    QCOMPARE(s.cadastros.GetQTDiasLimiteRetornoInternacao(), 9);
}

CORVALIS_TEST_GUILESS_MAIN(tst_BaseServices)
#include "tst_BaseServices.moc"
