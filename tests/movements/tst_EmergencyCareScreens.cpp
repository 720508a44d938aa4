/*
 * Tests three emergency-care screens: moving an admission to emergency care, returning marked
 * emergency transfers to admission with a discharge, and recording births for an admission. Each
 * test builds its own TestSession and Hospital, installs a DialogRecorder before opening a screen,
 * and queues answers to the questions it expects. It then drives the screens by calling their exit
 * and click handlers directly. It checks the recorded messages, which widget has focus, widget
 * state and the rows written to the database. The helpers open screens owned by the test, fetch
 * child widgets by name and report focus by widget name.
 */
#include "DialogRecorder.h"
#include "MovementTestSupport.h"
#include "ReportOutputRecorder.h"
#include "ScreenTestHelpers.h"
#include "TestMain.h"
#include "TestSession.h"

#include "EmergencyCareTransfer.h"
#include "TfrmPartos.h"
#include "TfrmRetornaProntoAtendimentoInternacao.h"
#include "TfrmTransfereInternaProntoAtendimento.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Opens a screen owned by the caller's unique_ptr.
template<typename Screen> std::unique_ptr<Screen> openScreen(TestSession &s)
{
    auto w = std::make_unique<Screen>(s.session());
    // Without this, a screen that closes itself, as the births screen does on Finalizar, would
    // delete itself and leave the unique_ptr to delete it a second time.
    w->setAttribute(Qt::WA_DeleteOnClose, false); // the test owns it
    w->show();
    w->activateWindow();
    // Focus checks rely on the window being active. On a timeout the helper only warns, and the
    // focus comparisons that follow will then fail.
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("the screen did not become active");
    return w;
}

// Fetches a named child widget, typed as QLineEdit unless another type is given.
template<typename T = QLineEdit> T *field(QWidget &w, const char *name)
{
    return child<T>(&w, name);
}

// Returns the object name of the widget with focus, or an empty string when no widget has it.
QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return {};
    // When focus sits in an inner edtCodigo, its parent's name is reported instead, so lookup
    // controls such as QXLkpCD_TIPO_ALTA are matched by their own names.
    if (focus->objectName() == u"edtCodigo" && focus->parentWidget())
        return focus->parentWidget()->objectName();
    return focus->objectName();
}

} // namespace

class tst_EmergencyCareScreens : public QObject
{
    Q_OBJECT
private slots:
    void transferOnABlankScreenWritesNothing();
    void transferLoadsAsksAndWrites();
    void refusedTransferKeepsWhatWasTyped();
    void returnScreenMarksAndReturns();
    void birthsScreenFromTheDischarge();
    void birthsScreenChecksAndKeepsTyping();
    void birthsFinishedByInsurer_data();
    void birthsFinishedByInsurer();
};

void tst_EmergencyCareScreens::transferOnABlankScreenWritesNothing()
{
    TestSession s;
    Hospital h(s.db());
    DialogRecorder recorder;
    auto w = openScreen<TfrmTransfereInternaProntoAtendimento>(s);
    // Saving with no admission loaded is refused, returns focus to the admission field and writes
    // neither table.
    w->btnGravarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("Internação não localizada, verifique!"));
    QCOMPARE(focusName(), QStringLiteral("QXDBEdtBtnCD_INTERNACAO"));
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ALTAS"), 0);
    QCOMPARE(h.count("SELECT COUNT(*) FROM ALMAVERDE_ENTIQUETAS"), 0);
}

