/*
 * Exercises the screen that pairs hospital specialties with SUS specialties, each pairing stored
 * as a row in GLO_ESPH_ESPS. Each test seeds three hospital specialties, with 903 inactive,
 * alongside the SUS list the schema already contains. It then works the two lookup fields, the
 * save button, the grid and the delete action. Once either side of a pair is saved, its lookup no
 * longer finds that code, and deleting the pair makes both codes findable again. Save re-checks
 * both sides against the database, so a pair that was valid when typed can still be refused at
 * save time.
 */
#include "DialogRecorder.h"
#include "TestMain.h"
#include "TestSession.h"
#include "TfrmRelacionaEspHospEspSus.h"

#include "db/Connection.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Three hospital specialties (one inactive) beside the SUS list the schema holds.
void specialties(TestSession &s)
{
    // FL_ATIVO 'T' marks a specialty active and 'F' inactive, which makes 903 the only inactive
    // one.
    const QString sql
        = u"INSERT INTO GLO_ESPECIALIDADES (CD_ESPECIALIDADE, NM_ESPECIALIDADE, FL_ATIVO) VALUES (?, ?, ?)"_qs;
    s.connection().execute(sql, {901, u"CLÍNICA MÉDICA"_qs, u"T"_qs});
    s.connection().execute(sql, {902, u"CIRURGIA GERAL"_qs, u"T"_qs});
    s.connection().execute(sql, {903, u"GERIATRIA ANTIGA"_qs, u"F"_qs});
}

void showActive(QWidget &screen)
{
    screen.show();
    QApplication::setActiveWindow(&screen);
    QVERIFY(QTest::qWaitForWindowActive(&screen));
}

// Each row is shown as "code - name | code - name", so one string checks both columns and their
// order in the grid.
QStringList gridRows(const TfrmRelacionaEspHospEspSus &tela)
{
    QStringList rows;
    for (int i = 0; i < tela.grid()->rowCountShown(); ++i) {
        rows << tela.grid()->value(i, u"ESPECIALIDADE_HOSPITAL"_qs).toString() + u" | "
                + tela.grid()->value(i, u"ESPECIALIDADE_SUS"_qs).toString();
    }
    return rows;
}

// Sets both codes and clicks Save without a separate lookup, so Save's own checks decide whether
// the pair is accepted.
void relate(TfrmRelacionaEspHospEspSus &tela, int hospital, const QString &sus)
{
    tela.hospitalSpecialty()->setCode(hospital);
    tela.susSpecialty()->setCode(sus);
    tela.saveButton()->click();
}

} // namespace

class tst_TfrmRelacionaEspHospEspSus : public QObject
{
    Q_OBJECT
private slots:
    void opensEmpty();
    void lookups_data();
    void lookups();
    void savesAPairAndOffersNeitherSideAgain();
    void refusedPairsStayAsTyped_data();
    void refusedPairsStayAsTyped();
    void anotherWorkstationTookTheSusSpecialty();
    void removesFromTheGrid();
};

void tst_TfrmRelacionaEspHospEspSus::opensEmpty()
{
    TestSession s;
    TfrmRelacionaEspHospEspSus tela(s.session());
    showActive(tela);
    QCOMPARE(tela.windowTitle(), u"Relacionamento entre as especialidades sus e hospitalares"_qs);
    QVERIFY(tela.grid()->isEmpty());
    QVERIFY(!tela.deleteAction()->isEnabled());
    // On opening, focus is on the hospital code edit, ready for the first field of a new pair.
    QCOMPARE(QApplication::focusWidget(), tela.hospitalSpecialty()->codeEdit());
}

