/*
 * Tests the screen that moves an admission's start moment, a movement the screen marks as
 * monitored. Data admits a patient into room 10 bed 1 four days ago at 10:00, then transfers the
 * admission two days ago with a new physician. The admission therefore has movements at its start
 * and one later movement. tela() opens the screen and loads the admission, and novaData types a
 * new date and time. btnConfirmarClick then either writes the change and clears the screen without
 * a message, or shows one refusal and writes nothing, checked through dtInternacao().
 */
#include "MovementScreenTest.h"
#include "MovementTestSupport.h"
#include "TestMain.h"

#include "AdmissionMovements.h"
#include "TfrmAlteraDataInternamento.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QLabel>
#include <QPushButton>

using namespace corvalis;
using namespace corvalis::test;

namespace {

using Tela = TfrmAlteraDataInternamento;

// A patient in room 10, bed 1 since four days ago at 10:00, whose physician
// changed two days ago.
struct Data
{
    Data()
        : h(s.db())
        , inicio(diasAtras(4))
    {
        internacao = h.admit(h.patient(QStringLiteral("BENEDITO")), 10, 1, inicio);
        // This later movement, two days ago, bounds the new start. A date after it is refused with
        // a message naming its moment, and a successful change leaves it where it is.
        AdmissionMovements(h.c, 1).TransfereInternacao(internacao,
                                                       {.insurer = 1,
                                                        .specialty = h.especialidade,
                                                        .physician = h.medico2,
                                                        .sector = h.setor,
                                                        .room = 10,
                                                        .bed = 1},
                                                       diasAtras(2));
    }

    std::unique_ptr<Tela> tela()
    {
        auto w = abrirTela<Tela>(s);
        loadAdmission(*w, internacao);
        return w;
    }

    // Only fills the two fields; nothing is checked or saved until confirm.
    void novaData(Tela &w, const QString &dataText, const QString &horaText)
    {
        campo(w, "QXMaskEdtDT_INTERNAMENTO")->setText(dataText);
        campo(w, "QXMaskEdtHR_INTERNAMENTO")->setText(horaText);
    }

    // Reads the stored start straight from the database, so tests see what was saved rather than
    // what the screen shows.
    QDateTime dtInternacao()
    {
        return h.c
            .scalar(QStringLiteral("SELECT DT_INTERNACAO FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?"),
                    {internacao})
            .toDateTime();
    }

    // s comes before h because h's initializer takes s.db().
    TestSession s;
    Hospital h;
    QDateTime inicio;
    int internacao = 0;
};

} // namespace

class tst_AlteraDataInternamento : public QObject
{
    Q_OBJECT
private slots:
    void movesTheStartEndToEnd();
    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void cancelAsksFirst();
};