void tst_EmergencyCareScreens::transferLoadsAsksAndWrites()
{
    TestSession s;
    Hospital h(s.db());
    const QDateTime admitted = diasAtras(2);
    // Both admissions begin at the same moment in beds 10/1 and 10/2. Only the second is
    // discharged, one day back.
    const int open_ = h.admit(h.patient(QStringLiteral("MARIA")), 10, 1, admitted, h.unimed);
    const int closed = h.admit(h.patient(), 10, 2, admitted, h.unimed);
    h.f.discharge(closed, diasAtras(1));
    DialogRecorder recorder;
    auto w = openScreen<TfrmTransfereInternaProntoAtendimento>(s);

    // Not found: told, and the screen is blank again.
    field(*w, "QXDBEdtBtnCD_INTERNACAO")->setText(QStringLiteral("999"));
    // The code 999 matches neither admission.
    w->admissionExit();
    QCOMPARE(recorder.lastText(), QStringLiteral("Internação não localizada, verifique!"));
    QCOMPARE(field(*w, "QXDBEdtBtnCD_INTERNACAO")->text(), QString());

    // Discharged: asked, No preselected; No keeps it loaded, focus on the field.
    recorder.clear();
    // The queued No answers the question about the discharged admission. The admission stays
    // loaded, as the admission() check below confirms.
    recorder.answer({Dialogs::Answer::No});
    field(*w, "QXDBEdtBtnCD_INTERNACAO")->setText(QString::number(closed));
    w->admissionExit();
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.messages().first().text, EmergencyCareTransfer::DischargedQuestion);
    QCOMPARE(recorder.messages().first().title, QStringLiteral("Internamento com alta!"));
    QCOMPARE(w->admission(), closed);
    QCOMPARE(focusName(), QStringLiteral("QXDBEdtBtnCD_INTERNACAO"));

    // An open admission: its moment goes into the transfer fields.
    recorder.clear();
    field(*w, "QXDBEdtBtnCD_INTERNACAO")->setText(QString::number(open_));
    w->admissionExit();
    QVERIFY(recorder.messages().isEmpty());
    QCOMPARE(field(*w, "edtNM_PACIENTE")->text().contains(u"MARIA"), true);
    // The transfer date and hour default to the admission moment.
    QCOMPARE(field<TQXMaskEdit>(*w, "QXMaskEdtDT_TRANSFERENCIA")->text(), data(admitted));
    QCOMPARE(field<TQXMaskEdit>(*w, "QXMaskEdtHR_TRANSFERENCIA")->text(), hora(admitted));
    QCOMPARE(field<QComboBox>(*w, "cbxAcidenteTrabalho")->currentText(), QStringLiteral("99 - Não"));
    field<QComboBox>(*w, "cbxTipoAtendimento")->setCurrentIndex(10);
    // One minute before admission is refused, and focus goes to the date field rather than the
    // hour.
    field<TQXMaskEdit>(*w, "QXMaskEdtHR_TRANSFERENCIA")->setText(hora(admitted.addSecs(-60)));
    w->btnGravarClick();
    QCOMPARE(recorder.lastText(),
             QStringLiteral("A data de transferência é menor que a data de internação, verifique!"));
    QCOMPARE(focusName(), QStringLiteral("QXMaskEdtDT_TRANSFERENCIA"));
    // Two minutes after admission passes the check.
    field<TQXMaskEdit>(*w, "QXMaskEdtHR_TRANSFERENCIA")->setText(hora(admitted.addSecs(120)));
    // "Gerar impresso" prints the attendance form once the transfer is stored.
    ReportOutputRecorder reports;
    field<QCheckBox>(*w, "chkGerarImpresso")->setChecked(true);
    w->btnGravarClick();
    QCOMPARE(recorder.lastText(), EmergencyCareTransfer::SuccessMessage);
    // h.count returns the query's first value, so this line reads the stored TP_ATENDIMENTO, which
    // must be 99, instead of counting rows.
    QCOMPARE(h.count("SELECT TP_ATENDIMENTO FROM ALMAVERDE_ENTIQUETAS"), 99);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNACAO_PATENDIMENTO WHERE CD_PRONTO_ATENDIMENTO > 0"), 1);
    // The same trick reads the id of the new attendance, which the report text must show.
    const int attendance = h.count("SELECT COD_ID FROM ALMAVERDE_ENTIQUETAS");
    QCOMPARE(reports.outputs().size(), 1);
    QVERIFY(reports.last().printed);
    QCOMPARE(reports.last().name, QStringLiteral("ImpProntoAtendimento"));
    QCOMPARE(reports.last().rows, 1);
    QVERIFY2(reports.last().text.contains(QStringLiteral("Atendimento: %1").arg(attendance)),
             qPrintable(reports.last().text));
    QVERIFY(reports.last().text.contains(QStringLiteral("Internação de origem: %1").arg(open_)));
    QVERIFY(reports.last().text.contains(u"MARIA"));
    // Blank again.
    QCOMPARE(w->admission(), 0);
    QCOMPARE(field(*w, "QXDBEdtBtnCD_INTERNACAO")->text(), QString());
    QCOMPARE(field<QComboBox>(*w, "cbxTipoAtendimento")->currentIndex(), -1);
}