void tst_TfrmRelacionaEspHospEspSus::lookups_data()
{
    QTest::addColumn<bool>("sus");
    QTest::addColumn<QString>("code");
    // An empty message means the lookup raises no dialog. A non-empty one must arrive as an
    // Information box.
    QTest::addColumn<QString>("message"); // empty: found
    QTest::addColumn<QString>("name");
    QTest::newRow("hospital") << false << u"901"_qs << QString() << u"CLÍNICA MÉDICA"_qs;
    QTest::newRow("hospital unknown") << false << u"999"_qs << u"Especialidade não localizada, verifique!"_qs
                                      << QString();
    // The inactive specialty is still described, so the clerk sees which record was refused.
    QTest::newRow("hospital inactive") << false << u"903"_qs
                                       << u"Esta especialidade encontra-se inativa, verifique o cadastro!"_qs
                                       << u"GERIATRIA ANTIGA"_qs;
    // Hospital 902 is reported as not found because the test pre-pairs it with SUS '01'.
    QTest::newRow("hospital already related")
        << false << u"902"_qs << u"Especialidade não localizada, verifique!"_qs << QString();
    QTest::newRow("SUS") << true << u"03"_qs << QString() << u"CLÍNICO"_qs;
    QTest::newRow("SUS unknown") << true << u"99"_qs << u"Especialidade não localizada, verifique!"_qs << QString();
    QTest::newRow("SUS already related") << true << u"01"_qs << u"Especialidade não localizada, verifique!"_qs
                                         << QString();
}

void tst_TfrmRelacionaEspHospEspSus::lookups()
{
    QFETCH(bool, sus);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, name);
    TestSession s;
    specialties(s);
    // This existing pair, 902 with '01', is what makes the two "already related" rows fail.
    s.connection().execute(u"INSERT INTO GLO_ESPH_ESPS VALUES (902, '01')"_qs);
    TfrmRelacionaEspHospEspSus tela(s.session());
    showActive(tela);
    DialogRecorder dialogs;
    TQXLockup *field = sus ? tela.susSpecialty() : tela.hospitalSpecialty();
    field->setCode(code);
    field->FindRecord();
    QCOMPARE(dialogs.lastText(), message);
    if (!message.isEmpty())
        QCOMPARE(dialogs.messages().first().icon, Dialogs::Icon::Information);
    QCOMPARE(field->description(), name);
}

void tst_TfrmRelacionaEspHospEspSus::savesAPairAndOffersNeitherSideAgain()
{
    TestSession s;
    specialties(s);
    TfrmRelacionaEspHospEspSus tela(s.session());
    showActive(tela);
    DialogRecorder dialogs;
    relate(tela, 901, u"03"_qs);
    QCOMPARE(dialogs.messages().size(), 0);
    // Saving raises no dialog, and the new pair appears in the grid at once, which enables delete.
    QCOMPARE(gridRows(tela), QStringList {u"901 - CLÍNICA MÉDICA | 03 - CLÍNICO"_qs});
    QVERIFY(tela.deleteAction()->isEnabled());
    // A new pair starts, at the first field.
    QVERIFY(tela.hospitalSpecialty()->codeEdit()->text().isEmpty());
    QVERIFY(tela.susSpecialty()->codeEdit()->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), tela.hospitalSpecialty()->codeEdit());

    // After the save, both 901 and '03' are already paired, so neither lookup finds them.
    for (TQXLockup *field : {tela.hospitalSpecialty(), tela.susSpecialty()}) {
        field->setCode(field == tela.susSpecialty() ? QVariant(u"03"_qs) : QVariant(901));
        QVERIFY(!field->FindRecord(false));
    }
    // A new hospital specialty paired with an SUS code that is already taken is refused, and the
    // table still holds one pair.
    relate(tela, 902, u"03"_qs);
    QCOMPARE(dialogs.lastText(), u"Especialidade não localizada, verifique!"_qs);
    QCOMPARE(s.count(u"SELECT COUNT(*) FROM GLO_ESPH_ESPS"_qs), 1);
}

void tst_TfrmRelacionaEspHospEspSus::refusedPairsStayAsTyped_data()
{
    QTest::addColumn<int>("hospital");
    QTest::addColumn<QString>("sus");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("susFocused");
    // Hospital 0 stands for a hospital code left blank, and an empty SUS string for an SUS code
    // left blank.
    QTest::newRow("no hospital specialty") << 0 << u"03"_qs << u"Especialidade não localizada, verifique!"_qs << false;
    QTest::newRow("inactive") << 903 << u"03"_qs << u"Esta especialidade encontra-se inativa, verifique o cadastro!"_qs
                              << false;
    // When both codes are bad, the hospital side is checked first. Only a valid hospital code with
    // a blank SUS code sends focus to the SUS field.
    QTest::newRow("no SUS specialty") << 901 << QString() << u"Especialidade não localizada, verifique!"_qs << true;
}

