/*
 * Tests ComplementaryData, which loads an admission's complementary record, checks its diagnosis
 * codes and procedure against the sex and age limits of a unified table, and stores it on
 * confirmation. Each test builds a fresh TestDatabase and a Desk, or a bare Hospital, so no rows
 * carry over between rows of a data table. The usual path is load, then edit the returned record,
 * then validate, which returns an optional refusal, then confirm. Confirm runs the same checks
 * again and throws OperacaoRecusada instead of writing. The accepted path writes the auxiliary
 * row, the procedure row or billing bulletin, and the insurance card. The last test runs the
 * secondary CID lookup's own SQL against the seeded codes.
 */
#include "MovementTestSupport.h"
#include "TestMain.h"

#include "ComplementaryData.h"
#include "MovementLookups.h"
#include "db/RowSet.h"
#include "services/OperacaoRecusada.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

// Lets the enum be a QTest data column and be read back with QFETCH in checksOfConfirm.
Q_DECLARE_METATYPE(Recusa::Campo)

namespace {

// Diagnoses and procedures of the unified table in one competence:
// A09 either sex, N40 men only, O80 women only, S72 an injury, V01 and W01
// external causes; 0303010010 billed under A09 for 18 to 119 years, 0310010039 under O80
// for women only.
struct Desk
{
    explicit Desk(TestDatabase &db)
        : h(db)
    {
        cid(QStringLiteral("A09"), QStringLiteral("I"));
        cid(QStringLiteral("N40"), QStringLiteral("M"));
        cid(QStringLiteral("O80"), QStringLiteral("F"));
        cid(QStringLiteral("S72"), QStringLiteral("I"));
        cid(QStringLiteral("V01"), QStringLiteral("I"));
        cid(QStringLiteral("W01"), QStringLiteral("I"));
        // The limits are in months: 216 = 18 × 12 and 1428 = 119 × 12. That is why procedureLimits
        // accepts 18 and 119 whole years and refuses 17 (204) and 120 (1440).
        procedure(QStringLiteral("0303010010"), QStringLiteral("A09"), QStringLiteral("I"), 216, 1428);
        procedure(QStringLiteral("0310010039"), QStringLiteral("O80"), QStringLiteral("F"), 0, 1428);
    }
    // Inserts one active code with a generated name. The sex argument is "I", "M" or "F", as the
    // table comment above the struct describes.
    void cid(const QString &code, const QString &sex)
    {
        h.c.execute(QStringLiteral("INSERT INTO SUN_TB_CID (CO_CID, NO_CID, TP_SEXO, FL_STATUS) VALUES (?, ?, ?, 'T')"),
                    {code, QStringLiteral("CID %1").arg(code), sex});
    }
    // Writes the procedure and its link to one CID, both in Competencia. A procedure looked up
    // under any other CID has no link row, which gives the "not under that CID" refusal.
    void procedure(const QString &code, const QString &cid, const QString &sex, int minimum, int maximum)
    {
        h.c.execute(QStringLiteral("INSERT INTO SUN_TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, TP_SEXO, "
                                   "VL_IDADE_MINIMA, VL_IDADE_MAXIMA, DT_COMPETENCIA, FL_STATUS) "
                                   "VALUES (?, ?, ?, ?, ?, ?, 'T')"),
                    {code, QStringLiteral("PROC %1").arg(code), sex, minimum, maximum, Competencia});
        h.c.execute(QStringLiteral("INSERT INTO SUN_RL_PROCEDIMENTO_CID (CO_PROCEDIMENTO, CO_CID, DT_COMPETENCIA, "
                                   "FL_STATUS) VALUES (?, ?, ?, 'T')"),
                    {code, cid, Competencia});
    }
    // An admission two days ago of a patient of that sex and birth date.
    int admit(const QString &sexo, const QDate &nascimento = QDate(1980, 5, 17), int convenio = 1)
    {
        // Creates the patient first, then overwrites its sex and birth date, so the load and the
        // checks see the values given here.
        const int paciente = h.patient();
        h.c.execute(QStringLiteral("UPDATE CLIENTES SET SEXO = ?, NASCIMENTO = ? WHERE REGISTRO = ?"),
                    {sexo, nascimento, paciente});
        // Room 10, alternating beds: the first admission takes bed 1, the second bed 2, the third
        // bed 1 again. Two admissions in one test therefore never ask for the same bed back to
        // back.
        return h.admit(paciente, 10, 1 + (leitos++ % 2), diasAtras(2), convenio);
    }
    // Fills regime and character, because validate refuses a blank value in either. Tests that
    // change only the CID, procedure or card then get past those two checks.
    ComplementaryRecord record(int internacao)
    {
        ComplementaryRecord r = ComplementaryData(h.c).load(internacao).record;
        r.regime = QStringLiteral("1");
        r.carater = QStringLiteral("E");
        return r;
    }

