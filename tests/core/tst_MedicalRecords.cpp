/*
 * Tests for MedicalRecordOperations, each run against a fresh TestDatabase with both the main and
 * the SUS connections opened through conecta. Each case seeds patients with Fixtures, calls one
 * operation and then reads the outcome back by SQL or from the key generator. GeraProntuario must
 * give the next free eight-digit number only to patients without one.
 * UpdateProntuarioClienteInternaSUS must pad a number and write it to old admissions and to the
 * SUS database. SetProntuarioValue may move the sequence only to a free numeric value.
 */
#include "Fixtures.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include "MedicalRecordOperations.h"
#include "db/TFrmConecta.h"
#include "services/KeyGenerator.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

class tst_MedicalRecords : public QObject
{
    Q_OBJECT
private slots:
    void newNumbersOnlyForPatientsWithout_data();
    void newNumbersOnlyForPatientsWithout();
    void numbersHeldByOthersAreSkipped();
    void numberReachesOldAdmissionsAndSusDatabase();
    void sequenceStart_data();
    void sequenceStart();
};

namespace {

// Builds a TFrmConecta over the test database's main and SUS targets and connects it before
// returning, so each test gets both connections already open.
std::unique_ptr<TFrmConecta> conecta(TestDatabase &db)
{
    ConnectionSettings settings;
    settings.main = db.mainTarget();
    settings.sus = db.susTarget();
    auto c = std::make_unique<TFrmConecta>(settings, QStringLiteral("prontuario"));
    c->conectar();
    return c;
}

} // namespace

void tst_MedicalRecords::newNumbersOnlyForPatientsWithout_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("made");
    // Empty, "0" and all-zero stored values all count as having no number, so 00000001 is made; a
    // real number yields an empty result.
    QTest::newRow("empty") << ""
                           << "00000001";
    QTest::newRow("zero") << "0"
                          << "00000001";
    QTest::newRow("zeros") << "00000000"
                           << "00000001";
    QTest::newRow("has a number with leading zeros") << "00000042"
                                                     << "";
}

void tst_MedicalRecords::newNumbersOnlyForPatientsWithout()
{
    QFETCH(QString, stored);
    QFETCH(QString, made);
    TestDatabase db;
    auto c = conecta(db);
    const int patient = Fixtures(c->SQLCnPrincipal()).patient(QStringLiteral("ANA"), QDate(1990, 1, 1), stored);
    QCOMPARE(MedicalRecordOperations(*c).GeraProntuario(patient), made);
    const QString now = c->SQLCnPrincipal()
                            .scalar(QStringLiteral("SELECT PRONTUARIO FROM CLIENTES WHERE REGISTRO = ?"), {patient})
                            .toString();
    // When nothing was made, the stored value must be left untouched, leading zeros included.
    QCOMPARE(now, made.isEmpty() ? stored : made);
}

void tst_MedicalRecords::numbersHeldByOthersAreSkipped()
{
    TestDatabase db;
    auto c = conecta(db);
    Fixtures f(c->SQLCnPrincipal());
    // Stored "1" and "00000002" are both taken, so the unpadded 1 also blocks 00000001 and the
    // next free number is 00000003.
    f.patient(QStringLiteral("TEM O 1"), QDate(1990, 1, 1), QStringLiteral("1"));
    f.patient(QStringLiteral("TEM O 2"), QDate(1990, 1, 1), QStringLiteral("00000002"));
    const int patient = f.patient(QStringLiteral("SEM NUMERO"));
    QCOMPARE(MedicalRecordOperations(*c).GeraProntuario(patient), QStringLiteral("00000003"));
}

void tst_MedicalRecords::numberReachesOldAdmissionsAndSusDatabase()
{
    TestDatabase db;
    auto c = conecta(db);
    Connection &main = c->SQLCnPrincipal();
    const int patient = Fixtures(main).patient(QStringLiteral("JOÃO D'ÁVILA"), QDate(1950, 7, 9));
    // The admission carries the old number '77' and the SUS row has the patient's name and birth
    // date; both must end up with 1234 padded to 00001234.
    main.execute(QStringLiteral("INSERT INTO INTERNA (INTERNA, CLIENTE, PRONTUARIO) VALUES (1, ?, '77')"), {patient});
    c->SQLCnSus().execute(QStringLiteral("INSERT INTO PACIENTES (ID, NOME, NASCIMENTO, NOME_MAE) "
                                         "VALUES (1, ?, '19500709', 'MÃE DE TESTE')"),
                          {QStringLiteral("JOÃO D'ÁVILA")});
    MedicalRecordOperations(*c).UpdateProntuarioClienteInternaSUS(QStringLiteral("1234"), patient);
    QCOMPARE(main.scalar(QStringLiteral("SELECT PRONTUARIO FROM INTERNA WHERE INTERNA = 1")).toString(),
             QStringLiteral("00001234"));
    QCOMPARE(c->SQLCnSus().scalar(QStringLiteral("SELECT REGISTRO FROM PACIENTES WHERE ID = 1")).toString(),
             QStringLiteral("00001234"));
}

void tst_MedicalRecords::sequenceStart_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("generator");
    // Only a free numeric value moves the generator; 77 is held by the patient seeded below, and
    // zero or non-numeric text leaves the generator at 0.
    QTest::newRow("free number") << "00000500" << qint64(500);
    QTest::newRow("held by a patient") << "00000077" << qint64(0);
    QTest::newRow("zero") << "0" << qint64(0);
    QTest::newRow("not a number") << "abc" << qint64(0);
}

void tst_MedicalRecords::sequenceStart()
{
    QFETCH(QString, typed);
    QFETCH(qint64, generator);
    TestDatabase db;
    auto c = conecta(db);
    Fixtures(c->SQLCnPrincipal()).patient(QStringLiteral("TEM 77"), QDate(1990, 1, 1), QStringLiteral("00000077"));
    MedicalRecordOperations(*c).SetProntuarioValue(typed);
    // The generator is read directly rather than by making a number, so the check does not itself
    // advance the sequence.
    QCOMPARE(KeyGenerator(c->SQLCnPrincipal()).currentValue(QStringLiteral("GEN_EMPRESA_PRONTUARIO")), generator);
}

CORVALIS_TEST_GUILESS_MAIN(tst_MedicalRecords)
#include "tst_MedicalRecords.moc"
