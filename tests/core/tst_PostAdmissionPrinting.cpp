/*
 * Checks which forms reach the printer when an admission is created, and that the form lists kept
 * per specialty and per admission type are stored and read back. Each data row writes company
 * settings and an installation code into a fresh test database. It then builds a sector, room,
 * specialty, admission type and patient, and stores one form list for the specialty and one for
 * the type. The patient is admitted through AdmissionMovements with a RecordingFormPrinter
 * receiving the print calls. The recorded calls, as a summary list, must equal the row's expected
 * forms, and every call must name the new admission and ask to print.
 */
#include "Fixtures.h"
#include "RecordingFormPrinter.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include "AdmissionMovements.h"
#include "FormSetStore.h"
#include "services/ConfigStore.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

class tst_PostAdmissionPrinting : public QObject
{
    Q_OBJECT
private slots:
    void whatIsPrinted_data();
    void whatIsPrinted();
    void formSetsAreStoredInOrder();
};

void tst_PostAdmissionPrinting::whatIsPrinted_data()
{
    QTest::addColumn<QString>("settings"); // KEY=VALUE;KEY=VALUE
    // Rows with sus set admit under insurer 1; for the others the insurer depends on the
    // installation column, as set up in whatIsPrinted.
    QTest::addColumn<bool>("sus");
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("gerarImpressos");
    QTest::addColumn<int>("installation");
    QTest::addColumn<QStringList>("printed");

    const QString forms = QStringLiteral("FL_GERAR_IMPRESSOS_POS_INTERNACAO=T");
    // Each entry pairs a form's operation with its copy count. The specialty's list stores forms
    // 51 and 153 with 2 and 1 copies, so Imprime51 x2 and Imprime153 x1 are expected.
    const QStringList specialtySet {QStringLiteral("Imprime51 x2"), QStringLiteral("Imprime153 x1")};
    const QStringList typeSet {QStringLiteral("Imprime60 x3")};
    QTest::newRow("nothing configured") << "" << true << 40 << true << 0 << QStringList {};
    QTest::newRow("forms by specialty") << forms << false << 40 << true << 0 << specialtySet;
    // With FL_IMPRESSOS_TIPO_INTERNAMENTO also set, only the admission type's list (form 60, 3
    // copies) is expected, and the specialty's list is not printed.
    QTest::newRow("forms by admission type")
        << forms + QStringLiteral(";FL_IMPRESSOS_TIPO_INTERNAMENTO=T") << false << 40 << true << 0 << typeSet;
    // The forms are configured, but printForms is false, so no call may be recorded.
    QTest::newRow("not asked to print") << forms << true << 40 << false << 0 << QStringList {};
    QTest::newRow("SUS report with its copies")
        << "FL_IMPRIME_LAUDO_SUS_POS_INTERNACAO=T;FL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO=3" << true << 40 << true << 0
        << QStringList {QStringLiteral("ImprimeLaudoSUS x3")};
    // A copy count that does not read as a number is expected to fall back to two copies.
    QTest::newRow("SUS report copies not a number")
        << "FL_IMPRIME_LAUDO_SUS_POS_INTERNACAO=T;FL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO=duas" << true << 40 << true << 0
        << QStringList {QStringLiteral("ImprimeLaudoSUS x2")};
    // Same setting as the SUS report rows, but sus is false, so the insurer is not 1 and nothing
    // is expected.
    QTest::newRow("SUS report not for private insurers")
        << "FL_IMPRIME_LAUDO_SUS_POS_INTERNACAO=T" << false << 40 << true << 0 << QStringList {};
    const QString change = QStringLiteral("FL_IMPRIME_LAUDO_SUS_MUD_PROC_POS_INTERNACAO=T");
    const QStringList changeForm {QStringLiteral("ImprimeMudancaProcedimentoSUS x1")};
    // These four rows pin the age edges of the procedure-change form: it is printed at 15 and at
    // 60, but not at 16 or 59.
    QTest::newRow("change request at 15") << change << true << 15 << true << 0 << changeForm;
    QTest::newRow("no change request at 16") << change << true << 16 << true << 0 << QStringList {};
    QTest::newRow("no change request at 59") << change << true << 59 << true << 0 << QStringList {};
    QTest::newRow("change request at 60") << change << true << 60 << true << 0 << changeForm;
    // No settings are needed here: the row relies only on installation 25 together with insurer
    // 3374, which whatIsPrinted inserts for non-sus rows with a positive installation.
    QTest::newRow("AIH report of installation 25, insurer 3374")
        << "" << false << 40 << true << 25 << QStringList {QStringLiteral("ImprimeLaudoMedicoAIH x2")};
    // Installation 24 still gets insurer 3374, so this row shows that the installation number
    // alone decides the AIH report.
    QTest::newRow("AIH report needs installation 25") << "" << false << 40 << true << 24 << QStringList {};
}

