/*
 * Drives the inpatient exam-request screen, TfrmSolicitacaoExamesInternacao, against a test
 * database. Each test builds an Exames fixture, which admits a patient, seeds two procedures and
 * swaps the screen's static request printer for a counting lambda. tela() then opens the screen
 * with that admission loaded, and exame() picks an exam the way a clerk would. Requests go into a
 * grid with Adicionar and reach H_ATENDIMENTO_SADT only on Confirmar, which also calls the printer
 * unless chkNaoGerarImpressos is ticked. The last test puts the real printer back and reads the
 * report the engine produces.
 */
#include "MovementScreenTest.h"
#include "MovementTestSupport.h"
#include "TestMain.h"

#include "ExamRequests.h"
#include "ReportOutputRecorder.h"
#include "TfrmImpProntoAtendimento.h"
#include "TfrmSolicitacaoExamesInternacao.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace corvalis;
using namespace corvalis::test;

namespace {

using Tela = TfrmSolicitacaoExamesInternacao;

// Record of the calls the fixture's printer hook received: how many there were, and the admission
// and kind passed on the latest one.
struct Impressao
{
    int vezes = 0;
    int atendimento = 0;
    int tipo = 0;
};

// A woman admitted yesterday; exams 501 (anyone) and 503 (men only) in the
// competence in force.
struct Exames
{
    // s can be used here because it is declared before h. Each procedure row stores its internal
    // code (501 or 503) in CD_PROC_INTERNO, which is the number exame() types into the lookup.
    // Each row also gets the name "EXAME 501" or "EXAME 503", which the printed report is later
    // searched for.
    Exames()
        : h(s.db())
    {
        internacao = h.admit(h.patient(QStringLiteral("ANA")), 10, 1, diasAtras(1, 8, 0));
        const char *exames[][3] = {{"501", "0202010015", "I"}, {"503", "0202010031", "M"}};
        for (const auto &e : exames)
            h.c.execute(QStringLiteral("INSERT INTO SUN_TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, TP_SEXO, "
                                       "VL_IDADE_MINIMA, VL_IDADE_MAXIMA, DT_COMPETENCIA, FL_STATUS, "
                                       "CD_PROC_INTERNO) VALUES (?, ?, ?, 0, 1428, '202401', 'T', ?)"),
                        {QString::fromLatin1(e[1]), QStringLiteral("EXAME %1").arg(QString::fromLatin1(e[0])),
                         QString::fromLatin1(e[2]), QString::fromLatin1(e[0]).toInt()});
        // The hook is static on the screen class and this lambda captures this, so it must be
        // cleared before the fixture dies. The destructor does that by installing an empty
        // function.
        Tela::setRequestPrinter([this](Session &, QWidget *, int atendimento, int tipo, int, bool) {
            ++impressao.vezes;
            impressao.atendimento = atendimento;
            impressao.tipo = tipo;
        });
    }
    ~Exames() { Tela::setRequestPrinter({}); }
    // Opens the screen and loads the admission by typing its number and calling the field's exit
    // handler directly. That handler fills the patient name and lists any requests already stored.
    std::unique_ptr<Tela> tela()
    {
        auto w = abrirTela<Tela>(s);
        campo(*w, "edtCdAtendimento")->setText(QString::number(internacao));
        w->edtCdAtendimentoExit();
        return w;
    }
    // Sets the exam code and runs the lookup's search as leaving the field would, so the sex and
    // existence checks fire now and report through dialogs. The observation is filled afterwards
    // whether or not the exam was accepted.
    void exame(Tela &w, int codigo, const QString &obs)
    {
        auto *l = campo<TQXLockup>(w, "QXLkpCD_PROC_INTERNO");
        l->setCode(codigo);
        l->FindRecord(false); // leaving the field runs its checks
        campo<QPlainTextEdit>(w, "memObservacao")->setPlainText(obs);
    }
    // Members are constructed in declaration order and h is built from s.db(), so s must stay
    // above h.
    TestSession s;
    Hospital h;
    Impressao impressao;
    int internacao = 0;
};

} // namespace

class tst_SolicitacaoExamesInternacao : public QObject
{
    Q_OBJECT
private slots:
    void requestsAndPrints();
    void refusals();
    void notPrintedWhenAsked();
    void printsTheRequestForm_data();
    void printsTheRequestForm();
};

