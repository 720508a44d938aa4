/*
 * Drives the screen that re-exports SUS hospital-stay accounts against a fresh test database,
 * checking its period validation, its search and its export. Each test builds its own TestSession,
 * so no database state passes between tests. Altas seeds the discharges and then empties
 * CONTAS_INTERNACAO, so every count of accounts the tests read comes from the screen alone. A
 * search must run before exporting, because only a search that finds rows enables the export
 * button. DialogRecorder captures every message box the screen raises and answers the questions
 * with the replies queued beforehand, in order.
 */
#include "DialogRecorder.h"
#include "MovementTestSupport.h"
#include "TestMain.h"
#include "TestSession.h"
#include "TfrmExportaInternamentosSus.h"

#include "db/Connection.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QApplication>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Two SUS discharges and one private one, two days ago.
struct Altas
{
    // Each of the three stays is admitted five days ago and discharged two days ago, so a period
    // covering two days ago finds all of them, and one ending before that finds none.
    explicit Altas(TestSession &s)
        : h(s.db())
    {
        for (const char *nome : {"BEATRIZ SUS", "ALICE SUS"}) {
            // The loop runs BEATRIZ first, so sus.at(0) is BEATRIZ and sus.at(1) is ALICE, even
            // though ALICE comes first by name.
            const int internacao
                = h.admit(h.patient(QString::fromUtf8(nome)), nome[0] == 'A' ? 10 : 11, 1, diasAtras(5));
            sus << internacao;
            DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(2)));
        }
        // The third stay goes to a different insurer, so every search and export below must leave
        // it out.
        particular = h.admit(h.patient(), 20, 1, diasAtras(5), h.unimed);
        DischargePatient(*h.conecta, 1).confirm(h.alta(particular, diasAtras(2)));
        // The discharges exported them; the screen exports them again.
        s.db().sus().execute(u"DELETE FROM CONTAS_INTERNACAO"_qs);
    }

    Hospital h;
    QList<int> sus; // BEATRIZ, ALICE
    int particular = 0;
};

// Writes straight into the masked edits without any validation here, so malformed text reaches the
// screen's own checks unchanged.
void periodo(TfrmExportaInternamentosSus &tela, const QString &inicial, const QString &final)
{
    tela.startDate()->setText(inicial);
    tela.endDate()->setText(final);
}

// Reads the stay codes in the order the grid shows them, so the tests can compare ordering as well
// as membership.
QList<int> listadas(const TfrmExportaInternamentosSus &tela)
{
    QList<int> l;
    for (int i = 0; i < tela.list()->rowCountShown(); ++i)
        l << tela.list()->value(i, u"CD_INTERNAMENTO"_qs).toInt();
    return l;
}

// Counts accounts on the SUS connection; 0 means the stay was never exported, and 1 means it was
// exported once.
int contas(TestSession &s, int internacao)
{
    return s.db()
        .sus()
        .scalar(u"SELECT COUNT(*) FROM CONTAS_INTERNACAO WHERE CD_INTERNAMENTO = ?"_qs, {internacao})
        .toInt();
}

} // namespace

class tst_TfrmExportaInternamentosSus : public QObject
{
    Q_OBJECT
private slots:
    void periodChecks_data();
    void periodChecks();
    void listsTheSusDischargesOfThePeriod();
    void exportsAfterBothQuestions_data();
    void exportsAfterBothQuestions();
    void aFailingExportStopsThereAndKeepsTheEarlierOnes();
};

// Each row gives the two typed dates, the exact warning expected, and the objectName of the edit
// that should get focus back.
void tst_TfrmExportaInternamentosSus::periodChecks_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    // The initial date is a day that does not exist in its month.
    QTest::newRow("initial") << u"31/02/2026"_qs << u"01/03/2026"_qs << u"Data inicial inválida, verifique!"_qs
                             << u"edtDataInicial"_qs;
    // The final date is the bare input mask with no digits in it.
    QTest::newRow("final") << u"01/02/2026"_qs << u"  /  /    "_qs << u"Data final inválida, verifique!"_qs
                           << u"edtDataFinal"_qs;
    // Both dates are valid, but the initial date is one day after the final one. Focus goes back
    // to the initial date, not the final.
    QTest::newRow("order") << u"02/03/2026"_qs << u"01/03/2026"_qs
                           << u"Data inicial não pode ser maior que a data final, verifique!"_qs
                           << u"edtDataInicial"_qs;
}