void tst_PostAdmissionPrinting::whatIsPrinted()
{
    QFETCH(QString, settings);
    QFETCH(bool, sus);
    QFETCH(int, age);
    QFETCH(bool, gerarImpressos);
    QFETCH(int, installation);
    QFETCH(QStringList, printed);

    TestDatabase db;
    Connection &c = db.connection();
    Fixtures f(c);
    ConfigStore config(c);
    // Each pair is split at its first '=', so a value may itself hold '='. SkipEmptyParts makes an
    // empty settings string write nothing; "A=T;B=3" writes A as T and B as 3.
    for (const QString &pair : settings.split(u';', Qt::SkipEmptyParts))
        config.GloSetConfigSystemValue(QStringLiteral("EMPRESA"), pair.section(u'=', 0, 0), QStringLiteral("1"),
                                       pair.section(u'=', 1));
    // This runs on every row, so rows with installation 0 also overwrite whatever installation
    // code the test database held.
    c.execute(QStringLiteral("UPDATE EMPRESA SET CD_INSTALACAO = ?"), {installation});
    const int sector = f.sector();
    f.room(10, sector, 1);
    const int specialty = f.specialty();
    // The admission type id is drawn from its generator and the row is inserted directly, so that
    // a form list can be stored against that type.
    const int type
        = c.scalar(QStringLiteral("SELECT NEXT VALUE FOR GEN_INT_TIPO_INTERNAMENTO_ID FROM RDB$DATABASE")).toInt();
    c.execute(QStringLiteral("INSERT INTO INT_TIPO_INTERNAMENTO (CD_TIPO_INTERNAMENTO, NM_TIPO_INTERNAMENTO) "
                             "VALUES (?, 'Eletiva')"),
              {type});
    FormSetStore sets(c);
    // Both lists are stored on every row; the settings of the row decide which one, if any, is
    // printed.
    sets.SetRelsPosInternacaoByEspecialidade(specialty, {{51, 153}, {2, 1}});
    sets.SetRelsPosInternacaoByTPInternamento(type, {{60}, {3}});
    // The insurer is 1 for sus rows. Other rows get 3374 when an installation is set (its
    // CONVENIOS row is inserted just below) and otherwise a private insurer from the fixtures.
    int insurer = 1;
    if (!sus) {
        insurer = installation > 0 ? 3374 : f.insurer(QStringLiteral("PARTICULAR"), false);
        if (installation > 0)
            c.execute(
                QStringLiteral("INSERT INTO CONVENIOS (COD, CONVENIO, TP_CONVENIO) VALUES (3374, 'ESPECIAL', '2')"));
    }
    const QDateTime moment(QDate(2026, 3, 10), QTime(10, 0));
    // The birth date is exactly age years before the admission day, so the patient has just turned
    // that age: age 15 gives 2011-03-10 for an admission on 2026-03-10.
    const int patient = f.patient(QStringLiteral("IDADE %1").arg(age), moment.date().addYears(-age));

    RecordingFormPrinter printer;
    AdmissionMovements ops(c, 1, &printer);
    // The returned admission code is what each recorded print call must carry.
    const int cd = ops.NovaInternacao({.patient = patient,
                                       .placement = {.insurer = insurer,
                                                     .specialty = specialty,
                                                     .physician = f.physician(),
                                                     .sector = sector,
                                                     .room = 10,
                                                     .bed = 1},
                                       .moment = moment,
                                       .printForms = gerarImpressos,
                                       .admissionType = type});
    // The summary is compared as an ordered list, so the order of print calls matters as well as
    // their content.
    QCOMPARE(printer.summary(), printed);
    for (const RecordingFormPrinter::Call &call : printer.calls) {
        QCOMPARE(call.internacao, cd);
        QVERIFY(call.imprimir);
    }
}

// The forms are given unsorted, so reading back 77, 51, 796 shows that the stored order is kept; a
// sorted read would give 51, 77, 796.
void tst_PostAdmissionPrinting::formSetsAreStoredInOrder()
{
    TestDatabase db;
    FormSetStore sets(db.connection());
    sets.SetRelsPosInternacaoByEspecialidade(7, {{77, 51, 796}, {1, 3, 2}});
    TRelImpressosInternacao read = sets.GetRelsPosInternacaoByEspecialidade(7);
    QCOMPARE(read.impressos, (QList<int> {77, 51, 796}));
    QCOMPARE(read.copias, (QList<int> {1, 3, 2}));
    QVERIFY(sets.GetRelsPosInternacaoByTPInternamento(7).impressos.isEmpty()); // the two families are apart
    // Storing an empty list removes the specialty's forms entirely.
    sets.SetRelsPosInternacaoByEspecialidade(7, {});
    QVERIFY(sets.GetRelsPosInternacaoByEspecialidade(7).impressos.isEmpty());
    // Form numbers below 10 are zero-padded to two digits, while 153 keeps all three.
    QCOMPARE(FormPrinter::operationOfForm(1), QStringLiteral("Imprime01"));
    QCOMPARE(FormPrinter::operationOfForm(153), QStringLiteral("Imprime153"));
}

CORVALIS_TEST_GUILESS_MAIN(tst_PostAdmissionPrinting)
#include "tst_PostAdmissionPrinting.moc"
