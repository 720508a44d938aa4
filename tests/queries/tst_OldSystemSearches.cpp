// The search of old admissions and its printouts, and the search of
// patients by insurance card, on small fixtures.

#include "DialogRecorder.h"
#include "Fixtures.h"
#include "ReportCatalog.h"
#include "ReportOutputRecorder.h"
#include "TestMain.h"
#include "TestSession.h"
#include "TfrmPesqAntInternacoes.h"
#include "TfrmPesquisaClienteCarteiraConvenio.h"

#include "db/Connection.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

// Each slot runs on its own TestSession, which init() builds and fills with the same rows and
// cleanup() destroys. A change one test makes to the data is therefore never seen by the next.
class tst_OldSystemSearches : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every slot and registers the report catalogue that printAdmissions,
    // printBill and printSheet render through.
    void initTestCase() { ReportCatalog::registerAll(); }
    void init()
    {
        // QtTest calls init() before every test function, so each slot starts from a new session
        // that holds only the rows inserted below.
        m_db = std::make_unique<TestSession>();
        Connection &c = m_db->connection();
        Fixtures f(c);
        // Profession 1 and city 9001 must exist before the UPDATE below points the patients at
        // them; the header shows CIDADE from this city row.
        c.execute(u"INSERT INTO PROFISSOES (CD_PROFISSAO, NM_PROFISSAO) VALUES (1, 'PEDREIRO')"_qs);
        c.execute(u"INSERT INTO CEP (COD, CIDADE, UF) VALUES (9001, 'CURITIBA', 'PR')"_qs);
        // The birth date 1950-02-03 is expected to come back in the header as "03/02/1950", day
        // first.
        m_patient = f.patient(u"JOAO ANTIGO"_qs, QDate(1950, 2, 3), u"321"_qs);
        // Gets neither profession nor city. patientsWithoutOldHeaderOrAdmissions expects this
        // patient to be reported as not found. m_new has both set and loads without a message.
        m_bare = f.patient(u"SEM PROFISSAO"_qs);
        // Has profession and city like m_patient but no INTERNA row, so it loads with an empty
        // admission list.
        m_new = f.patient(u"SO NO SISTEMA NOVO"_qs);
        // Only m_patient and m_new are updated here; m_bare keeps its fixture values.
        c.execute(u"UPDATE CLIENTES SET CD_PROFISSAO = 1, CODCIDADE = 9001 WHERE REGISTRO IN (?, ?)"_qs,
                  {m_patient, m_new});
        // Specialty 2 and exit type 1 are what admission 500 refers to; the printouts are expected
        // to show their descriptions, "CIRURGIA ANTIGA" and "ALTA MELHORADO".
        c.execute(u"INSERT INTO ESPECIALIDADES (CODIGO, ESPECIALIDADE) VALUES (2, 'CIRURGIA ANTIGA')"_qs);
        c.execute(u"INSERT INTO TIPOSAIDA (CODIGO, DESCRICAO) VALUES (1, 'ALTA MELHORADO')"_qs);
        // Admission 500 is complete, with an exit date and an exit type. Admission 501 below has
        // no exit and points at specialty 99, which has no row, yet both are expected in the list.
        c.execute(u"INSERT INTO INTERNA (INTERNA, CLIENTE, CODI_ESP, QUARTO, LEITO, DATA, DATASAIDA, TIPOSAIDA) "
                  "VALUES (500, ?, 2, 7, 1, '2003-02-01 08:00', '2003-02-04 10:00', 1)"_qs,
                  {m_patient});
        // An exit never recorded: still listed.
        c.execute(u"INSERT INTO INTERNA (INTERNA, CLIENTE, CODI_ESP, QUARTO, LEITO, DATA) "
                  "VALUES (501, ?, 99, 8, 2, '2004-05-06 09:30')"_qs,
                  {m_patient});
        // Two bill rows for the same product 10 of admission 500. The bill printout is expected to
        // count them as 1 item, with a total of (4 + 2) × 2.50 = 15,00.
        c.execute(u"INSERT INTO FATURA_ANTIGA (ID, INTERNA, CD_PRODUTO, NM_PRODUTO, VL_UNITARIO, QUANTIDADE) "
                  "VALUES (1, 500, 10, 'DIPIRONA', 2.50, 4)"_qs);
        c.execute(u"INSERT INTO FATURA_ANTIGA (ID, INTERNA, CD_PRODUTO, NM_PRODUTO, VL_UNITARIO, QUANTIDADE) "
                  "VALUES (2, 500, 10, 'DIPIRONA', 2.50, 2)"_qs);
    }
    // Destroying the session after each slot is what keeps the next init() from seeing leftover
    // rows.
    void cleanup() { m_db.reset(); }

    void oldAdmissionsAndPrintouts()
    {
        DialogRecorder dialogs;
        ReportOutputRecorder outputs;
        TfrmPesqAntInternacoes screen(m_db->session());
        // With no patient loaded there is nothing to print, so the button starts disabled.
        QVERIFY(!screen.printAdmissionsButton()->isEnabled());
        // Setting the code and calling FindRecord does what typing a code and confirming it would
        // do.
        screen.patientField()->setCode(m_patient);
        screen.patientField()->FindRecord();
        // QVERIFY2 prints the last dialog text on failure, which shows why the search refused the
        // patient.
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.lastText()));
        QCOMPARE(screen.headerField(u"CIDADE"_qs)->text(), u"CURITIBA"_qs);
        QCOMPARE(screen.headerField(u"NASCIMENTO"_qs)->text(), u"03/02/1950"_qs);
        // Both admissions are shown, including 501 with no exit and an unknown specialty.
        QCOMPARE(screen.admissions()->rowCountShown(), 2);
        // Loading a patient with admissions turns the bill button on.
        QVERIFY(screen.printBillButton()->isEnabled());

        // Each print call adds one entry to the ReportOutputRecorder. The check on the count shows
        // that a single report was produced.
        screen.printAdmissions();
        QCOMPARE(outputs.outputs().size(), 1);
        QString text = outputs.last().text;
        QVERIFY2(text.contains(u"Relatório de Internações"_qs), qPrintable(text));
        QVERIFY(text.contains(u"JOAO ANTIGO"_qs));
        QVERIFY(text.contains(u"CIRURGIA ANTIGA"_qs));
        // The summary band counts the listed admissions: 2.
        QVERIFY(text.contains(u"summary: Número de Internamentos: 2"_qs));

        // Row 0 must be admission 500, the only one with bill rows, for the DIPIRONA and total
        // checks below to pass. The bill is printed for the current row.
        screen.admissions()->setCurrentRowIndex(0);
        screen.printBill();
        text = outputs.last().text;
        QVERIFY2(text.contains(u"DIPIRONA"_qs), qPrintable(text));
        QVERIFY(text.contains(u"group-footer: Total de itens na fatura: 1"_qs));
        QVERIFY(text.contains(u"Valor total da fatura: 15,00"_qs));

        // The admission-and-discharge sheet uses the same current admission and shows the exit
        // type's description.
        screen.printSheet();
        text = outputs.last().text;
        QVERIFY2(text.contains(u"Ficha de Internação e Alta"_qs), qPrintable(text));
        QVERIFY(text.contains(u"ALTA MELHORADO"_qs));

        // No current admission 500 of this patient: the SUS report is not
        // printed for someone else's admission.
        const qsizetype before = outputs.outputs().size();
        // The output count stays the same and a message explains the refusal instead.
        screen.printSusReport();
        QCOMPARE(outputs.outputs().size(), before);
        QCOMPARE(dialogs.lastText(), u"Internação não localizada, verifique!"_qs);
    }

    // Covers a patient the old header search cannot find, and a patient found but without
    // admissions.
    void patientsWithoutOldHeaderOrAdmissions()
    {
        DialogRecorder dialogs;
        TfrmPesqAntInternacoes screen(m_db->session());
        screen.patientField()->setCode(m_bare);
        screen.patientField()->FindRecord();
        // m_bare is reported as not found and the header fields stay blank.
        QCOMPARE(dialogs.lastText(), u"Registro não localizado, verifique!"_qs);
        QVERIFY(screen.headerField(u"ENDERECO"_qs)->text().isEmpty());
        // Cleared so the check on m_new sees only the messages it causes.
        dialogs.clear();
        screen.patientField()->setCode(m_new);
        screen.patientField()->FindRecord();
        QVERIFY(dialogs.messages().isEmpty());
        // m_new loads with no message, and with no rows both the admissions printout and the SUS
        // report stay disabled.
        QCOMPARE(screen.admissions()->rowCountShown(), 0);
        QVERIFY(!screen.printAdmissionsButton()->isEnabled());
        QVERIFY(!screen.susReportButton()->isEnabled());
    }

    // The stored card is 'AB 123-4'. Typed text with other separators ("ab.123-4") or none
    // ("AB1234") still finds it. A different last digit, a blank entry or a quote-laden string
    // finds nothing.
    void patientsByInsuranceCard_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("found");
        QTest::newRow("as printed") << u"ab.123-4"_qs << 1;
        QTest::newRow("digits only") << u"AB1234"_qs << 1;
        QTest::newRow("other") << u"AB1235"_qs << 0;
        QTest::newRow("blank") << u"  "_qs << 0;
        QTest::newRow("quote") << u"' OR ''='"_qs << 0;
    }

    // The card row is inserted per data row, inside the session that init() built for this run.
    void patientsByInsuranceCard()
    {
        QFETCH(QString, typed);
        QFETCH(int, found);
        Connection &c = m_db->connection();
        Fixtures f(c);
        const int insurer = f.insurer(u"UNIMED"_qs, false, true);
        c.execute(
            u"INSERT INTO INT_CONVENIOS_CLIENTE (CD_CLIENTE, CD_CONVENIO, MATRICULA) VALUES (?, ?, 'AB 123-4')"_qs,
            {m_patient, insurer});
        DialogRecorder dialogs;
        TfrmPesquisaClienteCarteiraConvenio screen(m_db->session());
        QSignalSpy chosen(&screen, &TfrmPesquisaClienteCarteiraConvenio::patientChosen);
        // keyClicks types character by character. The field is expected to upper-case the text as
        // it arrives, so "ab.123-4" reads "AB.123-4".
        QTest::keyClicks(screen.cardField(), typed);
        QCOMPARE(screen.cardField()->text(), typed.toUpper());
        screen.searchButton()->click();
        QCOMPARE(screen.results()->rowCountShown(), found);
        // A message box appears exactly when nothing is found.
        QCOMPARE(dialogs.messages().isEmpty(), found > 0);
        // openPatient with an empty result emits nothing. With one row it emits patientChosen
        // once, carrying the patient code as its first argument.
        screen.openPatient();
        QCOMPARE(chosen.size(), found);
        if (found)
            QCOMPARE(chosen.at(0).at(0).toInt(), m_patient);
    }

private:
    // Owns the per-slot session; reset in cleanup().
    std::unique_ptr<TestSession> m_db;
    // Patient codes from init(): m_patient has old admissions, m_bare has no profession or city,
    // and m_new has only the header data.
    int m_patient = 0;
    int m_bare = 0;
    int m_new = 0;
};

CORVALIS_TEST_MAIN(tst_OldSystemSearches)
#include "tst_OldSystemSearches.moc"
