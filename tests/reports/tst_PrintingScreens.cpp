// The printing screen ("Impressos"), the form-set configuration and the
// printing step after an admission with the real printer of forms.

#include "DialogRecorder.h"
#include "FormCatalogue.h"
#include "FormSetFrames.h"
#include "FormSetStore.h"
#include "PostAdmissionPrinting.h"
#include "RecordingFormPrinter.h"
#include "ReportFormPrinter.h"
#include "ReportOutputRecorder.h"
#include "TestMain.h"
#include "TestSession.h"
#include "TfrmConfigRelsEmitdosNaInternacaoByEspcialidade.h"
#include "TfrmImpressos.h"
#include "db/Connection.h"
#include "services/ConfigStore.h"
#include "ui/controls/TFrameCheckBox.h"
#include "ui/controls/TFrameRelCopias.h"
#include "ui/controls/TQXLockup.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Installs a printer of forms for the life of a test.
struct PrinterInstalled
{
    // Sets the static printer the form screens use. The destructor puts back null, so no later
    // test prints through a printer that has left scope. Declare it after the printer so it is
    // destroyed first.
    explicit PrinterInstalled(FormPrinter *printer) { TfrmModeloFormInternacao::setFormPrinter(printer); }
    ~PrinterInstalled() { TfrmModeloFormInternacao::setFormPrinter(nullptr); }
};

// Looks up the frame by the title's index in the catalogue, which assumes the screen's frames
// follow catalogue order. Returns null when no entry has that title.
TFrameCheckBox *frameOf(const TfrmImpressos &screen, const QString &title)
{
    const auto &entries = FormCatalogue::entries();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).title == title)
            return screen.formFrames().at(i);
    }
    return nullptr;
}

} // namespace