void tst_EmergencyCareScreens::refusedTransferKeepsWhatWasTyped()
{
    TestSession s;
    Hospital h(s.db());
    const int admission = h.admit(h.patient(), 10, 1, diasAtras(2), h.unimed);
    DialogRecorder recorder;
    auto w = openScreen<TfrmTransfereInternaProntoAtendimento>(s);
    field(*w, "QXDBEdtBtnCD_INTERNACAO")->setText(QString::number(admission));
    w->admissionExit();
    field<QComboBox>(*w, "cbxTipoAtendimento")->setCurrentIndex(2);
    field<TQXMaskEdit>(*w, "QXMaskEdtHR_TRANSFERENCIA")->setText(QStringLiteral("11:30"));
    // Billed by another desk after loading.
    h.c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET IS_FATURADO = 'T'"));
    w->btnGravarClick();
    QCOMPARE(recorder.messages().last().title, QStringLiteral("Atendimento já faturado!"));
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ALTAS"), 0);
    QCOMPARE(w->admission(), admission);
    // After the refusal, the loaded admission and the typed values are all still there.
    QCOMPARE(field<QComboBox>(*w, "cbxTipoAtendimento")->currentIndex(), 2);
    QCOMPARE(field<TQXMaskEdit>(*w, "QXMaskEdtHR_TRANSFERENCIA")->text(), QStringLiteral("11:30"));
}