void tst_TfrmRelacionaEspHospEspSus::refusedPairsStayAsTyped()
{
    QFETCH(int, hospital);
    QFETCH(QString, sus);
    QFETCH(QString, message);
    QFETCH(bool, susFocused);
    TestSession s;
    specialties(s);
    TfrmRelacionaEspHospEspSus tela(s.session());
    showActive(tela);
    DialogRecorder dialogs;
    relate(tela, hospital, sus);
    QCOMPARE(dialogs.messages().size(), 1);
    QCOMPARE(dialogs.lastText(), message);
    QCOMPARE(QApplication::focusWidget(), (susFocused ? tela.susSpecialty() : tela.hospitalSpecialty())->codeEdit());
    // The typed SUS code is kept after the refusal, so the clerk can correct the pair without
    // typing it again.
    QCOMPARE(tela.susSpecialty()->code().toString(), sus);
    QCOMPARE(s.count(u"SELECT COUNT(*) FROM GLO_ESPH_ESPS"_qs), 0);
    QVERIFY(tela.saveButton()->isEnabled());
}

void tst_TfrmRelacionaEspHospEspSus::anotherWorkstationTookTheSusSpecialty()
{
    TestSession s;
    specialties(s);
    TfrmRelacionaEspHospEspSus tela(s.session());
    showActive(tela);
    DialogRecorder dialogs;
    tela.hospitalSpecialty()->setCode(901);
    tela.susSpecialty()->setCode(u"03"_qs);
    // The SUS lookup succeeds here, before the other workstation's row exists.
    QVERIFY(tela.susSpecialty()->FindRecord(false));
    // Meanwhile another workstation relates the same SUS specialty.
    s.connection().execute(u"INSERT INTO GLO_ESPH_ESPS VALUES (902, '03')"_qs);
    // Save checks the SUS code again, finds it taken, and writes nothing.
    tela.saveButton()->click();
    QCOMPARE(dialogs.lastText(), u"Especialidade não localizada, verifique!"_qs);
    QCOMPARE(QApplication::focusWidget(), tela.susSpecialty()->codeEdit());
    // The only row for '03' is the other workstation's, so this screen added no row.
    QCOMPARE(s.count(u"SELECT COUNT(*) FROM GLO_ESPH_ESPS WHERE CD_ESPECIALIDADE_S = '03'"_qs), 1);
}

void tst_TfrmRelacionaEspHospEspSus::removesFromTheGrid()
{
    TestSession s;
    specialties(s);
    TfrmRelacionaEspHospEspSus tela(s.session());
    showActive(tela);
    DialogRecorder dialogs;
    relate(tela, 901, u"03"_qs);
    relate(tela, 902, u"01"_qs);
    QCOMPARE(gridRows(tela).size(), 2);
    // Row 1 holds the 902/'01' pair, as the remaining row after the deletion shows.
    tela.grid()->setCurrentRowIndex(1);

    // The No is queued before the trigger, so the confirmation is answered and the grid keeps both
    // rows.
    dialogs.answer({Dialogs::Answer::No});
    tela.deleteAction()->trigger();
    QCOMPARE(dialogs.lastText(), u"Você confirma a exclusão do registro ?"_qs);
    QCOMPARE(dialogs.messages().last().title, u"Exluir este registro"_qs);
    QCOMPARE(gridRows(tela).size(), 2);

    dialogs.answer({Dialogs::Answer::Yes});
    tela.deleteAction()->trigger();
    QCOMPARE(gridRows(tela), QStringList {u"901 - CLÍNICA MÉDICA | 03 - CLÍNICO"_qs});
    // Both sides are free again at once.
    tela.hospitalSpecialty()->setCode(902);
    QVERIFY(tela.hospitalSpecialty()->FindRecord(false));
    tela.susSpecialty()->setCode(u"01"_qs);
    QVERIFY(tela.susSpecialty()->FindRecord(false));

    dialogs.answer({Dialogs::Answer::Yes});
    tela.grid()->setCurrentRowIndex(0);
    tela.deleteAction()->trigger();
    QVERIFY(tela.grid()->isEmpty());
    // Deleting the last pair empties the grid and disables delete, matching the state of a freshly
    // opened screen.
    QVERIFY(!tela.deleteAction()->isEnabled());
}

CORVALIS_TEST_MAIN(tst_TfrmRelacionaEspHospEspSus)
#include "tst_TfrmRelacionaEspHospEspSus.moc"