    // A yyyyMM competence. procedure() stores it on every row, and procedureLimits passes the same
    // value back in the lookup.
    static inline const QString Competencia = QStringLiteral("202401");
    Hospital h;
    // Counter used by admit to alternate the bed.
    int leitos = 0;
};

// Shared by several data tables. The sex mismatch is also the only refusal expected to carry the
// "Sexo inválido!" title.
const QString CidNaoLocalizado = QStringLiteral("CID não localizado, verifique!");
const QString SexoCid
    = QStringLiteral("O sexo informado do paciente não coincide com o sexo previsto no CID, por favor verifique!");

} // namespace

class tst_ComplementaryData : public QObject
{
    Q_OBJECT
private slots:
    void lists();
    void deathFieldsByDischargeType_data();
    void deathFieldsByDischargeType();
    void diagnosisLookups_data();
    void diagnosisLookups();
    void procedureLimits_data();
    void procedureLimits();
    void checksOfConfirm_data();
    void checksOfConfirm();
    void storesTheRowsOfAPrivateAdmission();
    void storesTheSusItemInTheBulletin();
    void competencePerAdmission();
    void secondaryCidSearchListsExternalCauses_data();
    void secondaryCidSearchListsExternalCauses();
};

// indexOf and codeAt count a blank entry at index 0. So "2" is at index 2, an unknown code maps to
// 0, and codeAt(…, 0) gives an empty code.
void tst_ComplementaryData::lists()
{
    using L = ComplementaryData::Lista;
    QCOMPARE(ComplementaryData::items(L::Carater).size(), 3);
    QCOMPARE(ComplementaryData::indexOf(L::Regime, QStringLiteral("2")), 2);
    QCOMPARE(ComplementaryData::indexOf(L::Regime, QStringLiteral("7")), 0); // outside the list: blank
    QCOMPARE(ComplementaryData::codeAt(L::Carater, 1), QStringLiteral("U"));
    QCOMPARE(ComplementaryData::codeAt(L::Acidente, 1), QStringLiteral("0"));
    QCOMPARE(ComplementaryData::codeAt(L::ObitoMulher, 0), QString());
}

// Death codes 41 and 43 set obito. obitoMulher also needs a female patient. 31 sets neither, and
// tipo 0 leaves the admission open.
void tst_ComplementaryData::deathFieldsByDischargeType_data()
{
    QTest::addColumn<QString>("sexo");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("obito");
    QTest::addColumn<bool>("mulher");
    QTest::newRow("41 woman") << "FEMININO" << 41 << true << true;
    QTest::newRow("43 woman") << "FEMININO" << 43 << true << true;
    QTest::newRow("41 man") << "MASCULINO" << 41 << true << false;
    QTest::newRow("31 woman") << "FEMININO" << 31 << false << false;
    QTest::newRow("open") << "FEMININO" << 0 << false << false;
}

void tst_ComplementaryData::deathFieldsByDischargeType()
{
    QFETCH(QString, sexo);
    QFETCH(int, tipo);
    QFETCH(bool, obito);
    QFETCH(bool, mulher);
    TestDatabase db;
    Desk d(db);
    const int internacao = d.admit(sexo);
    // Discharges yesterday, after the admission two days ago, and only for a real discharge type.
    if (tipo > 0)
        d.h.f.discharge(internacao, diasAtras(1), tipo);
    const ComplementaryAdmission a = ComplementaryData(d.h.c).load(internacao);
    QVERIFY(a.encontrada);
    QCOMPARE(a.obito, obito);
    QCOMPARE(a.obitoMulher, mulher);
    // admit defaults to insurer 1, which loads as SUS here. Compare the non-SUS insurer in
    // storesTheRowsOfAPrivateAdmission.
    QVERIFY(a.sus);
    // A record with nothing stored yet loads this holder name.
    QCOMPARE(a.record.titular, QStringLiteral("O MESMO"));
}