void tst_AlteraDataInternamento::movesTheStartEndToEnd()
{
    Data d;
    DialogRecorder recorder;
    auto w = d.tela();
    QVERIFY(recorder.messages().isEmpty());
    QCOMPARE(w->windowTitle(), QStringLiteral("Alteração da data do internamento - movimento monitorado"));
    QCOMPARE(campo<QLabel>(*w, "lblBanner")->text(),
             QStringLiteral("Alteração da Data do Internamento - este movimento será monitorado"));
    QCOMPARE(campo<QLabel>(*w, "lblAvisoMonitorado")->text(),
             QStringLiteral("A ALTERAÇÃO DA DATA DA INTERNAÇÃO SOMENTE DEVE SER FEITA EM CASOS DE EXTREMA NECESSIDADE, "
                            "ESTA AÇÃO ESTÁ SENDO MONITORADA!"));
    // The current start, twice: as it is and as the new one to edit.
    for (const char *name : {"edtDataAtual", "QXMaskEdtDT_INTERNAMENTO"})
        QCOMPARE(campo(*w, name)->text(), data(d.inicio));
    for (const char *name : {"edtHoraAtual", "QXMaskEdtHR_INTERNAMENTO"})
        QCOMPARE(campo(*w, name)->text(), QStringLiteral("10:00"));
    // The current start is read-only while the new one is editable; physician and room are shown
    // but cannot be changed here.
    QVERIFY(campo(*w, "edtDataAtual")->isReadOnly());
    QVERIFY(!campo(*w, "QXMaskEdtDT_INTERNAMENTO")->isReadOnly());
    QVERIFY(campo<TQXLockup>(*w, "QXLkpCD_MEDICO")->isReadOnly());
    QCOMPARE(campo<TQXLockup>(*w, "QXLkpCD_MEDICO")->intCode(), d.h.medico2);
    QVERIFY(campo(*w, "QXDBEdtBtnCD_QUARTO")->isReadOnly());

    // Three days ago at 07:45 falls after the old start and before the transfer two days ago, so
    // it passes every check.
    const QDateTime novo = diasAtras(3, 7, 45);
    d.novaData(*w, data(novo), QStringLiteral("07:45"));
    w->btnConfirmarClick();
    QVERIFY(recorder.messages().isEmpty()); // no message on success
    QCOMPARE(d.dtInternacao(), novo);
    const RowSet movs = d.h.c.select(
        QStringLiteral("SELECT DT_MOVIMENTO FROM INT_INTERNAMENTOS_MOV WHERE CD_INTERNAMENTO = ? ORDER BY ID"),
        {d.internacao});
    // Four movements in all. The three dated at the start move to the new moment, and the fourth,
    // the transfer, keeps its moment two days ago.
    QCOMPARE(movs.size(), 4);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(movs.value(i, 0).toDateTime(), novo);
    QCOMPARE(movs.value(3, 0).toDateTime(), diasAtras(2));
    // Exactly one log entry records the change, matching the screen's monitored warning.
    QCOMPARE(d.h.count("SELECT COUNT(*) FROM LOG_SISTEMA WHERE DESCRICAO STARTING WITH 'Data da internação'"), 1);
    // The bed held the patient from the new start.
    QCOMPARE(d.h.c
                 .scalar(QStringLiteral("SELECT CD_INTERNAMENTO FROM PP_INT_GET_OCUPANTE_LEITO(10, 1, ?)"),
                         {novo.addSecs(60)})
                 .toInt(),
             d.internacao);
    QVERIFY(d.h.c
                .scalar(QStringLiteral("SELECT CD_INTERNAMENTO FROM PP_INT_GET_OCUPANTE_LEITO(10, 1, ?)"),
                        {novo.addSecs(-60)})
                .isNull());

    QCOMPARE(campo<TQXLockup>(*w, "QXDBEdtBtnCD_INTERNAMENTO")->intCode(), 0);
    QVERIFY(campo(*w, "edtCliente")->text().isEmpty());
    QVERIFY(campo<TQXMaskEdit>(*w, "QXMaskEdtDT_INTERNAMENTO")->isBlank());
    // After success the screen resets and the current-start field shows today's date.
    QCOMPARE(campo(*w, "edtDataAtual")->text(), data(QDateTime::currentDateTime()));
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
}

// An "Atenção" title comes with a Warning icon and "Informação" with Information. The numbered
// rows are checked in that order once the date and time are valid.
void tst_AlteraDataInternamento::checksInTheirOrder_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("foco");
    const QString atencao = QStringLiteral("Atenção");
    const QString informacao = QStringLiteral("Informação");
    QTest::newRow("no admission") << "internacao"
                                  << "Informe o código da internação" << atencao << "QXDBEdtBtnCD_INTERNAMENTO";
    QTest::newRow("billed") << "faturado"
                            << "Este atendimento encontra-se FATURADO, portanto não pode ser alterado, verifique!"
                            << "Atendimento já faturado!"
                            << "QXDBEdtBtnCD_INTERNAMENTO";
    QTest::newRow("impossible date") << "data"
                                     << "A data do internamento é invalida" << atencao << "QXMaskEdtDT_INTERNAMENTO";
    QTest::newRow("impossible time") << "hora"
                                     << "A hora do internamento é inválida" << atencao << "QXMaskEdtHR_INTERNAMENTO";
    QTest::newRow("1 future") << "futuro"
                              << "A data de internação deve ser menor que a data atual, verifique!" << informacao
                              << "QXMaskEdtDT_INTERNAMENTO";
    // The message names the later movement's moment, the transfer two days ago, formatted as
    // day/month/year hour:minute.
    QTest::newRow("2 after the first later movement")
        << "depois"
        << QStringLiteral("Esta internação teve alterações na data %1.\r\nEscolha outra data para efetuar a "
                          "alteração da data da internação!")
               .arg(diasAtras(2).toString(QStringLiteral("dd/MM/yyyy HH:mm")))
        << informacao << "QXMaskEdtDT_INTERNAMENTO";
}

