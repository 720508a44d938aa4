// The forms printed for one admission: the identification they fill, the
// bar code and when it shows, the SUS forms' marks and the physician left
// out on request, missing registers, the newborn sheet; the numbering of
// the form set by installation, and a printout for every number offered.

#include "Fixtures.h"
#include "FormCatalogue.h"
#include "FormSetFrames.h"
#include "ReportCatalog.h"
#include "ReportTestSupport.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include "db/Connection.h"
#include "services/ConfigStore.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// The forms are rendered at 10:00 on the day the tests run. It is passed as the report time for
// every render.
const QDateTime Now(QDate::currentDate(), QTime(10, 0));

} // namespace

class tst_AdmissionForms : public QObject
{
    Q_OBJECT

private slots:
    // The registry is filled once, because render creates report types straight from
    // ReportRegistry instead of going through report().
    void initTestCase()
    {
        TestDatabase::prepareEnvironment();
        ReportCatalog::registerAll();
    }
    void init()
    {
        // A new database for each test function and data row means that the bar code flag, the
        // lengthened names and the config values set by one row never reach the next one. cleanup
        // drops it.
        m_db = std::make_unique<TestDatabase>();
        Connection &c = m_db->connection();
        Fixtures f(c);
        const int room = f.room(501, 0, 1);
        // The last argument is the chart number that infectionSheetIdentification expects to see
        // as "Prontuário: 4321".
        m_patient = f.patient(QStringLiteral("JOSE DA SILVA"), QDate(1950, 2, 1), QStringLiteral("4321"));
        c.execute(QStringLiteral("UPDATE CLIENTES SET SEXO = 'MASCULINO', CPF_CLI = '12345678909' WHERE REGISTRO = ?"),
                  {m_patient});
        c.execute(QStringLiteral("UPDATE MEDICOS SET CPF = '98765432100', CRM = '4455' WHERE COD = ?"),
                  {f.physician(QStringLiteral("Dr. Primeiro"))});
        // The admission time 02/04/2025 14:05 is what the forms print as the admission date and as
        // the SUS request date.
        m_admission = f.admit(room, 1, QDateTime(QDate(2025, 4, 2), QTime(14, 5)), m_patient);
        // With no WHERE, every physician gets this CPF and CRM, including whichever one the
        // admission names. The SUS tests expect "987.654.321-00" and "CRM: 4455" for that
        // physician.
        c.execute(QStringLiteral("UPDATE MEDICOS SET CPF = '98765432100', CRM = '4455'"));
    }
    void cleanup() { m_db.reset(); }

    // A negative admission means the one made in init. Passing 0 asks for an admission that does
    // not exist.
    QString render(const QString &screen, int admission = -1)
    {
        const auto reportType = ReportRegistry::instance().create(screen);
        ReportValues v;
        v.set(QStringLiteral("CD_INTERNAMENTO"), QString::number(admission < 0 ? m_admission : admission));
        return renderReport(m_db->connection(), *reportType, v, Now);
    }
    void setBarcodes(bool on)
    {
        // The flag is written for company 1 before rendering, because the forms read it when they
        // are built.
        m_db->connection().execute(QStringLiteral("UPDATE EMPRESA SET FL_CODIGO_BARRAS = ? WHERE CODIGO = 1"),
                                   {on ? QStringLiteral("T") : QStringLiteral("F")});
    }