// Covers the happy path first, then a reload and a delete. Adicionar stays disabled until an exam
// has been chosen.
void tst_SolicitacaoExamesInternacao::requestsAndPrints()
{
    Exames e;
    DialogRecorder recorder;
    auto w = e.tela();
    QCOMPARE(w->windowTitle(), QStringLiteral("Solicitação de exames dos internados"));
    QVERIFY(campo(*w, "edtCliente")->text().endsWith(QStringLiteral("ANA")));
    QVERIFY(!campo<QPushButton>(*w, "btnAdicionar")->isEnabled());
    e.exame(*w, 501, QStringLiteral("jejum"));
    QVERIFY(campo<QPushButton>(*w, "btnAdicionar")->isEnabled());
    w->btnAdicionarClick();
    // The same exam again replaces its observation.
    e.exame(*w, 501, QStringLiteral("jejum de 12 h"));
    w->btnAdicionarClick();
    QCOMPARE(campo<TQXGrid>(*w, "grdExames")->rowCountShown(), 1);
    QCOMPARE(e.h.count("SELECT COUNT(*) FROM H_ATENDIMENTO_SADT"), 0); // nothing before "Confirmar"
    w->btnConfirmarClick();
    // A successful confirm must raise no dialog; if one appears, its text becomes the failure
    // message.
    QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.lastText()));
    QCOMPARE(e.h.c.scalar(QStringLiteral("SELECT OBSERVACAO FROM H_ATENDIMENTO_SADT")).toString(),
             QStringLiteral("jejum de 12 h"));
    QCOMPARE(e.impressao.vezes, 1);
    QCOMPARE(e.impressao.atendimento, e.internacao);
    // The screen passes kind 11 to the printer. printsTheRequestForm feeds that same call into the
    // real report.
    QCOMPARE(e.impressao.tipo, 11);
    // A successful confirm clears the admission field, leaving the screen ready for the next
    // patient.
    QVERIFY(campo(*w, "edtCdAtendimento")->text().isEmpty());
    // Loaded again, the stored request is listed and can be deleted.
    campo(*w, "edtCdAtendimento")->setText(QString::number(e.internacao));
    w->edtCdAtendimentoExit();
    QCOMPARE(campo<TQXGrid>(*w, "grdExames")->rowCountShown(), 1);
    campo<TQXGrid>(*w, "grdExames")->setCurrentRowIndex(0);
    // Yes is queued before the delete, so the confirmation question is answered without any user
    // input.
    recorder.answer({Dialogs::Answer::Yes});
    w->actExcluirClick();
    QCOMPARE(recorder.messages().last().title, ExamRequests::TituloExcluir);
    QCOMPARE(campo<TQXGrid>(*w, "grdExames")->rowCountShown(), 0);
    // Deleting only removed the grid row; the stored request disappears once Confirmar writes the
    // grid back.
    w->btnConfirmarClick();
    QCOMPARE(e.h.count("SELECT COUNT(*) FROM H_ATENDIMENTO_SADT"), 0);
}

// Each refusal must leave its message and, where checked, focus on the field to fix. Confirming
// with no admission is refused first, and an admission number 30 past the real one is reported as
// not found.
void tst_SolicitacaoExamesInternacao::refusals()
{
    Exames e;
    DialogRecorder recorder;
    auto w = abrirTela<Tela>(e.s);
    w->btnConfirmarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("Por favor selecione um ATENDIMENTO!"));
    QCOMPARE(nomeDoFoco(), QStringLiteral("edtCdAtendimento"));
    campo(*w, "edtCdAtendimento")->setText(QString::number(e.internacao + 30));
    w->edtCdAtendimentoExit();
    QCOMPARE(recorder.lastText(), QStringLiteral("O atendimento informado não foi localizado, verifique!"));
    QCOMPARE(recorder.messages().last().title, QStringLiteral("Atendimento não localizado!"));
    campo(*w, "edtCdAtendimento")->setText(QString::number(e.internacao));
    w->edtCdAtendimentoExit();
    // Exam 503 is refused for this patient on sex, and the refused code is not kept: Adicionar
    // right afterwards complains that no exam is chosen.
    e.exame(*w, 503, {});
    QCOMPARE(recorder.messages().last().title, QStringLiteral("Sexo inválido!"));
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXLkpCD_PROC_INTERNO"));
    w->btnAdicionarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("Por favor selecione um EXAME!"));
    e.exame(*w, 999, {});
    QCOMPARE(recorder.lastText(), QStringLiteral("EXAME não encontrado, verifique!"));
    // Neither of the refused exams reached the grid.
    QCOMPARE(campo<TQXGrid>(*w, "grdExames")->rowCountShown(), 0);
    // Closing with an admission loaded asks first.
    QVERIFY(!w->close());
    QCOMPARE(recorder.messages().last().title, ExamRequests::TituloFechar);
}