void tst_AlteraDataInternamento::checksInTheirOrder()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    QFETCH(QString, titulo);
    QFETCH(QString, foco);
    Data d;
    DialogRecorder recorder;
    auto w = d.tela();
    // A valid new start, three days ago at 09:00, is typed first so each case breaks only one
    // thing.
    d.novaData(*w, data(diasAtras(3)), QStringLiteral("09:00"));
    if (caso == u"internacao")
        campo<TQXLockup>(*w, "QXDBEdtBtnCD_INTERNAMENTO")->codeEdit()->clear();
    else if (caso == u"faturado")
        d.h.c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET IS_FATURADO = 'T'"));
    else if (caso == u"data")
        d.novaData(*w, QStringLiteral("32/01/2026"), QStringLiteral("09:00"));
    else if (caso == u"hora")
        d.novaData(*w, data(diasAtras(3)), QStringLiteral("10:61"));
    else if (caso == u"futuro")
        d.novaData(*w, data(QDateTime::currentDateTime().addDays(1)), QStringLiteral("09:00"));
    else if (caso == u"depois")
        d.novaData(*w, data(diasAtras(1)), QStringLiteral("09:00"));
    // Drops any message from loading so only confirm's message is counted. The billed flag was set
    // after loading, so its refusal also comes from confirm.
    recorder.clear();
    w->btnConfirmarClick();
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), mensagem);
    QCOMPARE(recorder.messages().last().title, titulo);
    QCOMPARE(recorder.messages().last().icon,
             titulo == u"Atenção" ? Dialogs::Icon::Warning : Dialogs::Icon::Information);
    QCOMPARE(nomeDoFoco(), foco);
    // Every refusal leaves the stored start untouched.
    QCOMPARE(d.dtInternacao(), d.inicio);
    // The screen keeps what was typed, to be put right.
    QVERIFY(!campo(*w, "edtCliente")->text().isEmpty() || caso == u"internacao");
    QVERIFY(campo<QPushButton>(*w, "btnConfirmar")->isEnabled());
}

void tst_AlteraDataInternamento::cancelAsksFirst()
{
    Data d;
    DialogRecorder recorder;
    auto w = d.tela();
    d.novaData(*w, data(diasAtras(3)), QStringLiteral("09:00"));
    // Answering No keeps the typed time. Answering Yes clears the admission and the new time and
    // returns focus, still without saving anything.
    recorder.answer({Dialogs::Answer::No});
    w->btnCancelarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("Confirma o cancelamento da alteração?"));
    QVERIFY(recorder.messages().last().question);
    QCOMPARE(campo(*w, "QXMaskEdtHR_INTERNAMENTO")->text(), QStringLiteral("09:00"));
    recorder.answer({Dialogs::Answer::Yes});
    w->btnCancelarClick();
    QCOMPARE(campo<TQXLockup>(*w, "QXDBEdtBtnCD_INTERNAMENTO")->intCode(), 0);
    QVERIFY(campo<TQXMaskEdit>(*w, "QXMaskEdtHR_INTERNAMENTO")->isBlank());
    QCOMPARE(nomeDoFoco(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    QCOMPARE(d.dtInternacao(), d.inicio);
}

CORVALIS_TEST_MAIN(tst_AlteraDataInternamento)
#include "tst_AlteraDataInternamento.moc"