    // "I" and the admission in seven digits; form 243 always shows it, the
    // others only when the hospital asks for bar codes; the newborn sheet never.
    void barcode_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("shown");
        // Each screen appears twice, once with the flag "F" and once with "T". Form 243 expects
        // the code in both rows, the newborn sheet in neither, and the rest only in the "T" row.
        for (bool on : {false, true}) {
            const char *state = on ? "on" : "off";
            QTest::addRow("243, %s", state) << "TfrmRel243" << on << true;
            QTest::addRow("173, %s", state) << "TfrmRel173" << on << on;
            QTest::addRow("SUS report, %s", state) << "TfrmRelLaudoSus" << on << on;
            QTest::addRow("SUS procedure change, %s", state) << "TfrmRelMudancaProcedimentoSus" << on << on;
            QTest::addRow("AIH, %s", state) << "TfrmRelLaudoMedEmissaoAIH" << on << on;
            QTest::addRow("numbered 51, %s", state) << "TfrmRel51" << on << on;
            QTest::addRow("newborn, %s", state) << "TfrmImpTriagemNeoNatal" << on << false;
        }
    }
    void barcode()
    {
        QFETCH(QString, screen);
        QFETCH(bool, enabled);
        QFETCH(bool, shown);
        setBarcodes(enabled);
        const QString text = render(screen);
        // The admission id is padded to seven digits after "I". For example, admission 42 gives
        // "I0000042".
        const QString code = QStringLiteral("I%1").arg(m_admission, 7, 10, QLatin1Char('0'));
        QCOMPARE(text.contains(QStringLiteral("[código de barras %1]").arg(code)), shown);
        // The caption is expected exactly when the bar code is, so the code and its label appear
        // or disappear together.
        QCOMPARE(text.contains(QStringLiteral("Código do Atendimento")), shown);
    }

    void infectionSheetIdentification()
    {
        const QString text = render(QStringLiteral("TfrmRel243"));
        // The patient's code is padded to seven digits before the name, so patient 7 reads
        // "0000007 - JOSE DA SILVA". The whole rendering is printed if the check fails.
        QVERIFY2(text.contains(QStringLiteral("Nome: %1 - JOSE DA SILVA").arg(m_patient, 7, 10, QLatin1Char('0'))),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Idade: 75 anos")));
        QVERIFY(text.contains(QStringLiteral("Prontuário: 4321")));
        QVERIFY(text.contains(QStringLiteral("Cod./Desc. Quarto: 501 - Quarto 501")));
        QVERIFY(text.contains(QStringLiteral("Dt. Internação: 02/04/2025 14:05")));
        for (const char *section :
             {"2-CIRURGIA", "6-SÍTIOS DE INFECÇÃO", "10-CONDIÇÕES DE SAÍDA", "11-RESPONSÁVEL PELA INVESTIGAÇÃO"})
            QVERIFY2(text.contains(QString::fromUtf8(section)), section);
    }

    // The infection-control sheet is filled by hand on the front of one
    // sheet, whatever the lengths of the hospital's header and of the
    // admission's names.
    void infectionSheetOnOnePage_data()
    {
        QTest::addColumn<bool>("longTexts");
        QTest::addColumn<bool>("barcodes");
        QTest::newRow("as admitted") << false << false;
        QTest::newRow("hospital asks for bar codes") << false << true;
        QTest::newRow("longest names and header") << true << true;
    }
    void infectionSheetOnOnePage()
    {
        QFETCH(bool, longTexts);
        QFETCH(bool, barcodes);
        setBarcodes(barcodes);
        Connection &c = m_db->connection();
        if (longTexts) {
            c.execute(
                QStringLiteral("UPDATE EMPRESA SET CABECALHO1 = ?, CABECALHO2 = ?, CABECALHO3 = ? WHERE CODIGO = 1"),
                {QString(120, u'E'), QString(120, u'R'), QString(120, u'D')});
            c.execute(QStringLiteral("UPDATE CLIENTES SET NOME = ? WHERE REGISTRO = ?"),
                      {QString(QStringLiteral("JOSE DA SILVA ") + QString(86, u'W')), m_patient});
            c.execute(QStringLiteral("UPDATE MEDICOS SET MEDICO = ?"), {QString(100, u'M')});
            c.execute(QStringLiteral("UPDATE INT_QUARTO SET NM_QUARTO = ?"), {QString(50, u'Q')});
            c.execute(QStringLiteral("UPDATE INT_LEITO SET NM_LEITO = ?"), {QString(50, u'L')});
        }
        const QString text = render(QStringLiteral("TfrmRel243"));
        // The text rendering opens each page with a "--- página n de N ---" marker. Starting with
        // "1 de 1" and counting a single marker proves the sheet fits on one page.
        QVERIFY2(text.startsWith(QStringLiteral("--- página 1 de 1 ---\n")), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("--- página ")), 1);
        // The last section is on it, not pushed off.
        QVERIFY(text.contains(QStringLiteral("11-RESPONSÁVEL PELA INVESTIGAÇÃO")));
        QVERIFY(text.contains(QStringLiteral("JOSE DA SILVA")));
    }

    // The physician's name, document and CPF mark are left blank on request.
    void susReportPhysician_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("filled");
        // "no value" writes nothing, so a missing setting must behave like "F". Only "T" blanks
        // the physician.
        QTest::newRow("no value") << "" << true;
        QTest::newRow("F") << "F" << true;
        QTest::newRow("T") << "T" << false;
    }
    void susReportPhysician()
    {
        QFETCH(QString, flag);
        QFETCH(bool, filled);
        if (!flag.isEmpty())
            ConfigStore(m_db->connection())
                .GloSetConfigSystemValue(QStringLiteral("EMPRESA"), QStringLiteral("FL_SUPRIMIR_MEDICO_LAUDO_SUS"),
                                         QStringLiteral("1"), flag);
        const QString text = render(QStringLiteral("TfrmRelLaudoSus"));
        // The name, the CPF and the CPF mark switch together with the flag.
        QCOMPARE(text.contains(QStringLiteral("34 - NOME DO PROFISSIONAL SOLICITANTE: Dr. Teste")), filled);
        QCOMPARE(
            text.contains(QStringLiteral("32 - Nº DOCUMENTO (CNS/CPF) DO PROFISSIONAL SOLICITANTE: 987.654.321-00")),
            filled);
        QCOMPARE(text.contains(QStringLiteral("(X) CPF")), filled);
        // The CRM stays filled whatever the flag says.
        QVERIFY(text.contains(QStringLiteral("33 - CRM: 4455")));
    }

    // A patient without city, street type or race still gets the form,
    // with "NÃO INFORMADO"; the sex marks follow the register.
    void susReportPatient_data()
    {
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<QString>("changeMarks");
        QTest::newRow("male") << "MASCULINO"
                              << "(X) Masc. 1 | ( ) Fem. 3"
                              << "(X) Masc. 1 | ( ) Fem. 3";
        // The lower-case "feminino" still marks Fem., so the expected marks do not depend on the
        // case of the register.
        QTest::newRow("female") << "feminino"
                                << "( ) Masc. 1 | (X) Fem. 3"
                                << "( ) Masc. 1 | (X) Fem. 3";
        // When the sex is neither, the SUS report leaves both boxes empty but the procedure change
        // form marks Masc.
        QTest::newRow("neither") << "IGNORADO"
                                 << "( ) Masc. 1 | ( ) Fem. 3"
                                 << "(X) Masc. 1 | ( ) Fem. 3";
    }
    void susReportPatient()
    {
        QFETCH(QString, sex);
        QFETCH(QString, marks);
        QFETCH(QString, changeMarks);
        // The sex is changed before both forms are rendered, so each data row checks the two forms
        // against the same register.
        m_db->connection().execute(QStringLiteral("UPDATE CLIENTES SET SEXO = ? WHERE REGISTRO = ?"), {sex, m_patient});
        const QString text = render(QStringLiteral("TfrmRelLaudoSus"));
        QVERIFY2(text.contains(QStringLiteral("5 - NOME DO PACIENTE: JOSE DA SILVA")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("10 - RAÇA/COR: NÃO INFORMADO")));
        QVERIFY(text.contains(QStringLiteral("16 - MUNICÍPIO DE RESIDÊNCIA: NÃO INFORMADO")));
        QVERIFY(text.contains(QStringLiteral("13 - NOME DO RESPONSÁVEL: NÃO INFORMADO")));
        QVERIFY(text.contains(
            QStringLiteral("15 - ENDEREÇO (RUA, Nº, BAIRRO): NÃO ESPECIFICADO, NÚMERO SN, BAIRRO NÃO ESPECIFICADO")));
        QVERIFY(text.contains(QStringLiteral("35 - DATA DA SOLICITAÇÃO: 02/04/2025")));
        QVERIFY(text.contains(marks));
        const QString change = render(QStringLiteral("TfrmRelMudancaProcedimentoSus"));
        QVERIFY2(change.contains(changeMarks), qPrintable(change));
        QVERIFY(change.contains(QStringLiteral("48 - Nº DOCUMENTO DO PROFISSIONAL SOLICITANTE: 987.654.321-00")));
        QVERIFY(change.contains(QStringLiteral("( ) CNS | (X) CPF")));
    }

    // The procedure change takes the CNES from FL_CNES_HOSPITAL, digits only.
    void procedureChangeCnes()
    {
        ConfigStore(m_db->connection())
            .GloSetConfigSystemValue(QStringLiteral("EMPRESA"), QStringLiteral("FL_CNES_HOSPITAL"), QStringLiteral("1"),
                                     QStringLiteral("23.842-99"));
        QVERIFY(render(QStringLiteral("TfrmRelMudancaProcedimentoSus")).contains(QStringLiteral("2 - CNES: 2384299")));
    }

    // An admission that does not exist gives the forms empty, not an error.
    void unknownAdmission_data()
    {
        QTest::addColumn<QString>("screen");
        for (const char *screen : {"TfrmRel243", "TfrmRel173", "TfrmRelLaudoSus", "TfrmRelMudancaProcedimentoSus",
                                   "TfrmRelLaudoMedEmissaoAIH", "TfrmImpTriagemNeoNatal", "TfrmRel51"})
            QTest::newRow(screen) << QString::fromLatin1(screen);
    }
    void unknownAdmission()
    {
        QFETCH(QString, screen);
        // Admission 0 still has to give a rendered page, so every form opens with its page marker
        // and shows none of the patient's data.
        const QString text = render(screen, 0);
        QVERIFY(text.startsWith(QStringLiteral("--- página 1 de ")));
        QVERIFY(!text.contains(QStringLiteral("JOSE DA SILVA")));
    }

    // One block per newborn and their count; none gives a count of 0.
    void newbornSheet()
    {
        // Before any birth is recorded the sheet still renders, with a count of 0.
        QVERIFY(render(QStringLiteral("TfrmImpTriagemNeoNatal"))
                    .contains(QStringLiteral("summary: Total de Itens no Relatório: 0")));
        Connection &c = m_db->connection();
        c.execute(QStringLiteral("UPDATE CLIENTES SET TELEFONE = '(41)3333-1111', TELEFONE2 = '(41)99999-2222' "
                                 "WHERE REGISTRO = ?"),
                  {m_patient});
        // Two births are made, RN 1 and RN 2, at 20:01 and 20:02, with DNV1 and DNV2. Their mother
        // is the admitted patient.
        for (int id : {1, 2}) {
            c.execute(QStringLiteral("INSERT INTO INT_PARTOS (ID, CD_INTERNAMENTO, DT_NASCIMENTO, NM_RN, "
                                     "CD_DECLARACAO_NAT_VIVO) VALUES (?, ?, ?, ?, ?)"),
                      {id, m_admission, QDateTime(QDate(2025, 4, 2), QTime(20, id)), QStringLiteral("RN %1").arg(id),
                       QStringLiteral("DNV%1").arg(id)});
        }
        const QString text = render(QStringLiteral("TfrmImpTriagemNeoNatal"));
        // The second block is checked in full: its birth time of 20:02 comes from its id.
        QVERIFY2(text.contains(QStringLiteral("Nome da Criança: RN 2 | Nº. Dec. de Nascido Vivo: DNV2 | Nome da Mãe: "
                                              "JOSE DA SILVA | Data/Hora Nascimento: 02/04/2025 20:02")),
                 qPrintable(text));
        // Both phone numbers of the mother are expected on one line, joined by " / ".
        QVERIFY(text.contains(QStringLiteral("Telefone(s): (41)3333-1111 / (41)99999-2222")));
        QVERIFY(text.contains(QStringLiteral("summary: Total de Itens no Relatório: 2")));
    }

    // The form numbers each installation gives its frames.
    void numbering_data()
    {
        QTest::addColumn<int>("installation");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("number");
        QTest::newRow("default") << 1 << "Prescrição médica" << 51;
        QTest::newRow("29 default") << 29 << "Termo de Responsabilidade" << 183;
        QTest::newRow("4 prescription") << 4 << "Prescrição médica" << 157;
        QTest::newRow("4 keeps the rest") << 4 << "Anamnese" << 156;
        QTest::newRow("5 identification") << 5 << "Identificação hospitalar" << 184;
        QTest::newRow("7 responsibility") << 7 << "Termo de Responsabilidade" << 241;
        QTest::newRow("13 surgery costs") << 13 << "Desc. Cirurgia/Ficha de Gastos" << 422;
        QTest::newRow("22 prescription") << 22 << "Prescrição médica" << 731;
        // Installation 22 gives prescription and medical evolution the same number, 731.
        QTest::newRow("22 medical evolution, the same form") << 22 << "Evolução médica" << 731;
        // Installations 0, 3, 11, 30 and a negative one number nothing and get 0.
        QTest::newRow("0 numbers nothing") << 0 << "Prescrição médica" << 0;
        QTest::newRow("3 numbers nothing") << 3 << "Anamnese" << 0;
        QTest::newRow("11 numbers nothing") << 11 << "Anamnese" << 0;
        QTest::newRow("negative numbers nothing") << -1 << "Anamnese" << 0;
        QTest::newRow("30 numbers nothing") << 30 << "Anamnese" << 0;
    }
    void numbering()
    {
        QFETCH(int, installation);
        QFETCH(QString, title);
        QFETCH(int, number);
        const auto &entries = FormCatalogue::entries();
        const auto entry = std::find_if(entries.cbegin(), entries.cend(),
                                        [&](const FormCatalogue::Entry &e) { return e.title == title; });
        // The title must be in the catalogue, otherwise the row fails before numberFor is reached.
        QVERIFY(entry != entries.cend());
        QCOMPARE(FormCatalogue::numberFor(*entry, installation), number);
    }

    void catalogueShape()
    {
        QCOMPARE(FormCatalogue::entries().size(), 50);
        // The class names differ in letter case, "TFrmRel163" against "TfrmRel165", and are
        // compared exactly.
        QCOMPARE(FormCatalogue::reportClass(163), QStringLiteral("TFrmRel163"));
        QCOMPARE(FormCatalogue::reportClass(165), QStringLiteral("TfrmRel165"));
        QCOMPARE(FormCatalogue::numberOfOperation(QStringLiteral("Imprime51")), 51);
        // "Imprime5" yields 0 while "Imprime51" yields 51.
        QCOMPARE(FormCatalogue::numberOfOperation(QStringLiteral("Imprime5")), 0);
        // Operations with no form behind them give no report type, so the callers must check for
        // null.
        QVERIFY(!ReportCatalog::forOperation(QStringLiteral("Imprime01")));
        QVERIFY(!ReportCatalog::forOperation(QStringLiteral("Imprime80")));
        QVERIFY(!ReportCatalog::forOperation(QStringLiteral("ImprimeNada")));
        QCOMPARE(ReportCatalog::forOperation(QStringLiteral("ImprimeLaudoSUS"))->screenClass(),
                 QStringLiteral("TfrmRelLaudoSus"));
    }

    // Every number some installation offers prints a form with its title,
    // the admission's identification and fields of its own.
    void everyNumberPrints()
    {
        for (int number : FormCatalogue::numbers()) {
            const auto reportType
                = ReportCatalog::forOperation(QStringLiteral("Imprime%1").arg(number, 2, 10, QLatin1Char('0')));
            QVERIFY2(reportType, qPrintable(QString::number(number)));
            const QString text = render(reportType->screenClass());
            QVERIFY2(text.contains(reportType->title()), qPrintable(QString::number(number)));
            QVERIFY2(text.contains(QStringLiteral("JOSE DA SILVA")), qPrintable(QString::number(number)));
            QVERIFY2(text.count(u'\n') >= 5,
                     qPrintable(QString::number(number))); // page marker, header, identification, own fields, footer
        }
    }

    // Storing and showing a set walk the frames alike; frames without a
    // number are skipped and counted.
    void formSetFrames()
    {
        using Frame = FormSetFrames::Frame;
        // Starting at -1 shows that collect really wrote the count.
        int missing = -1;
        // Each frame is given as number, ticked, copies. Only ticked frames with a number are
        // kept, so 51 ×2 and 55 ×1 remain. The unticked 52 is dropped. Both frames numbered 0 are
        // counted as missing, ticked or not, which gives 2.
        const TRelImpressosInternacao set = FormSetFrames::collect(
            {{51, true, 2}, {0, true, 1}, {52, false, 3}, {55, true, 1}, {0, false, 1}}, &missing);
        QCOMPARE(set.impressos, (QList<int> {51, 55}));
        QCOMPARE(set.copias, (QList<int> {2, 1}));
        QCOMPARE(missing, 2);
        TRelImpressosInternacao stored;
        stored.impressos = {55, 999};
        stored.copias = {4, 1};
        // 51 is not stored, 55 is stored with 4 copies, and 999 has no frame. Only the frame
        // numbered 0 counts as missing, so the stored 999 adds nothing.
        const QList<Frame> shown = FormSetFrames::show(stored, {{51, true, 2}, {55, false, 1}, {0, true, 7}}, &missing);
        QCOMPARE(missing, 1);
        QCOMPARE(shown.at(0).checked, false);
        QCOMPARE(shown.at(0).copies, 2); // an unticked frame keeps its copies
        QCOMPARE(shown.at(1).checked, true);
        QCOMPARE(shown.at(1).copies, 4);
        QCOMPARE(shown.at(2).checked, true); // a frame without number is left as it is
    }

private:
    // Recreated in init for every test, so the ids below refer to that test's own database.
    std::unique_ptr<TestDatabase> m_db;
    int m_patient = 0;
    int m_admission = 0;
};

CORVALIS_TEST_MAIN(tst_AdmissionForms)
#include "tst_AdmissionForms.moc"