// "excluded" is a code the lookup must not accept, such as the principal when the secondary is
// checked. "focus" is the field the refusal points at. "secondary" is the expected
// habilitaSecundario.
void tst_ComplementaryData::diagnosisLookups_data()
{
    QTest::addColumn<QString>("sexo");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("excluded");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<int>("focus");
    QTest::addColumn<bool>("secondary");

    const int cid1 = int(Recusa::Campo::Cid1), cid2 = int(Recusa::Campo::Cid2),
              morte = int(Recusa::Campo::CidObitoMorte);
    QTest::newRow("either sex") << "MASCULINO" << cid1 << "A09"
                                << ""
                                << "" << 0 << false;
    QTest::newRow("women's CID, man") << "MASCULINO" << cid1 << "O80"
                                      << "" << SexoCid << cid1 << false;
    QTest::newRow("men's CID, man") << "MASCULINO" << cid1 << "N40"
                                    << ""
                                    << "" << 0 << false;
    // A sex mismatch found while checking Cid2 points the refusal at Cid1, not at the field being
    // checked.
    QTest::newRow("women's CID as secondary") << "MASCULINO" << cid2 << "O80"
                                              << "S72" << SexoCid << cid1 << false;
    // Of the seeded codes, only the injury S72 turns the secondary CID on. A09 and N40 leave it
    // off.
    QTest::newRow("injury enables the secondary") << "FEMININO" << cid1 << "S72"
                                                  << ""
                                                  << "" << 0 << true;
    QTest::newRow("unknown") << "FEMININO" << cid1 << "Z999"
                             << "" << CidNaoLocalizado << cid1 << false;
    // A code equal to the excluded one is refused as not found, not as a duplicate.
    QTest::newRow("secondary equal to the principal") << "FEMININO" << cid2 << "S72"
                                                      << "S72" << CidNaoLocalizado << cid2 << false;
    QTest::newRow("death cause equal to the secondary") << "FEMININO" << morte << "V01"
                                                        << "V01" << CidNaoLocalizado << morte << false;
    // Lower-case input matches S72, so the lookup is case-insensitive and still enables the
    // secondary.
    QTest::newRow("lower case") << "FEMININO" << cid1 << "s72"
                                << ""
                                << "" << 0 << true;
}

void tst_ComplementaryData::diagnosisLookups()
{
    QFETCH(QString, sexo);
    QFETCH(int, field);
    QFETCH(QString, code);
    QFETCH(QString, excluded);
    QFETCH(QString, message);
    QFETCH(int, focus);
    QFETCH(bool, secondary);
    TestDatabase db;
    Desk d(db);
    // Takes the field being checked, the code, the patient's sex text and the code to exclude.
    // habilitaSecundario is set even when the result is a refusal.
    const auto r = ComplementaryData(d.h.c).cid(Recusa::Campo(field), code, sexo, excluded);
    QCOMPARE(r.habilitaSecundario, secondary);
    if (message.isEmpty()) {
        QVERIFY(!r.recusa);
        return;
    }
    QVERIFY(r.recusa);
    QCOMPARE(r.recusa->mensagem, message);
    QCOMPARE(int(r.recusa->campo), focus);
    // Only the sex mismatch carries a title. An unknown code comes back with an empty title.
    QCOMPARE(r.recusa->titulo, message == SexoCid ? QStringLiteral("Sexo inválido!") : QString());
}