class tst_PrintingScreens : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a fresh session holding one admission in room 701, started a day before now.
    void init()
    {
        m_db = std::make_unique<TestSession>();
        Fixtures f = m_db->fixtures();
        m_admission = f.admit(f.room(701, 0, 1), 1, QDateTime::currentDateTime().addDays(-1),
                              f.patient(QStringLiteral("MARIA IMPRESSOS")));
    }
    void cleanup() { m_db.reset(); }

    // The installation code decides how ticked forms are numbered in both the printing screen and
    // the configuration screen.
    void setInstallation(int code)
    {
        m_db->connection().execute(QStringLiteral("UPDATE EMPRESA SET CD_INSTALACAO = ? WHERE CODIGO = 1"), {code});
    }

    void nothingTickedIsRefused()
    {
        DialogRecorder dialogs;
        RecordingFormPrinter printer;
        PrinterInstalled installed(&printer);
        TfrmImpressos screen(m_db->session());
        // With nothing ticked, printing must be refused before any printer call. The button stays
        // enabled and no override cursor is left behind.
        screen.findChild<QPushButton *>(QStringLiteral("btnImprimir"))->click();
        QCOMPARE(dialogs.lastText(), QStringLiteral("É necessário selecionar ao menos um impresso, verifique!"));
        QVERIFY(printer.calls.isEmpty());
        QVERIFY(screen.findChild<QPushButton *>(QStringLiteral("btnImprimir"))->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    // SUS forms first, then the ticked forms in catalogue order, with their copies.
    void printsInOrder_data()
    {
        // Each row gives the installation, the admission's insurer and the expected calls written
        // as "operation xcopies".
        QTest::addColumn<int>("installation");
        QTest::addColumn<int>("insurer");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("default numbering")
            << 1 << 1
            << QStringList {QStringLiteral("ImprimeLaudoSUS x2"), QStringLiteral("ImprimeMudancaProcedimentoSUS x1"),
                            QStringLiteral("Imprime55 x1"), QStringLiteral("Imprime51 x3")};
        // Installation 22 maps both ticked forms to 731 while keeping their own copy counts.
        QTest::newRow("installation 22: one form for both")
            << 22 << 1
            << QStringList {QStringLiteral("ImprimeLaudoSUS x2"), QStringLiteral("ImprimeMudancaProcedimentoSUS x1"),
                            QStringLiteral("Imprime731 x1"), QStringLiteral("Imprime731 x3")};
        // Installation 25 with insurer 3374 swaps the SUS report for the AIH one. The other calls
        // stay the same.
        QTest::newRow("installation 25, insurer 3374: AIH report")
            << 25 << 3374
            << QStringList {QStringLiteral("ImprimeLaudoMedicoAIH x2"),
                            QStringLiteral("ImprimeMudancaProcedimentoSUS x1"), QStringLiteral("Imprime55 x1"),
                            QStringLiteral("Imprime51 x3")};
        // Installation 3 has no numbers, so both forms are called as 00.
        QTest::newRow("installation outside the table: no numbers")
            << 3 << 1
            << QStringList {QStringLiteral("ImprimeLaudoSUS x2"), QStringLiteral("ImprimeMudancaProcedimentoSUS x1"),
                            QStringLiteral("Imprime00 x1"), QStringLiteral("Imprime00 x3")};
    }
    void printsInOrder()
    {
        QFETCH(int, installation);
        QFETCH(int, insurer);
        QFETCH(QStringList, expected);
        setInstallation(installation);
        Connection &c = m_db->connection();
        // Insurer 1 needs no change. Any other code gets a new insurer row of type '1' and is set
        // on the admission.
        if (insurer != 1) {
            c.execute(
                QStringLiteral("INSERT INTO CONVENIOS (COD, CONVENIO, TP_CONVENIO) VALUES (?, 'SUS MUNICIPAL', '1')"),
                {insurer});
            c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET CD_CONVENIO = ? WHERE CD_INTERNAMENTO = ?"),
                      {insurer, m_admission});
        }
        RecordingFormPrinter printer;
        PrinterInstalled installed(&printer);
        TfrmImpressos screen(m_db->session());
        screen.admission()->setCode(m_admission);
        QVERIFY(screen.admission()->FindRecord());
        // Emitting found loads the admission into the screen, as admissionCode then confirms.
        emit screen.admission()->found(m_admission);
        QCOMPARE(screen.admissionCode(), m_admission);
        screen.susReport()->setChecked(true);
        // Two copies of the SUS report. Evolução keeps the default of one copy.
        screen.susReport()->setQuantidade(2);
        screen.procedureChange()->setChecked(true);
        frameOf(screen, QStringLiteral("Prescrição médica"))->setChecked(true);
        frameOf(screen, QStringLiteral("Prescrição médica"))->setQuantidade(3);
        frameOf(screen, QStringLiteral("Evolução médica"))->setChecked(true);
        // Previewing rather than printing, so every call must carry imprimir false and this
        // admission's code.
        screen.findChild<QPushButton *>(QStringLiteral("btnVisualizar"))->click();
        QCOMPARE(printer.summary(), expected);
        for (const auto &call : printer.calls) {
            QCOMPARE(call.internacao, m_admission);
            QVERIFY(!call.imprimir);
        }
    }

    void quickSelection()
    {
        TfrmImpressos screen(m_db->session());
        // selectAll ticks every form frame but leaves the SUS frames alone. Unticking one frame
        // and inverting leaves exactly that one ticked.
        screen.selectAll();
        QVERIFY(std::all_of(screen.formFrames().cbegin(), screen.formFrames().cend(),
                            [](TFrameCheckBox *f) { return f->Checked(); }));
        QVERIFY(!screen.susReport()->Checked()); // the SUS frames are not touched
        frameOf(screen, QStringLiteral("Anamnese"))->setChecked(false);
        screen.invertSelection();
        QCOMPARE(std::count_if(screen.formFrames().cbegin(), screen.formFrames().cend(),
                               [](TFrameCheckBox *f) { return f->Checked(); }),
                 1);
        screen.selectNone();
        QVERIFY(std::none_of(screen.formFrames().cbegin(), screen.formFrames().cend(),
                             [](TFrameCheckBox *f) { return f->Checked(); }));
    }

    void admissionDetails()
    {
        DialogRecorder dialogs;
        TfrmImpressos screen(m_db->session());
        screen.admission()->setCode(m_admission);
        screen.admission()->FindRecord();
        emit screen.admission()->found(m_admission);
        // Physician and room come from the fixture's admission. notFound then shows the message,
        // sets the code to 0 and clears the fields.
        QCOMPARE(screen.findChild<QLineEdit *>(QStringLiteral("edtMedico"))->text(), QStringLiteral("Dr. Teste"));
        QCOMPARE(screen.findChild<QLineEdit *>(QStringLiteral("edtQuarto"))->text(), QStringLiteral("701"));
        QVERIFY(screen.admission()->nameEdit()->text().contains(QStringLiteral("MARIA IMPRESSOS")));
        emit screen.admission()->notFound();
        QCOMPARE(dialogs.lastText(), QStringLiteral("Internamento não localizado, verifique!"));
        QCOMPARE(screen.admissionCode(), 0);
        QVERIFY(screen.findChild<QLineEdit *>(QStringLiteral("edtMedico"))->text().isEmpty());
    }

    // The forms after one that fails are not printed; the screen is restored.
    void failingFormStopsTheRest()
    {
        // Records each call before throwing on Imprime55, so the summary shows the failed call and
        // nothing after it.
        struct Failing : RecordingFormPrinter
        {
            void ExecutaImpresso(const QString &operacao, bool imprimir, int copias, int internacao) override
            {
                RecordingFormPrinter::ExecutaImpresso(operacao, imprimir, copias, internacao);
                if (operacao == u"Imprime55")
                    throw std::runtime_error("impressora desligada");
            }
        } printer;
        PrinterInstalled installed(&printer);
        DialogRecorder dialogs;
        // Installation 1 numbers Evolução as 55 and Prescrição as 51, as in the default-numbering
        // row.
        setInstallation(1);
        TfrmImpressos screen(m_db->session());
        frameOf(screen, QStringLiteral("Evolução médica"))->setChecked(true);
        frameOf(screen, QStringLiteral("Prescrição médica"))->setChecked(true);
        screen.findChild<QPushButton *>(QStringLiteral("btnImprimir"))->click();
        // Evolução comes first in catalogue order, so its failure stops Prescrição. The exception
        // text becomes the dialog and the button is enabled again.
        QCOMPARE(printer.summary(), QStringList {QStringLiteral("Imprime55 x1")});
        QCOMPARE(dialogs.lastText(), QStringLiteral("impressora desligada"));
        QVERIFY(screen.findChild<QPushButton *>(QStringLiteral("btnImprimir"))->isEnabled());
    }

    // The real printer of forms: each operation makes its form for the
    // admission; names without printout make nothing.
    void realPrinter()
    {
        QTemporaryDir dir;
        // Records every form the real printer makes, writing files under the temporary directory.
        ReportOutputRecorder outputs(dir.path());
        ReportFormPrinter printer(m_db->session());
        // None of these operation names produces a form.
        for (const char *none : {"Imprime01", "Imprime02", "Imprime03", "Imprime00", "ImprimeQualquer"})
            printer.ExecutaImpresso(QString::fromLatin1(none), true, 1, m_admission);
        QVERIFY(outputs.outputs().isEmpty());
        printer.ExecutaImpresso(QStringLiteral("Imprime51"), true, 2, m_admission);
        // With imprimir false the output is recorded as not printed.
        printer.ExecutaImpresso(QStringLiteral("ImprimeLaudoSUS"), false, 1, m_admission);
        QCOMPARE(outputs.outputs().size(), 2);
        QVERIFY(outputs.outputs().at(0).printed);
        QCOMPARE(outputs.outputs().at(0).copies, 2);
        QCOMPARE(outputs.outputs().at(0).name, QStringLiteral("Rel51"));
        QVERIFY(!outputs.outputs().at(1).printed);
        QCOMPARE(outputs.outputs().at(1).name, QStringLiteral("RelLaudoSus"));
        // Reading the PDF's text needs pdftotext. Without it the remaining checks are skipped.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {outputs.outputs().at(0).pdf, QStringLiteral("-")});
        p.waitForFinished();
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY(text.contains(QStringLiteral("Prescrição médica")));
        QVERIFY(text.contains(QStringLiteral("MARIA IMPRESSOS")));
    }

    // After an admission the configured set is printed through the real
    // printer (PDF here), and the SUS report for a SUS admission.
    void printingAfterAdmission()
    {
        Connection &c = m_db->connection();
        ConfigStore config(c);
        // Both flags set to "T" turn on printing after admission and the SUS report after
        // admission.
        for (const char *flag : {"FL_GERAR_IMPRESSOS_POS_INTERNACAO", "FL_IMPRIME_LAUDO_SUS_POS_INTERNACAO"})
            config.GloSetConfigSystemValue(QStringLiteral("EMPRESA"), QString::fromLatin1(flag), QStringLiteral("1"),
                                           QStringLiteral("T"));
        // The set is stored under the admission's own specialty so that print finds it.
        const int specialty
            = c.scalar(QStringLiteral("SELECT CD_ESPECIALIDADE FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?"),
                       {m_admission})
                  .toInt();
        TRelImpressosInternacao set;
        // Parallel lists: form 243 with one copy and form 51 with two.
        set.impressos = {243, 51};
        set.copias = {1, 2};
        FormSetStore(c).SetRelsPosInternacaoByEspecialidade(specialty, set);
        ReportOutputRecorder outputs;
        ReportFormPrinter printer(m_db->session());
        PostAdmissionPrinting(c, printer).print(m_admission, 1, specialty, 0);
        QStringList made;
        for (const auto &o : outputs.outputs())
            made << QStringLiteral("%1 x%2 %3")
                        .arg(o.name)
                        .arg(o.copies)
                        .arg(o.printed ? u"impresso"_qs : u"visualizado"_qs);
        // The configured set prints in stored order with its copies, and the SUS report follows
        // with two copies, all printed.
        QCOMPARE(made,
                 (QStringList {QStringLiteral("Rel243 x1 impresso"), QStringLiteral("Rel51 x2 impresso"),
                               QStringLiteral("RelLaudoSus x2 impresso")}));
    }

    // Storing and showing a specialty's set, with the screen's messages.
    void configurationBySpecialty()
    {
        DialogRecorder dialogs;
        setInstallation(1);
        Connection &c = m_db->connection();
        // A second specialty is created inactive so its refusal can be checked.
        const int specialty = m_db->fixtures().specialty(QStringLiteral("Obstetrícia"));
        const int inactive = m_db->fixtures().specialty(QStringLiteral("Antiga"), false);
        TfrmConfigRelsEmitdosNaInternacaoByEspcialidade screen(m_db->session());
        QVERIFY(!screen.byAdmissionType());
        QPushButton *save = screen.findChild<QPushButton *>(QStringLiteral("btnGravar"));

        // Saving without a code, then with the inactive one, gives the two refusals before
        // anything is stored.
        save->click();
        QCOMPARE(dialogs.lastText(), QStringLiteral("Você deve informar o código!"));
        screen.code()->setCode(inactive);
        save->click();
        QCOMPARE(dialogs.lastText(), QStringLiteral("Este item esta desativado, verifique!"));

        screen.code()->setCode(specialty);
        screen.frames().at(0)->setChecked(true); // "Avaliação da Maternidade", 77
        screen.frames().at(0)->setCopias(3);
        screen.frames().at(3)->setChecked(true); // "Condições de alta", 60
        save->click();
        QCOMPARE(dialogs.lastText(), QStringLiteral("Dados atualizados com sucesso"));
        // The set is stored in frame order. A frame left at its default stores one copy.
        const TRelImpressosInternacao stored = FormSetStore(c).GetRelsPosInternacaoByEspecialidade(specialty);
        QCOMPARE(stored.impressos, (QList<int> {77, 60}));
        QCOMPARE(stored.copias, (QList<int> {3, 1}));

        // A fresh screen loaded through found must show the stored ticks and copies, and untouched
        // frames stay unticked.
        TfrmConfigRelsEmitdosNaInternacaoByEspcialidade again(m_db->session());
        again.code()->setCode(specialty);
        QVERIFY(again.code()->FindRecord());
        emit again.code()->found(specialty);
        QVERIFY(again.frames().at(0)->Checked());
        QCOMPARE(again.frames().at(0)->Copias(), 3);
        QVERIFY(again.frames().at(3)->Checked());
        QVERIFY(!again.frames().at(1)->Checked());
    }

    // An installation outside the table numbers no frame: every frame is told
    // about once and the set stored is empty.
    void configurationWithoutNumbers()
    {
        DialogRecorder dialogs;
        // Installation 0 gives no frame a number. Each ticked frame warns once and the earlier set
        // with form 51 is replaced by an empty one.
        setInstallation(0);
        Connection &c = m_db->connection();
        const int specialty = m_db->fixtures().specialty(QStringLiteral("Pediatria"));
        TRelImpressosInternacao old;
        old.impressos = {51};
        old.copias = {1};
        FormSetStore(c).SetRelsPosInternacaoByEspecialidade(specialty, old);
        TfrmConfigRelsEmitdosNaInternacaoByEspcialidade screen(m_db->session());
        screen.selectAll();
        screen.code()->setCode(specialty);
        screen.findChild<QPushButton *>(QStringLiteral("btnGravar"))->click();
        const auto &messages = dialogs.messages();
        QCOMPARE(
            std::count_if(messages.cbegin(), messages.cend(),
                          [](const DialogRecorder::Message &m) { return m.text == FormSetFrames::FrameWithoutNumber; }),
            qsizetype(FormCatalogue::entries().size()));
        QCOMPARE(dialogs.lastText(), QStringLiteral("Dados atualizados com sucesso"));
        QVERIFY(FormSetStore(c).GetRelsPosInternacaoByEspecialidade(specialty).impressos.isEmpty());
    }

    void configurationByAdmissionType()
    {
        DialogRecorder dialogs;
        setInstallation(1);
        Connection &c = m_db->connection();
        // With this flag the screen keys its sets by admission type instead of by specialty.
        ConfigStore(c).GloSetConfigSystemValue(QStringLiteral("EMPRESA"),
                                               QStringLiteral("FL_IMPRESSOS_TIPO_INTERNAMENTO"), QStringLiteral("1"),
                                               QStringLiteral("T"));
        c.execute(QStringLiteral("INSERT INTO INT_TIPO_INTERNAMENTO (CD_TIPO_INTERNAMENTO, NM_TIPO_INTERNAMENTO) "
                                 "VALUES (90, 'ELETIVO')"));
        TfrmConfigRelsEmitdosNaInternacaoByEspcialidade screen(m_db->session());
        QVERIFY(screen.byAdmissionType());
        screen.code()->setCode(90);
        screen.frames().last()->setChecked(true); // "Prescrição Médica ao RN", 170
        screen.findChild<QPushButton *>(QStringLiteral("btnGravar"))->click();
        // Read back with the admission-type getter under code 90.
        QCOMPARE(FormSetStore(c).GetRelsPosInternacaoByTPInternamento(90).impressos, QList<int> {170});
    }

private:
    // Made in init and dropped in cleanup. m_admission is that session's admission.
    std::unique_ptr<TestSession> m_db;
    int m_admission = 0;
};

CORVALIS_TEST_MAIN(tst_PrintingScreens)
#include "tst_PrintingScreens.moc"