void tst_EmergencyCareScreens::returnScreenMarksAndReturns()
{
    TestSession s;
    Hospital h(s.db());
    const QDateTime now = QDateTime::currentDateTime();
    // The transfer is dated 00:30 on the first day of the current month, so the screen's default
    // year together with the current month selects it.
    const QDateTime moved(QDate(now.date().year(), now.date().month(), 1), QTime(0, 30));
    const int patient = h.patient(QStringLiteral("ANA"));
    // The admission starts two days before the transfer.
    const int admission = h.admit(patient, 10, 1, moved.addDays(-2), h.unimed);
    EmergencyTransferRequest request;
    request.admission = admission;
    request.moment = TypedMoment(moved);
    // Creates the transfer through EmergencyCareTransfer directly, without opening the transfer
    // screen.
    EmergencyCareTransfer(*h.conecta, 1).confirm(request);
    DialogRecorder recorder;
    auto w = openScreen<TfrmRetornaProntoAtendimentoInternacao>(s);
    QCOMPARE(field<QComboBox>(*w, "cbxAno")->currentText(), QString::number(now.date().year()));
    // Month indexes start at 0, so the current month is month() − 1.
    field<QComboBox>(*w, "cbxMes")->setCurrentIndex(now.date().month() - 1);
    w->btnFiltrarClick();
    QCOMPARE(w->rows().size(), 1);
    QCOMPARE(field<QLabel>(*w, "lblTotalPesquisa")->text(), QStringLiteral("Total de registros na pesquisa: 1."));
    // The discharge panel stays disabled until a row is marked.
    QVERIFY(!field<QGroupBox>(*w, "pnlAlta")->isEnabled());

    w->toggleRow(0);
    QCOMPARE(w->modifiedCount(), 1);
    QCOMPARE(field<QLabel>(*w, "lblTotalModificados")->text(), QStringLiteral("Total de registros modificados: 1."));
    QVERIFY(field<QGroupBox>(*w, "pnlAlta")->isEnabled());
    QCOMPARE(focusName(), QStringLiteral("QXLkpCD_TIPO_ALTA"));
    // No type yet: refused, nothing written, the mark stays.
    recorder.answer({Dialogs::Answer::Yes});
    w->btnConfirmaClick();
    QVERIFY(recorder.messages().first().text.startsWith(u"Tem certeza que deseja efetuar o retorno"));
    QVERIFY(recorder.messages().first().text.endsWith(
        u"Total de registros na pesquisa: 1.\r\nTotal de registros modificados: 1."));
    QCOMPARE(recorder.lastText(),
             QStringLiteral("É necessário informar o tipo da alta para o paciente:\r\nInternação: [%1] Paciente "
                            "[%2 - ANA].")
                 .arg(admission)
                 .arg(patient));
    // The refusal keeps the row marked.
    QVERIFY(w->rows().first().marked);

    auto *tipo = field<TQXLockup>(*w, "QXLkpCD_TIPO_ALTA");
    tipo->setCode(11);
    // Confirming the lookup copies the type, 11, into the marked row.
    tipo->FindRecord();
    QCOMPARE(w->rows().first().dischargeType, 11);
    // The discharge is set ten minutes after the transfer.
    const QDateTime at = moved.addSecs(600);
    field<TQXMaskEdit>(*w, "QXMaskEdtDT_ALTA")->setText(data(at));
    field<TQXMaskEdit>(*w, "QXMaskEdtHR_ALTA")->setText(hora(at));
    // storeMoment copies the typed date and hour into the marked row, and the saved DT_ALTA
    // checked below shows they were used.
    w->storeMoment();
    recorder.clear();
    recorder.answer({Dialogs::Answer::Yes});
    w->btnConfirmaClick();
    // Only the confirmation question appears. The link row is removed and the admission gets the
    // discharge moment.
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNACAO_PATENDIMENTO"), 0);
    QCOMPARE(h.c.scalar(QStringLiteral("SELECT DT_ALTA FROM INT_INTERNAMENTOS")).toDateTime(), at);
    // Reset: nothing listed, nothing marked.
    QVERIFY(w->rows().isEmpty());
    QCOMPARE(w->modifiedCount(), 0);
}

void tst_EmergencyCareScreens::birthsScreenFromTheDischarge()
{
    TestSession s;
    Hospital h(s.db());
    const int patient = h.patient();
    h.c.execute(QStringLiteral("UPDATE CLIENTES SET SEXO = 'FEMININO' WHERE REGISTRO = ?"), {patient});
    const int admission = h.admit(patient, 10, 1, diasAtras(1), h.unimed);
    DialogRecorder recorder;
    auto w = openScreen<TfrmPartos>(s);
    QVERIFY(!field<QGroupBox>(*w, "pnlEntrada")->isEnabled());
    // Loading through setCD_INTERNACAO locks the admission field, enables the entry panel and puts
    // focus on the birth date without any message.
    w->setCD_INTERNACAO(admission);
    QVERIFY(recorder.messages().isEmpty());
    QCOMPARE(w->loadedAdmission(), admission);
    QVERIFY(!field(*w, "QXDBEdtBtnCD_INTERNAMENTO")->isEnabled());
    QVERIFY(field<QGroupBox>(*w, "pnlEntrada")->isEnabled());
    QCOMPARE(focusName(), QStringLiteral("edtDT_NASCIMENTO"));
    // The defaults of a new birth.
    QVERIFY(field<QRadioButton>(*w, "rbTP_PARTO_N")->isChecked());
    QVERIFY(field<QRadioButton>(*w, "rbSEXO_M")->isChecked());
    QVERIFY(field<QRadioButton>(*w, "rbNAT_VIVO_T")->isChecked());
    QCOMPARE(field<QComboBox>(*w, "cbxUND_PERIODO_GESTACAO")->currentIndex(), -1);
    QVERIFY(!field<TQXMaskEdit>(*w, "edtDT_OBITO")->isEnabled());
}