// Each refusal row pairs a message with its title. The age rows sit on both sides of each limit
// (17/18 and 119/120), so the inclusive bounds are checked.
void tst_ComplementaryData::procedureLimits_data()
{
    QTest::addColumn<QString>("sexo");
    QTest::addColumn<int>("anos"); // whole years at the admission
    QTest::addColumn<QString>("cid");
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");

    const QString idade = QStringLiteral("A idade informada do paciente não coincide com a idade prevista no "
                                         "PROCEDIMENTO, por favor verifique!");
    const QString sexo = QStringLiteral("O sexo informado do paciente não coincide com o sexo previsto no "
                                        "PROCEDIMENTO, por favor verifique!");
    const QString naoLocalizado = QStringLiteral("Procedimento não localizado, por favor verifique!");
    QTest::newRow("exactly 18") << "MASCULINO" << 18 << "A09"
                                << "0303010010"
                                << ""
                                << "";
    QTest::newRow("17") << "MASCULINO" << 17 << "A09"
                        << "0303010010" << idade << "Idade inválida!";
    QTest::newRow("119") << "MASCULINO" << 119 << "A09"
                         << "0303010010"
                         << ""
                         << "";
    QTest::newRow("120") << "MASCULINO" << 120 << "A09"
                         << "0303010010" << idade << "Idade inválida!";
    QTest::newRow("women only, man") << "MASCULINO" << 30 << "O80"
                                     << "0310010039" << sexo << "Sexo inválido!";
    QTest::newRow("women only, woman") << "FEMININO" << 30 << "O80"
                                       << "0310010039"
                                       << ""
                                       << "";
    QTest::newRow("not under that CID") << "MASCULINO" << 30 << "S72"
                                        << "0303010010" << naoLocalizado << "Procedimento inválido!";
    QTest::newRow("no principal CID") << "MASCULINO" << 30 << ""
                                      << "0303010010" << naoLocalizado << "Procedimento inválido!";
}

void tst_ComplementaryData::procedureLimits()
{
    QFETCH(QString, sexo);
    QFETCH(int, anos);
    QFETCH(QString, cid);
    QFETCH(QString, procedure);
    QFETCH(QString, message);
    QFETCH(QString, title);
    TestDatabase db;
    Desk d(db);
    // The birth date is exactly anos years before the admission date. For anos 18 that is 216
    // months at admission, the minimum itself, which is accepted.
    const QDateTime internacao = diasAtras(2);
    const QDate nascimento = internacao.date().addYears(-anos);
    // An empty principal CID finds no link row, so it gets the same not-found refusal as a wrong
    // CID.
    const auto r = ComplementaryData(d.h.c).procedure(procedure, cid, Desk::Competencia, nascimento, internacao, sexo);
    if (message.isEmpty()) {
        QVERIFY(!r.recusa);
        return;
    }
    QVERIFY(r.recusa);
    QCOMPARE(r.recusa->mensagem, message);
    QCOMPARE(r.recusa->titulo, title);
    // Every procedure refusal, whatever its cause, points at the Procedimento field.
    QCOMPARE(r.recusa->campo, Recusa::Campo::Procedimento);
}

// Each row breaks one input of an otherwise complete record and gives the message and field
// expected. A blank procedure passes when no other check fails first.
void tst_ComplementaryData::checksOfConfirm_data()
{
    QTest::addColumn<QString>("regime");
    QTest::addColumn<QString>("carater");
    QTest::addColumn<QString>("cid1");
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Recusa::Campo>("field");

    QTest::newRow("complete") << "1"
                              << "U"
                              << "A09"
                              << "0303010010" << true << "" << Recusa::Campo::Nenhum;
    QTest::newRow("no regime") << ""
                               << "U"
                               << "A09"
                               << "" << true << "É necessário informar o Regime de Internação, verifique!"
                               << Recusa::Campo::RegimeInternacao;
    QTest::newRow("no character") << "1"
                                  << ""
                                  << "A09"
                                  << "" << true << "É necessário informar o Caráter de Internação, verifique!"
                                  << Recusa::Campo::CaraterInternacao;
    QTest::newRow("blank screen") << "1"
                                  << "U"
                                  << ""
                                  << "" << false << "Internamento não localizado, verifique!"
                                  << Recusa::Campo::Internacao;
    QTest::newRow("CID of the other sex") << "1"
                                          << "U"
                                          << "N40"
                                          << "" << true << SexoCid << Recusa::Campo::Cid1;
    QTest::newRow("unknown CID") << "1"
                                 << "U"
                                 << "X999"
                                 << "" << true << CidNaoLocalizado << Recusa::Campo::Cid1;
    QTest::newRow("procedure not under the CID")
        << "1"
        << "U"
        << "S72"
        << "0303010010" << true << "Procedimento não localizado, por favor verifique!" << Recusa::Campo::Procedimento;
}