void tst_TfrmExportaInternamentosSus::periodChecks()
{
    QFETCH(QString, inicial);
    QFETCH(QString, final);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    TestSession s;
    TfrmExportaInternamentosSus tela(s.session());
    // The screen must be the active window, or the focus check below has no focused widget to
    // compare.
    tela.show();
    tela.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&tela));
    // The start date opens on today, and export stays off until a search finds something.
    QCOMPARE(tela.startDate()->date(), QDate::currentDate());
    QVERIFY(!tela.exportButton()->isEnabled());

    DialogRecorder dialogos;
    periodo(tela, inicial, final);
    tela.searchButton()->click();
    // Exactly one dialog is expected, so a bad period must stop at the first failing check. The
    // search button stays usable so the clerk can correct the dates and retry.
    QCOMPARE(dialogos.messages().size(), 1);
    QCOMPARE(dialogos.lastText(), mensagem);
    QCOMPARE(dialogos.messages().first().title, u"Informação inválida!"_qs);
    QCOMPARE(dialogos.messages().first().icon, Dialogs::Icon::Information);
    QCOMPARE(QApplication::focusWidget()->objectName(), foco);
    QVERIFY(tela.searchButton()->isEnabled());
}

void tst_TfrmExportaInternamentosSus::listsTheSusDischargesOfThePeriod()
{
    TestSession s;
    Altas altas(s);
    TfrmExportaInternamentosSus tela(s.session());

    // Only the SUS insurer's, by name.
    periodo(tela, data(diasAtras(2)), data(diasAtras(2)));
    tela.searchButton()->click();
    // ALICE is listed ahead of BEATRIZ even though she was admitted second, and the third stay at
    // the other insurer is missing from the list.
    QCOMPARE(listadas(tela), (QList<int> {altas.sus.at(1), altas.sus.at(0)}));
    QCOMPARE(tela.statusLine()->currentMessage(), u"Total de registros localizados: 2."_qs);
    QVERIFY(tela.exportButton()->isEnabled());

    // This period runs from yesterday to today, after all the discharges, so the grid empties and
    // export switches off again.
    periodo(tela, data(diasAtras(1)), data(diasAtras(0)));
    tela.searchButton()->click();
    QVERIFY(listadas(tela).isEmpty());
    QCOMPARE(tela.statusLine()->currentMessage(), u"Total de registros localizados: 0."_qs);
    QVERIFY(!tela.exportButton()->isEnabled());
}

void tst_TfrmExportaInternamentosSus::exportsAfterBothQuestions_data()
{
    // respostas queues the replies, perguntas is how many dialogs appear, and exportadas is the
    // account count expected for each SUS stay.
    QTest::addColumn<QList<Dialogs::Answer>>("respostas");
    QTest::addColumn<int>("perguntas");
    QTest::addColumn<int>("exportadas");
    using A = Dialogs::Answer;
    // A No to the first question stops before the second question is asked, so only one dialog is
    // recorded.
    QTest::newRow("no to the first") << QList<A> {A::No} << 1 << 0;
    QTest::newRow("no to the second") << QList<A> {A::Yes, A::No} << 2 << 0;
    QTest::newRow("yes to both") << QList<A> {A::Yes, A::Yes} << 2 << 1;
}