void tst_EmergencyCareScreens::birthsFinishedByInsurer_data()
{
    QTest::addColumn<bool>("sus");
    QTest::addColumn<int>("infectionControlRows");
    // The row's flag picks the insurer passed to admit: 1 for SUS, h.unimed otherwise.
    QTest::newRow("SUS: no infection-control data") << true << 0;
    QTest::newRow("private: its infection-control data") << false << 1;
}

// "Finalizar" tells the success and closes; only an admission not of SUS
// gets its infection-control data.
void tst_EmergencyCareScreens::birthsFinishedByInsurer()
{
    QFETCH(bool, sus);
    QFETCH(int, infectionControlRows);
    TestSession s;
    Hospital h(s.db());
    const int patient = h.patient();
    h.c.execute(QStringLiteral("UPDATE CLIENTES SET SEXO = 'FEMININO' WHERE REGISTRO = ?"), {patient});
    // The patient is female, so the births screen accepts her admission.
    const int admission = h.admit(patient, 10, 1, diasAtras(1), sus ? 1 : h.unimed);
    DialogRecorder recorder;
    auto w = openScreen<TfrmPartos>(s);
    w->setCD_INTERNACAO(admission);
    QVERIFY(recorder.messages().isEmpty());
    QVERIFY(w->isVisible());
    w->btnFinalizarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("Operação finalizada com sucesso!"));
    // The screen hides itself. w stays valid because openScreen turned off delete-on-close.
    QVERIFY(!w->isVisible());
    // The count helper also takes bound values, here the admission code.
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_CIH_INTERNACAO WHERE CD_INTERNACAO = ?", {admission}),
             infectionControlRows);
}