void tst_ComplementaryData::checksOfConfirm()
{
    QFETCH(QString, regime);
    QFETCH(QString, carater);
    QFETCH(QString, cid1);
    QFETCH(QString, procedure);
    QFETCH(bool, loaded);
    QFETCH(QString, message);
    QFETCH(Recusa::Campo, field);
    TestDatabase db;
    Desk d(db);
    // A female patient, so the men-only N40 row fails on sex while A09 passes.
    const int internacao = d.admit(QStringLiteral("FEMININO"));
    ComplementaryRecord r = d.record(internacao);
    // Replaces the record with a default one, which carries no admission. validate then refuses
    // with "Internamento não localizado" whatever the other fields hold.
    if (!loaded)
        r = ComplementaryRecord {};
    r.regime = regime;
    r.carater = carater;
    r.cid1 = cid1;
    r.procedimento = procedure;
    ComplementaryData data(d.h.c);
    // An empty optional means accepted. confirm is then expected to write exactly one auxiliary
    // row.
    const auto recusa = data.validate(r);
    if (message.isEmpty()) {
        QVERIFY(!recusa);
        data.confirm(r);
        QCOMPARE(d.h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_AUX"), 1);
        return;
    }
    QVERIFY(recusa);
    QCOMPARE(recusa->mensagem, message);
    QCOMPARE(recusa->campo, field);
    // confirm repeats the validation and throws on the same refusal. It writes neither the
    // auxiliary row nor a billing bulletin.
    QVERIFY_THROWS_EXCEPTION(OperacaoRecusada, data.confirm(r));
    QCOMPARE(d.h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_AUX"), 0);
    QCOMPARE(d.h.count("SELECT COUNT(*) FROM FAT_FATURAMENTO"), 0);
}

void tst_ComplementaryData::storesTheRowsOfAPrivateAdmission()
{
    TestDatabase db;
    Desk d(db);
    // A non-SUS insurer, so load reports sus false. The patient is a man, so the woman's death
    // field stays disabled.
    const int internacao = d.admit(QStringLiteral("MASCULINO"), QDate(1970, 1, 1), d.h.unimed);
    // Makes the insurer require a card, which load reports as cartao. confirm then writes the card
    // row checked further down.
    d.h.c.execute(QStringLiteral("UPDATE CONVENIOS SET FL_EXIGE_CARTAO = 'T' WHERE COD = ?"), {d.h.unimed});
    // A death discharge (41) yesterday. Its id is kept to find where the certificate number is
    // stored.
    const int alta = d.h.f.discharge(internacao, diasAtras(1), 41);
    // An older row with obstetric flags the screen has no control for.
    d.h.c.execute(QStringLiteral("INSERT INTO INT_INTERNAMENTOS_AUX (CD_INTERNAMENTO, REGIME_INTERNACAO, "
                                 "FL_ABORTO) VALUES (?, '9', 'T')"),
                  {internacao});
    ComplementaryData data(d.h.c);
    const ComplementaryAdmission a = data.load(internacao);
    QVERIFY(a.cartao);
    QVERIFY(!a.sus);
    QCOMPARE(a.record.regime, QString()); // "9" is no item
    ComplementaryRecord r = a.record;
    r.regime = QStringLiteral("3");
    r.carater = QStringLiteral("U");
    r.acidente = QStringLiteral("0");
    r.obitoMulher = QStringLiteral("2"); // disabled for a man: kept as stored
    // Entered in lower case. Stored as "A09" (see the first column below), both in the auxiliary
    // row and in the procedure row.
    r.cid1 = QStringLiteral("a09");
    r.cid2 = QStringLiteral("V01"); // disabled without an injury: stored empty
    r.cidObitoMorte = QStringLiteral("W01");
    r.procedimento = QStringLiteral("0303010010");
    r.docObito = QStringLiteral("123456");
    r.matricula = QStringLiteral("99887766");
    // Updates the existing auxiliary row instead of adding one. Columns the record does not carry,
    // such as FL_ABORTO, keep their stored values.
    data.confirm(r);

    const RowSet aux = d.h.c.select(QStringLiteral("SELECT CID10_1, CID10_2, CID10_OBITO, CID10_OBITO_MORTE, "
                                                   "REGIME_INTERNACAO, CARATER_INTERNACAO, INDICADOR_ACIDENTE, "
                                                   "TP_OBITO_MULHER, FL_ABORTO, FL_PARTO_NORMAL FROM "
                                                   "INT_INTERNAMENTOS_AUX WHERE CD_INTERNAMENTO = ?"),
                                    {internacao});
    QCOMPARE(aux.rows().size(), 1);
    QCOMPARE(aux.value(0, 0).toString(), QStringLiteral("A09"));
    QVERIFY(aux.value(0, 1).isNull());
    // The record never had a death CID filled in, so the column is null.
    QVERIFY(aux.value(0, 2).isNull());
    QCOMPARE(aux.value(0, 3).toString(), QStringLiteral("W01"));
    QCOMPARE(aux.value(0, 4).toString(), QStringLiteral("3"));
    QCOMPARE(aux.value(0, 5).toString(), QStringLiteral("U"));
    QCOMPARE(aux.value(0, 6).toString(), QStringLiteral("0"));
    // Nothing was stored there before, and the disabled field keeps the stored value, so it reads
    // back empty despite the "2" set above.
    QVERIFY(aux.value(0, 7).toString().isEmpty());
    QCOMPARE(aux.value(0, 8).toString(), QStringLiteral("T"));
    QCOMPARE(aux.value(0, 9).toString(), QStringLiteral("F"));
    // The death certificate number goes to the discharge row, not to the auxiliary row.
    QCOMPARE(d.h.c.scalar(QStringLiteral("SELECT NR_DOC_OBITO FROM INT_ALTAS WHERE CD_ALTA = ?"), {alta}).toString(),
             QStringLiteral("123456"));
    // For this non-SUS admission the procedure and principal CID go to INT_PROCEDIMENTO_CIH.
    // storesTheSusItemInTheBulletin expects no row there for a SUS one.
    const RowSet cih = d.h.c.select(
        QStringLiteral("SELECT CD_PROCEDIMENTO, CD_CID FROM INT_PROCEDIMENTO_CIH WHERE CD_INTERNACAO = ?"),
        {internacao});
    QCOMPARE(cih.rows().size(), 1);
    QCOMPARE(cih.value(0, 0).toString(), QStringLiteral("0303010010"));
    QCOMPARE(cih.value(0, 1).toString(), QStringLiteral("A09"));
    const RowSet card = d.h.c.select(QStringLiteral("SELECT MATRICULA, NM_TITULAR, DT_VALIDADE FROM "
                                                    "INT_CONVENIOS_CLIENTE WHERE CD_CONVENIO = ?"),
                                     {d.h.unimed});
    QCOMPARE(card.value(0, 0).toString(), QStringLiteral("99887766"));
    QCOMPARE(card.value(0, 1).toString(), QStringLiteral("O MESMO"));
    // The card gets the number typed, the default holder and a validity twelve months from today.
    QCOMPARE(card.value(0, 2).toDate(), QDate::currentDate().addMonths(12));
    // Stored again: still one row of each.
    data.confirm(r);
    QCOMPARE(d.h.count("SELECT COUNT(*) FROM INT_PROCEDIMENTO_CIH"), 1);
    QCOMPARE(d.h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_AUX"), 1);

    // Another patient's card is refused at confirmation.
    const int outra = d.admit(QStringLiteral("FEMININO"), QDate(1970, 1, 1), d.h.unimed);
    ComplementaryRecord o = d.record(outra);
    o.matricula = QStringLiteral("99887766");
    const auto recusa = data.validate(o);
    QVERIFY(recusa);
    // Only the start of the message is checked, because the rest names the client who already
    // holds that card.
    QVERIFY(recusa->mensagem.startsWith(QStringLiteral("Este CARTÃO encontra-se cadastrado para o cliente")));
    QCOMPARE(recusa->campo, Recusa::Campo::CartaoConvenio);
}

void tst_ComplementaryData::storesTheSusItemInTheBulletin()
{
    TestDatabase db;
    Desk d(db);
    const int internacao = d.admit(QStringLiteral("MASCULINO"));
    ComplementaryData data(d.h.c);
    // Loading makes no bulletin; confirming does, with the principal item.
    QVERIFY(data.load(internacao).sus);
    QCOMPARE(d.h.count("SELECT COUNT(*) FROM FAT_FATURAMENTO"), 0);
    ComplementaryRecord r = d.record(internacao);
    r.cid1 = QStringLiteral("A09");
    r.procedimento = QStringLiteral("0303010010");
    data.confirm(r);
    // Confirming twice must still leave one bulletin and one principal item, so the second call
    // updates rather than inserts.
    data.confirm(r);
    QCOMPARE(d.h.count("SELECT COUNT(*) FROM FAT_FATURAMENTO WHERE CD_ATENDIMENTO = ? AND TP_ATENDIMENTO = 'I'",
                       {internacao}),
             1);
    QCOMPARE(d.h.count("SELECT COUNT(*) FROM FAT_FATURAMENTO_ITENS_SUS WHERE FL_PROCEDIMENTO_PRINCIPAL = 'T' "
                       "AND CD_PROCEDIMENTO = '0303010010'"),
             1);
    // The procedure comes back on reload although INT_PROCEDIMENTO_CIH stays empty. This is the
    // item written to the bulletin.
    QCOMPARE(data.load(internacao).record.procedimento, QStringLiteral("0303010010"));
    QCOMPARE(d.h.count("SELECT COUNT(*) FROM INT_PROCEDIMENTO_CIH"), 0);
}

void tst_ComplementaryData::competencePerAdmission()
{
    TestDatabase db;
    Hospital h(db); // no unified table imported
    const QDateTime entrada = diasAtras(70);
    const QDateTime saida = diasAtras(65);
    // Admitted 70 days ago and discharged 65 days ago, so with no table imported its competence is
    // the discharge month. The open admission below uses the current month.
    const int antiga = h.admit(h.patient(), 10, 1, entrada);
    h.f.discharge(antiga, saida);
    const int aberta = h.admit(h.patient(), 10, 2, diasAtras(1));
    ComplementaryData data(h.c);
    QCOMPARE(data.load(antiga).competencia, saida.date().toString(QStringLiteral("yyyyMM")));
    QCOMPARE(data.load(aberta).competencia, QDate::currentDate().toString(QStringLiteral("yyyyMM")));
    // With a table in force, that competence for every admission.
    h.f.susCode(QStringLiteral("A09"), QStringLiteral("0303010010"));
    QCOMPARE(data.load(antiga).competencia, QDate::currentDate().toString(QStringLiteral("yyyyMM")));
}

// sexoOposto is the sex whose exclusive codes the search leaves out. It is "M" for a woman and "F"
// for a man, which drops the women-only Y20. The principal is passed so the search leaves it out
// too.
void tst_ComplementaryData::secondaryCidSearchListsExternalCauses_data()
{
    QTest::addColumn<QString>("sexoOposto");
    QTest::addColumn<QString>("principal");
    QTest::addColumn<QStringList>("listed");
    // Turns a space-separated list into the expected QStringList.
    const auto codes = [](const char *list) { return QString::fromLatin1(list).split(u' '); };
    QTest::newRow("woman, injury S72") << "M"
                                       << "S72" << codes("V01 W01 X59 Y20");
    QTest::newRow("man: no women-only code") << "F"
                                             << "S72" << codes("V01 W01 X59");
    QTest::newRow("principal excluded") << "M"
                                        << "W01" << codes("V01 X59 Y20");
}

// The secondary CID's search runs as the screen runs it (its statement and
// bound values) and lists external causes only.
void tst_ComplementaryData::secondaryCidSearchListsExternalCauses()
{
    QFETCH(QString, sexoOposto);
    QFETCH(QString, principal);
    QFETCH(QStringList, listed);
    TestDatabase db;
    Desk d(db);
    // X59 either sex, Y20 women only, and Z00, which must not be listed, alongside the Desk codes.
    // S72, A09, N40 and O80 must not appear either.
    d.cid(QStringLiteral("X59"), QStringLiteral("I"));
    d.cid(QStringLiteral("Y20"), QStringLiteral("F"));
    d.cid(QStringLiteral("Z00"), QStringLiteral("I"));
    const LookupDefinition l = MovementLookups::externalCauseCid(sexoOposto, principal);
    QVERIFY(l.search.startOpen);
    // ORDER BY 1 sorts on the code column, so the comparison does not depend on the order the
    // database returns rows in.
    const RowSet rows = d.h.c.select(l.search.sql + QStringLiteral(" ORDER BY 1"), l.search.params);
    QStringList codes;
    for (const QVariantList &r : rows.rows())
        codes << r.at(0).toString().trimmed();
    QCOMPARE(codes, listed);
    // The principal's own search is not narrowed.
    QVERIFY(!MovementLookups::cid(sexoOposto, {}, {}).search.sql.contains(u"SUBSTRING"));
}

// The .moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
CORVALIS_TEST_GUILESS_MAIN(tst_ComplementaryData)
#include "tst_ComplementaryData.moc"