// Ticking chkNaoGerarImpressos only suppresses the printer hook. The request is still stored with
// TP_ATENDIMENTO 'I', the kind this screen writes.
void tst_SolicitacaoExamesInternacao::notPrintedWhenAsked()
{
    Exames e;
    DialogRecorder recorder;
    auto w = e.tela();
    campo<QCheckBox>(*w, "chkNaoGerarImpressos")->setChecked(true);
    e.exame(*w, 501, QStringLiteral("x"));
    w->btnAdicionarClick();
    w->btnConfirmarClick();
    QCOMPARE(e.h.count("SELECT COUNT(*) FROM H_ATENDIMENTO_SADT WHERE TP_ATENDIMENTO = 'I'"), 1);
    QCOMPARE(e.impressao.vezes, 0);
}

// Two rows: left unticked, the form is printed once; ticked, the report engine receives nothing.
void tst_SolicitacaoExamesInternacao::printsTheRequestForm_data()
{
    QTest::addColumn<bool>("naoGerar");
    QTest::addColumn<int>("impressos");
    QTest::newRow("printed") << false << 1;
    QTest::newRow("Não gerar impressos") << true << 0;
}

// The program's own printer: the kind-11 form through the report engine.
void tst_SolicitacaoExamesInternacao::printsTheRequestForm()
{
    QFETCH(bool, naoGerar);
    QFETCH(int, impressos);
    Exames e;
    // The real printer replaces the counting hook for this test only; the fixture's destructor
    // still clears it afterwards.
    Tela::setRequestPrinter(
        [](Session &session, QWidget *owner, int atendimento, int tipo, int convenio, bool imprimir) {
            TfrmImpProntoAtendimento::ImprimeProntoAtendimento(session, owner, atendimento, tipo, convenio, imprimir);
        });
    // Another kind's request with the same number is not the admission's.
    e.h.c.execute(QStringLiteral("INSERT INTO H_ATENDIMENTO_SADT (ID, CD_ATENDIMENTO, TP_ATENDIMENTO, "
                                 "CD_PROC_INTERNO, OBSERVACAO, DT_COMPETENCIA_PROC) VALUES (NEXT VALUE FOR "
                                 "GEN_HATENDIMENTOSADT_ID, ?, 'P', 503, 'do pronto atendimento', '202401')"),
                  {e.internacao});
    DialogRecorder recorder;
    ReportOutputRecorder reports;
    auto w = e.tela();
    campo<QCheckBox>(*w, "chkNaoGerarImpressos")->setChecked(naoGerar);
    e.exame(*w, 501, QStringLiteral("jejum de 12 h"));
    w->btnAdicionarClick();
    w->btnConfirmarClick();
    QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.lastText()));
    QCOMPARE(e.h.count("SELECT COUNT(*) FROM H_ATENDIMENTO_SADT WHERE TP_ATENDIMENTO = 'I'"), 1);
    // The number of report outputs must match the data row: 1 when printed, 0 when the box is
    // ticked.
    QCOMPARE(reports.outputs().size(), impressos);
    if (impressos == 0)
        return;
    const auto &out = reports.last();
    QVERIFY(out.printed);
    QCOMPARE(out.name, QStringLiteral("ImpSolicitacaoExames"));
    // The form must carry the admission number, the patient, the exam name and the observation. It
    // must leave out the 'P' request seeded with the same CD_ATENDIMENTO.
    QVERIFY2(out.text.contains(QStringLiteral("Internação: %1").arg(e.internacao)), qPrintable(out.text));
    QVERIFY(out.text.contains(u"ANA"));
    QVERIFY(out.text.contains(u"EXAME 501"));
    QVERIFY(out.text.contains(u"jejum de 12 h"));
    QVERIFY(!out.text.contains(u"do pronto atendimento"));
}

CORVALIS_TEST_MAIN(tst_SolicitacaoExamesInternacao)
#include "tst_SolicitacaoExamesInternacao.moc"