void tst_EmergencyCareScreens::birthsScreenChecksAndKeepsTyping()
{
    TestSession s;
    Hospital h(s.db());
    const int patient = h.patient();
    const QDateTime admitted = diasAtras(1);
    const int admission = h.admit(patient, 10, 1, admitted, h.unimed);
    DialogRecorder recorder;
    auto w = openScreen<TfrmPartos>(s);
    // A male patient cannot receive births.
    h.c.execute(QStringLiteral("UPDATE CLIENTES SET SEXO = 'MASCULINO' WHERE REGISTRO = ?"), {patient});
    field(*w, "QXDBEdtBtnCD_INTERNAMENTO")->setText(QString::number(admission));
    w->admissionExit();
    QCOMPARE(recorder.lastText(),
             QStringLiteral("Este cliente está cadastrado como sendo do sexo MASCULINO, "
                            "impossível continuar, verifique!"));
    // After this refusal the entry panel stays disabled.
    QVERIFY(!field<QGroupBox>(*w, "pnlEntrada")->isEnabled());

    h.c.execute(QStringLiteral("UPDATE CLIENTES SET SEXO = 'FEMININO' WHERE REGISTRO = ?"), {patient});
    // Running the exit again after the sex is corrected loads the admission.
    w->admissionExit();
    QVERIFY(field<QGroupBox>(*w, "pnlEntrada")->isEnabled());
    // The birth is set one hour after admission.
    const QDateTime born = admitted.addSecs(3600);
    field<TQXMaskEdit>(*w, "edtDT_NASCIMENTO")->setText(data(born));
    field<TQXMaskEdit>(*w, "edtHR_NASCIMENTO")->setText(hora(born));
    // A height of 81 is one over the 80 cm limit given in the message, so this save is refused.
    field(*w, "edtESTATURA")->setText(QStringLiteral("81"));
    field(*w, "edtNM_RN")->setText(QStringLiteral("JOSÉ"));
    recorder.clear();
    w->btnGravarClick();
    QCOMPARE(recorder.lastText(),
             QStringLiteral("Este valor é expresso em cm, o valor digitado está acima do "
                            "permitido que é de 80 cm. Verifique!"));
    QCOMPARE(focusName(), QStringLiteral("edtESTATURA"));
    // With a valid height, the next check that fails is the gestation unit. The typed name
    // survives both refusals.
    field(*w, "edtESTATURA")->setText(QStringLiteral("50"));
    w->btnGravarClick();
    QCOMPARE(recorder.lastText(),
             QStringLiteral("É necessário informar uma unidade para o período de gestação, verifique!"));
    QCOMPARE(focusName(), QStringLiteral("cbxUND_PERIODO_GESTACAO"));
    QCOMPARE(field(*w, "edtNM_RN")->text(), QStringLiteral("JOSÉ"));
    field<QComboBox>(*w, "cbxUND_PERIODO_GESTACAO")->setCurrentIndex(1);
    // Stillborn: the death fields open empty.
    field<QRadioButton>(*w, "rbNAT_VIVO_F")->click();
    QVERIFY(field<TQXMaskEdit>(*w, "edtDT_OBITO")->isEnabled());
    QVERIFY(!field(*w, "edtCD_DECLARACAO_NAT_VIVO")->isEnabled());
    recorder.clear();
    w->btnGravarClick();
    // The death fields start empty and are refused that way. Setting the death to the birth moment
    // then passes.
    QCOMPARE(recorder.lastText(), QStringLiteral("Data/Hora de óbito inválida, verifique!"));
    field<TQXMaskEdit>(*w, "edtDT_OBITO")->setText(data(born));
    field<TQXMaskEdit>(*w, "edtHR_OBITO")->setText(hora(born));
    recorder.clear();
    w->btnGravarClick();
    QVERIFY(recorder.messages().isEmpty());
    // Saving a stillbirth writes one death row, and the list's column 9 shows "Natimorto".
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_PARTOS_OBITO"), 1);
    QCOMPARE(field<QTableWidget>(*w, "grdPartos")->rowCount(), 1);
    QCOMPARE(field<QTableWidget>(*w, "grdPartos")->item(0, 9)->text(), QStringLiteral("Natimorto"));
    // A fresh birth for the same admission.
    QCOMPARE(field(*w, "edtNM_RN")->text(), QString());
    QCOMPARE(w->editingId(), 0);
    QVERIFY(field<QRadioButton>(*w, "rbNAT_VIVO_T")->isChecked());

    // Edited back to born alive: asked; No stores nothing.
    field<QTableWidget>(*w, "grdPartos")->setCurrentCell(0, 0);
    // Editing loads the saved birth with its stillborn choice.
    w->editSelected();
    QVERIFY(w->editingId() > 0);
    QVERIFY(field<QRadioButton>(*w, "rbNAT_VIVO_F")->isChecked());
    field<QRadioButton>(*w, "rbNAT_VIVO_T")->click();
    recorder.clear();
    // Turning a stillbirth back into a live birth asks first. No keeps the death row.
    recorder.answer({Dialogs::Answer::No});
    w->btnGravarClick();
    QCOMPARE(recorder.lastText(),
             QStringLiteral("O status de nascimento anterior era NATIMORTO, se alterar, as "
                            "informações do óbito serão perdidas, deseja continuar?"));
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_PARTOS_OBITO"), 1);
    // Yes deletes the death row and stores the birth as alive.
    recorder.answer({Dialogs::Answer::Yes});
    w->btnGravarClick();
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_PARTOS_OBITO"), 0);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_PARTOS WHERE NAT_VIVO = 'T'"), 1);

    // Deleted from the list.
    field<QTableWidget>(*w, "grdPartos")->setCurrentCell(0, 0);
    // The queued Yes answers the delete question, after which both the table and the list are
    // empty.
    recorder.answer({Dialogs::Answer::Yes});
    w->deleteSelected();
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_PARTOS"), 0);
    QCOMPARE(field<QTableWidget>(*w, "grdPartos")->rowCount(), 0);
}

CORVALIS_TEST_MAIN(tst_EmergencyCareScreens)
#include "tst_EmergencyCareScreens.moc"