void tst_TfrmExportaInternamentosSus::exportsAfterBothQuestions()
{
    QFETCH(QList<Dialogs::Answer>, respostas);
    QFETCH(int, perguntas);
    QFETCH(int, exportadas);
    TestSession s;
    Altas altas(s);
    TfrmExportaInternamentosSus tela(s.session());
    // The period covers the last three days up to today, which takes in both SUS discharges from
    // two days ago.
    periodo(tela, data(diasAtras(3)), data(diasAtras(0)));
    tela.searchButton()->click();

    DialogRecorder dialogos;
    // Answers must be queued before the click, because the questions are modal and the click
    // returns only after they are answered.
    for (Dialogs::Answer r : respostas)
        dialogos.answer({r});
    tela.exportButton()->click();
    QCOMPARE(dialogos.messages().size(), perguntas);
    QCOMPARE(dialogos.messages().first().text, u"Tem certeza que deseja efetuar a exportação?"_qs);
    QCOMPARE(dialogos.messages().first().title, u"Exportação!"_qs);
    if (perguntas == 2)
        QCOMPARE(dialogos.messages().at(1).text,
                 u"Caso alguma conta destas tenham sido faturadas, os dados serão sobrescritos!\r\n\r\n"
                 "Ainda assim deseja continuar?"_qs);
    for (int internacao : altas.sus)
        QCOMPARE(contas(s, internacao), exportadas);
    // The stay at the other insurer gets no account in any case, even when both questions are
    // answered Yes.
    QCOMPARE(contas(s, altas.particular), 0);

    if (exportadas) {
        // Again: the accounts are overwritten, never doubled.
        dialogos.answer({Dialogs::Answer::Yes, Dialogs::Answer::Yes});
        tela.exportButton()->click();
        for (int internacao : altas.sus)
            QCOMPARE(contas(s, internacao), 1);
        // After exporting, the grid is left enabled with its first row selected.
        QCOMPARE(tela.list()->currentRowIndex(), 0);
        QVERIFY(tela.list()->isEnabled());
    }
}

// This test installs a trigger that rejects BEATRIZ's insert. It then checks that the export stops
// at her with the database's error, and keeps the account it had already written for ALICE.
void tst_TfrmExportaInternamentosSus::aFailingExportStopsThereAndKeepsTheEarlierOnes()
{
    TestSession s;
    Altas altas(s);
    Connection &sus = s.db().sus();
    sus.executeDefinition(u"CREATE EXCEPTION E_TESTE 'conta recusada'"_qs);
    // The trigger fires only for sus.at(0), the stay listed second, so ALICE's insert runs first
    // and succeeds.
    sus.executeDefinition(QStringLiteral("CREATE TRIGGER TR_TESTE FOR CONTAS_INTERNACAO BEFORE INSERT AS BEGIN "
                                         "IF (NEW.CD_INTERNAMENTO = %1) THEN EXCEPTION E_TESTE; END")
                              .arg(altas.sus.at(0)));
    TfrmExportaInternamentosSus tela(s.session());
    periodo(tela, data(diasAtras(3)), data(diasAtras(0)));
    tela.searchButton()->click();
    QCOMPARE(listadas(tela), (QList<int> {altas.sus.at(1), altas.sus.at(0)}));

    DialogRecorder dialogos;
    dialogos.answer({Dialogs::Answer::Yes, Dialogs::Answer::Yes});
    tela.exportButton()->click();
    // Three dialogs are expected: the two confirmations, then an Error dialog that carries the
    // exception's own text.
    QCOMPARE(dialogos.messages().size(), 3);
    QCOMPARE(dialogos.messages().last().icon, Dialogs::Icon::Error);
    QVERIFY(dialogos.lastText().contains(u"conta recusada"_qs));
    QCOMPARE(contas(s, altas.sus.at(1)), 1);
    // BEATRIZ gets no account, and ALICE's committed account stays in place.
    QCOMPARE(contas(s, altas.sus.at(0)), 0);
    QCOMPARE(tela.list()->currentRowIndex(), 0);
    QVERIFY(tela.list()->isEnabled());
    // Even after the failure the grid and the export button are usable again, so a retry needs no
    // new search.
    QVERIFY(tela.exportButton()->isEnabled());
}

CORVALIS_TEST_MAIN(tst_TfrmExportaInternamentosSus)
#include "tst_TfrmExportaInternamentosSus.moc"
