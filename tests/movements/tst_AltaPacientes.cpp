/*
 * Drives the discharge screen TfrmAltaPacientes on a session database, with SUS accounts kept in
 * the second database reached through s.db().sus(). Desk seeds the diagnoses and procedures the
 * screen looks up, opens it as the active window and fills every field of a valid discharge; each
 * test changes or breaks one thing, presses a button, and checks what DialogRecorder caught (text,
 * title, icon), where the focus went and which rows were written. The recorder is made before the
 * screen opens and cleared before a press, so message counts cover that press alone. A confirmed
 * discharge clears the form; a refused or failed one leaves it as typed.
 */
#include "DialogRecorder.h"
#include "ModalDriver.h"
#include "MovementTestSupport.h"
#include "ScreenTestHelpers.h"
#include "TestMain.h"
#include "TestSession.h"

#include "AdmissionStatus.h"
#include "DischargePatient.h"
#include "ReturnAfterDischarge.h"
#include "TfrmAltaPacientes.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXMaskEdit.h"
#include "ui/search/TfrmPesquisaClientesNovo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

// Registers Dialogs::Icon so checksInTheirOrder_data can carry the expected icon in a column.
Q_DECLARE_METATYPE(Dialogs::Icon)

namespace {

// The desk: a small hospital on the session's database, with the diagnoses
// and procedures the discharge looks up.
struct Desk
{
    // Seeds the tables the lookups read, all through h.c: active CIDs with the sex they apply to,
    // procedures of competence 202603 with sex and age limits, the procedure–CID pairs, and then
    // the deactivated entries described below.
    Desk()
        : h(s.db())
    {
        Connection &c = h.c;
        // Each CID is code, name and TP_SEXO value; N40 is the one the "other sex" lookup row
        // refuses, and S72 the one that makes the screen ask for a secondary CID in
        // checksInTheirOrder and in the lookup test.
        const char *cids[][3] = {{"A09", "DIARREIA E GASTROENTERITE", "I"},  {"S72", "FRATURA DO FEMUR", "I"},
                                 {"W19", "QUEDA SEM ESPECIFICACAO", "I"},    {"I10", "HIPERTENSAO ESSENCIAL", "I"},
                                 {"I21", "INFARTO AGUDO DO MIOCARDIO", "I"}, {"N40", "HIPERPLASIA DA PROSTATA", "M"},
                                 {"O80", "PARTO UNICO ESPONTANEO", "F"}};
        for (const auto &cid : cids)
            c.execute(
                QStringLiteral("INSERT INTO SUN_TB_CID (CO_CID, NO_CID, TP_SEXO, FL_STATUS) VALUES (?, ?, ?, 'T')"),
                {QString::fromLatin1(cid[0]), QString::fromLatin1(cid[1]), QString::fromLatin1(cid[2])});
        // Each procedure is code, name, TP_SEXO, and minimum and maximum age written as text and
        // turned into integers for the insert; 0303010037 is the one fill chooses, 0409030040 and
        // 0303010010 the ones the sex and age rows refuse, and 0411010034 the one the births test
        // uses.
        const char *procs[][5] = {{"0303010037", "TRATAMENTO DE OUTRAS DOENCAS BACTERIANAS", "I", "216", "1428"},
                                  {"0409030040", "RESSECCAO ENDOSCOPICA DE PROSTATA", "M", "0", "1560"},
                                  {"0303010010", "TRATAMENTO PEDIATRICO", "I", "0", "120"},
                                  {"0411010034", "PARTO CESARIANO", "F", "120", "780"}};
        for (const auto &p : procs)
            c.execute(QStringLiteral("INSERT INTO SUN_TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, TP_SEXO, "
                                     "VL_IDADE_MINIMA, VL_IDADE_MAXIMA, DT_COMPETENCIA, FL_STATUS) "
                                     "VALUES (?, ?, ?, ?, ?, '202603', 'T')"),
                      {QString::fromLatin1(p[0]), QString::fromLatin1(p[1]), QString::fromLatin1(p[2]),
                       QString::fromLatin1(p[3]).toInt(), QString::fromLatin1(p[4]).toInt()});
        // Procedure–CID pairs of competence 202603; 0303010037 is related to both A09 and S72,
        // while 0409030099, the code the "procedure not for the CID" row types, is seeded nowhere.
        const char *relacoes[][2] = {{"0303010037", "A09"},
                                     {"0303010037", "S72"},
                                     {"0409030040", "A09"},
                                     {"0303010010", "A09"},
                                     {"0411010034", "A09"}};
        for (const auto &r : relacoes)
            c.execute(QStringLiteral("INSERT INTO SUN_RL_PROCEDIMENTO_CID (CO_PROCEDIMENTO, CO_CID, DT_COMPETENCIA) "
                                     "VALUES (?, ?, '202603')"),
                      {QString::fromLatin1(r[0]), QString::fromLatin1(r[1])});
        // Deactivated by the SUS: a CID the newest import did not bring, a
        // procedure only the competence before related to A09.
        c.execute(QStringLiteral("INSERT INTO SUN_TB_CID (CO_CID, NO_CID, TP_SEXO, FL_STATUS) VALUES "
                                 "('A08', 'INFECCOES INTESTINAIS VIRAIS', 'I', 'F')"));
        c.execute(QStringLiteral("INSERT INTO SUN_TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, TP_SEXO, "
                                 "VL_IDADE_MINIMA, VL_IDADE_MAXIMA, DT_COMPETENCIA, FL_STATUS) VALUES "
                                 "('0303010045', 'TRATAMENTO ANTIGO', 'I', 0, 1560, '202602', 'F')"));
        c.execute(QStringLiteral("INSERT INTO SUN_RL_PROCEDIMENTO_CID (CO_PROCEDIMENTO, CO_CID, DT_COMPETENCIA) "
                                 "VALUES ('0303010045', 'A09', '202602')"));
    }

    // Opens the screen and makes it the active window; the test keeps ownership through the
    // unique_ptr, and a window that never becomes active only draws a warning here instead of
    // failing the test.
    std::unique_ptr<TfrmAltaPacientes> tela()
    {
        auto w = std::make_unique<TfrmAltaPacientes>(s.session());
        w->setAttribute(Qt::WA_DeleteOnClose, false); // the test owns it
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("the discharge screen did not become active");
        return w;
    }

    template<typename T = QLineEdit> static T *campo(QWidget &w, const char *name) { return child<T>(&w, name); }

    // A code typed into a lookup and the field left.
    static void lookup(QWidget &w, const char *name, const QVariant &code)
    {
        auto *l = campo<TQXLockup>(w, name);
        l->setCode(code);
        l->FindRecord();
    }

    // Types the moment into the separate date and time mask fields as text, through the data and
    // hora helpers.
    static void moment(QWidget &w, const QDateTime &m)
    {
        campo<TQXMaskEdit>(w, "QXMaskEdtDT_ALTA")->setText(data(m));
        campo<TQXMaskEdit>(w, "QXMaskEdtHR_ALTA")->setText(hora(m));
    }

    // Every field of a valid discharge of the type.
    static void fill(TfrmAltaPacientes &w, int internacao, const QDateTime &m, int tipo = 11)
    {
        // The admission goes first and is loaded by admissionExit, as when the clerk leaves the
        // field; what follows depends on it, since its insurer decides whether the procedure group
        // is the CIH or the SUS one.
        campo(w, "QXDBEdtBtnCD_INTERNAMENTO")->setText(QString::number(internacao));
        w.admissionExit();
        lookup(w, "QXLkpCD_CID1", QStringLiteral("A09"));
        lookup(w, "QXLkpCD_TIPO_ALTA", tipo);
        moment(w, m);
        // Types 41 to 43 are treated here as deaths, needing a certificate and two death CIDs, and
        // type 31 needs a state, city, institution and reason; each death or transfer row of
        // checksInTheirOrder then clears just one of these.
        if (tipo >= 41 && tipo <= 43) {
            campo(w, "QXDBEditDocObito")->setText(QStringLiteral("DO-123"));
            lookup(w, "QXLkpCID10_OBITO", QStringLiteral("I10"));
            lookup(w, "QXLkpCID10_OBITO_MORTE", QStringLiteral("I21"));
        }
        if (tipo == 31) {
            lookup(w, "QXLockupEstado", QStringLiteral("PR"));
            lookup(w, "QXLockupCidade", 7);
            campo(w, "QXDBEditInstituicao")->setText(QStringLiteral("Hospital de Clínicas"));
            campo(w, "QXDBEditMotivoTransf")->setText(QStringLiteral("Falta de leito de UTI"));
        }
        // The procedure comes after the primary CID A09, to which the seeded pairs tie 0303010037.
        lookup(w, "QXLkpCD_PROCEDIMENTO", QStringLiteral("0303010037"));
        QCoreApplication::processEvents(); // the moves of the focus the fields asked for
    }

    // Counts INT_ALTAS rows of TIPO_ALTA 'A', so a test can compare before and after a press to
    // tell whether a discharge was written.
    int altas() { return h.count("SELECT COUNT(*) FROM INT_ALTAS WHERE TIPO_ALTA = 'A'"); }

    // s is declared before h so it is built first; Desk() hands s.db() to h, and swapping the two
    // members would give h a session not yet built.
    TestSession s;
    Hospital h;
};

// Names the focused widget for the focus checks; a lookup's inner code edit, named "edtCodigo",
// answers with the lookup's own name, so a test can expect "QXLkpCD_CID1" rather than the edit
// inside it. Empty when nothing has the focus.
QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return {};
    if (focus->objectName() == u"edtCodigo" && focus->parentWidget())
        return focus->parentWidget()->objectName();
    return focus->objectName();
}

// Tells whether any message caught, not only the last, had exactly this text.
bool disse(const DialogRecorder &recorder, const QString &text)
{
    for (const DialogRecorder::Message &m : recorder.messages())
        if (m.text == text)
            return true;
    return false;
}

} // namespace

class tst_AltaPacientes : public QObject
{
    Q_OBJECT
private slots:
    void refusesToOpenWithNobodyInHospital();
    void privateDischargeEndToEnd();
    void susDischargeBecomesAnAccount();
    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void typeRulesTheDeathAndTransferFields();
    void withoutPrimaryCidDeathFieldsStayClosed();
    void lookupsRefuseWhatDoesNotFitThePatient_data();
    void lookupsRefuseWhatDoesNotFitThePatient();
    void concludedAdmissionIsRefusedWhenChosen();
    void birthProcedureOpensTheBirthsScreenFirst();
    void failedWriteNeverReportsSuccess();
    void owedSusExportIsTold();
    void cancelAsksFirst();
    void openedBeforeAnotherDesksDischargeAndReturn();
    void admissionPickedInTheSearchShowsAtOnce();
    void buttonsAnswerTheirAltLetters();
};

// With nobody in hospital the screen refuses while being built: refusedOnOpening is set, one
// warning is shown, and the screen closes and frees itself. It is made with new and left unowned
// since it deletes itself; the QPointer turns null once that happens, and QTRY_VERIFY keeps
// processing events until then.
void tst_AltaPacientes::refusesToOpenWithNobodyInHospital()
{
    Desk desk;
    DialogRecorder recorder;
    QPointer<TfrmAltaPacientes> w = new TfrmAltaPacientes(desk.s.session());
    QVERIFY(w->refusedOnOpening());
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), QStringLiteral("Não existem clientes internados nesse momento"));
    QCOMPARE(recorder.messages().last().icon, Dialogs::Icon::Warning);
    QTRY_VERIFY(w.isNull()); // closed and freed
}

// A private discharge (insurer h.unimed) with the configuration that lets the physician change:
// the procedure group is the CIH one and the physician lookup is editable. After the press come
// one success message, a discharge of type 11 at the typed moment, the CIH procedure with its CID,
// a physician movement for the new physician, a CIH record and no SUS account.
void tst_AltaPacientes::privateDischargeEndToEnd()
{
    Desk desk;
    Hospital &h = desk.h;
    h.config(QStringLiteral("FL_ALTERA_MEDICO_INT_APOS_ALTA"), QStringLiteral("T"));
    const int internacao = h.admit(h.patient(QStringLiteral("MARIA DAS DORES")), 10, 1, diasAtras(3), h.unimed);
    DialogRecorder recorder;
    auto w = desk.tela();
    Desk::fill(*w, internacao, minutosAtras(5));
    QCOMPARE(Desk::campo(*w, "edtCliente")->text(), QStringLiteral("MARIA DAS DORES"));
    QCOMPARE(Desk::campo(*w, "edtQuarto")->text(), QStringLiteral("10"));
    QCOMPARE(Desk::campo(*w, "edtConvenio")->text(), QStringLiteral("UNIMED"));
    QCOMPARE(Desk::campo<QGroupBox>(*w, "grpProcedimento")->title(), QStringLiteral("Procedimento CIH"));
    QCOMPARE(Desk::campo<TQXLockup>(*w, "QXLkpCD_MEDICO")->intCode(), h.medico);
    QVERIFY(!Desk::campo<TQXLockup>(*w, "QXLkpCD_MEDICO")->isReadOnly());
    QCOMPARE(Desk::campo<TQXLockup>(*w, "QXLkpCD_PROCEDIMENTO")->description(),
             QStringLiteral("TRATAMENTO DE OUTRAS DOENCAS BACTERIANAS"));
    Desk::lookup(*w, "QXLkpCD_MEDICO", h.medico2); // the physician changes at the discharge
    recorder.clear();

    w->btnConfirmarClick();
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), QStringLiteral("Alta realizada com sucesso!"));
    const RowSet alta = h.c.select(
        QStringLiteral("SELECT CD_ALTA, CD_TIPO_ALTA, TIPO_ALTA, DT_ALTA FROM INT_ALTAS WHERE CD_INTERNAMENTO = ?"),
        {internacao});
    QCOMPARE(alta.size(), 1);
    QVERIFY(alta.value(0, 0).toInt() > 0);
    QCOMPARE(alta.value(0, 1).toInt(), 11);
    QCOMPARE(alta.value(0, 3).toDateTime(), minutosAtras(5));
    QCOMPARE(h.c.select(QStringLiteral("SELECT CD_PROCEDIMENTO, CD_CID FROM INT_PROCEDIMENTO_CIH")).rows().value(0),
             (QVariantList {QStringLiteral("0303010037"), QStringLiteral("A09")}));
    QCOMPARE(h.count("SELECT VALOR1 FROM INT_INTERNAMENTOS_MOV WHERE CD_INTERNAMENTO = ? AND TIPO = 'M'", {internacao}),
             h.medico2);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_CIH_INTERNACAO WHERE CD_INTERNACAO = ?", {internacao}), 1);
    QCOMPARE(desk.s.db().sus().scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO")).toInt(), 0);

    // Cleared for the next discharge.
    QVERIFY(Desk::campo(*w, "QXDBEdtBtnCD_INTERNAMENTO")->text().isEmpty());
    QVERIFY(Desk::campo(*w, "edtCliente")->text().isEmpty());
    QCOMPARE(w->admission(), 0);
    QCOMPARE(focusName(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    QVERIFY(w->isVisible());
}

// An admission given no insurer here counts as SUS: the procedure group is the SUS one, the
// physician stays read-only without the configuration, and the discharge becomes an account in the
// SUS database with the patient's name, procedure, primary CID and discharge type, while the main
// database marks the export done and keeps no CIH procedure.
void tst_AltaPacientes::susDischargeBecomesAnAccount()
{
    Desk desk;
    Hospital &h = desk.h;
    const int internacao = h.admit(h.patient(QStringLiteral("JOANA D'ARC")), 11, 1, diasAtras(4));
    DialogRecorder recorder;
    auto w = desk.tela();
    Desk::fill(*w, internacao, minutosAtras(1));
    QVERIFY(w->isSus());
    QCOMPARE(Desk::campo<QGroupBox>(*w, "grpProcedimento")->title(), QStringLiteral("Procedimento SUS"));
    // The physician stays as it is unless the configuration lets it change.
    QVERIFY(Desk::campo<TQXLockup>(*w, "QXLkpCD_MEDICO")->isReadOnly());
    recorder.clear();
    w->btnConfirmarClick();
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), QStringLiteral("Alta realizada com sucesso!"));
    const RowSet conta = desk.s.db().sus().select(
        QStringLiteral("SELECT NM_PACIENTE, CD_PROCEDIMENTO, CD_CID_PRINCIPAL, CD_TIPO_ALTA FROM CONTAS_INTERNACAO "
                       "WHERE CD_INTERNAMENTO = ?"),
        {internacao});
    QCOMPARE(conta.size(), 1);
    QCOMPARE(conta.rows().first(),
             (QVariantList {QStringLiteral("JOANA D'ARC"), QStringLiteral("0303010037"), QStringLiteral("A09"), 11}));
    QCOMPARE(h.c.scalar(QStringLiteral("SELECT FL_EXPORTADO FROM INT_EXPORTACAO_SUS WHERE CD_INTERNAMENTO = ?"),
                        {internacao})
                 .toString(),
             QStringLiteral("T"));
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_PROCEDIMENTO_CIH"), 0);
}

// Rows are numbered in the order the screen runs its checks, and each case breaks only what it
// names on an otherwise valid form, so the message shown is that of the check under test. Field
// errors come as "Atenção" warnings, missing clinical entries under "Alta de internamento!", and
// transfer and return checks under "Informação", these last two with the information icon; each
// row also names the field that must get the focus.
void tst_AltaPacientes::checksInTheirOrder_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<Dialogs::Icon>("icone");
    QTest::addColumn<QString>("foco");
    const QString caixa = QStringLiteral("Alta de internamento!");
    const QString atencao = QStringLiteral("Atenção");
    const QString informacao = QStringLiteral("Informação");
    using I = Dialogs::Icon;
    QTest::newRow("1 no admission") << "internacao"
                                    << "Informe o código da internação!" << atencao << I::Warning
                                    << "QXDBEdtBtnCD_INTERNAMENTO";
    QTest::newRow("2 discharged meanwhile")
        << "concluida"
        << "Esta internação já foi concluída!" << atencao << I::Warning << "QXDBEdtBtnCD_INTERNAMENTO";
    QTest::newRow("3 physician") << "medico"
                                 << "É necessário informar um médico para a alta, verifique!" << caixa << I::Information
                                 << "QXLkpCD_MEDICO";
    QTest::newRow("4 primary CID") << "cid1"
                                   << "É necessário informar um CID principal para a alta, verifique!" << caixa
                                   << I::Information << "QXLkpCD_CID1";
    QTest::newRow("5 secondary CID") << "cid2"
                                     << "É necessário informar um CID secundário para a alta, verifique!" << caixa
                                     << I::Information << "QXLkpCD_CID2";
    QTest::newRow("6 type") << "tipo"
                            << "Informe o motivo da alta!" << atencao << I::Warning << "QXLkpCD_TIPO_ALTA";
    // A type code with no record is refused the same way as an empty type.
    QTest::newRow("6 type that does not exist")
        << "tipoInexistente"
        << "Informe o motivo da alta!" << atencao << I::Warning << "QXLkpCD_TIPO_ALTA";
    QTest::newRow("7 date") << "data"
                            << "Data da alta é inválida, verifique!" << atencao << I::Warning << "QXMaskEdtDT_ALTA";
    QTest::newRow("8 time") << "hora"
                            << "Hora da alta é inválida, verifique!" << atencao << I::Warning << "QXMaskEdtHR_ALTA";
    QTest::newRow("9 at the admission") << "antes"
                                        << "A data de alta deve ser maior que a data de internação, verifique!"
                                        << atencao << I::Warning << "QXMaskEdtDT_ALTA";
    QTest::newRow("10 future") << "futuro"
                               << "A data e hora da alta não podem ser maiores que a data e hora atuais, verifique!"
                               << atencao << I::Warning << "QXMaskEdtDT_ALTA";
    QTest::newRow("11 associated cause") << "obito1"
                                         << "É necessário informar um CID de óbito para Causa Associada, verifique!"
                                         << caixa << I::Information << "QXLkpCID10_OBITO";
    QTest::newRow("12 cause of death") << "obito2"
                                       << "É necessário informar um CID de óbito para Causa da Morte, verifique!"
                                       << caixa << I::Information << "QXLkpCID10_OBITO_MORTE";
    QTest::newRow("13 state") << "estado"
                              << "É necessário informar um estado para a remoção, verifique!" << informacao
                              << I::Information << "QXLockupEstado";
    QTest::newRow("14 city") << "cidade"
                             << "É necessário informar uma cidade para a remoção, verifique!" << informacao
                             << I::Information << "QXLockupCidade";
    QTest::newRow("15 institution") << "instituicao"
                                    << "É necessário informar o nome da instituição para a remoção, verifique!"
                                    << informacao << I::Information << "QXDBEditInstituicao";
    QTest::newRow("16 CIH procedure") << "procCih"
                                      << "É necessário informar um procedimento para a CIH, verifique!" << caixa
                                      << I::Information << "QXLkpCD_PROCEDIMENTO";
    // Both "16" rows are the same check; the message depends on the insurer, SUS for "procSus" and
    // private for "procCih".
    QTest::newRow("16 SUS procedure") << "procSus"
                                      << "É necessário informar um procedimento para o faturamento SUS, verifique!"
                                      << caixa << I::Information << "QXLkpCD_PROCEDIMENTO";
    // %1 is filled in by the test with the moment of the return, as dd/MM/yyyy hh:mm.
    QTest::newRow("17 before the return") << "retorno"
                                          << "Esta internação possui um retorno de alta na seguinte data e hora: %1."
                                             "\r\nA alta somente poderá ser dada com data superior à informadao no "
                                             "retorno, verifique!"
                                          << informacao << I::Information << "QXMaskEdtDT_ALTA";
}

// The configuration makes the physician editable so the "medico" case can clear it, and the
// admission is private except in "procSus", where insurer 1 makes it SUS.
void tst_AltaPacientes::checksInTheirOrder()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    QFETCH(QString, titulo);
    QFETCH(Dialogs::Icon, icone);
    QFETCH(QString, foco);
    Desk desk;
    Hospital &h = desk.h;
    h.config(QStringLiteral("FL_ALTERA_MEDICO_INT_APOS_ALTA"), QStringLiteral("T"));
    const QDateTime entrada = diasAtras(3, 8, 30);
    const int internacao = h.admit(h.patient(), 10, 1, entrada, caso == u"procSus" ? 1 : h.unimed);
    // For "retorno" the admission is discharged two days ago at 09:00 and returned to bed 10/2 a
    // day ago at 09:00; the form later types 08:59 of that day, one minute before the return,
    // which the check refuses.
    if (caso == u"retorno") {
        DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(2, 9, 0)));
        PedidoRetorno r;
        r.internacao = internacao;
        r.medico = h.medico;
        r.setor = h.setor;
        r.quarto = 10;
        r.leito = 2;
        r.momento.readDate(data(diasAtras(1, 9, 0)));
        r.momento.readTime(QStringLiteral("09:00"));
        ReturnAfterDischarge(*h.conecta, 1).confirm(r);
        mensagem = mensagem.arg(diasAtras(1, 9, 0).toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    }
    // 42 makes a death and 31 a transfer, so fill types the fields those cases then clear; the
    // others keep type 11.
    int tipo = 11;
    if (caso.startsWith(u"obito"))
        tipo = 42;
    else if (caso == u"estado" || caso == u"cidade" || caso == u"instituicao")
        tipo = 31;
    DialogRecorder recorder;
    auto w = desk.tela();
    Desk::fill(*w, internacao, minutosAtras(2), tipo);
    auto clear = [&w](const char *name) { Desk::campo<TQXLockup>(*w, name)->clear(); };
    // Each case breaks one thing after fill: "concluida" discharges the admission elsewhere 30
    // minutes ago; "cid2" switches the primary CID to S72, which then asks for a secondary one;
    // "tipoInexistente" sets code 77 without looking it up; "data" and "hora" type 31/02 and
    // 25:10, which do not exist; "antes" types exactly the admission moment, which the discharge
    // must exceed; "futuro" is two minutes ahead; "instituicao" is only blanks, which count as
    // empty.
    if (caso == u"internacao")
        Desk::campo(*w, "QXDBEdtBtnCD_INTERNAMENTO")->clear();
    else if (caso == u"concluida")
        DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, minutosAtras(30)));
    else if (caso == u"medico")
        clear("QXLkpCD_MEDICO");
    else if (caso == u"cid1")
        clear("QXLkpCD_CID1");
    else if (caso == u"cid2")
        Desk::lookup(*w, "QXLkpCD_CID1", QStringLiteral("S72"));
    else if (caso == u"tipo")
        clear("QXLkpCD_TIPO_ALTA");
    else if (caso == u"tipoInexistente")
        Desk::campo<TQXLockup>(*w, "QXLkpCD_TIPO_ALTA")->setCode(77);
    else if (caso == u"data")
        Desk::campo<TQXMaskEdit>(*w, "QXMaskEdtDT_ALTA")->setText(QStringLiteral("31/02/2026"));
    else if (caso == u"hora")
        Desk::campo<TQXMaskEdit>(*w, "QXMaskEdtHR_ALTA")->setText(QStringLiteral("25:10"));
    else if (caso == u"antes")
        Desk::moment(*w, entrada);
    else if (caso == u"futuro")
        Desk::moment(*w, QDateTime::currentDateTime().addSecs(120));
    else if (caso == u"obito1")
        clear("QXLkpCID10_OBITO");
    else if (caso == u"obito2")
        clear("QXLkpCID10_OBITO_MORTE");
    else if (caso == u"estado")
        clear("QXLockupEstado");
    else if (caso == u"cidade")
        clear("QXLockupCidade");
    else if (caso == u"instituicao")
        Desk::campo(*w, "QXDBEditInstituicao")->setText(QStringLiteral("  "));
    else if (caso == u"procCih" || caso == u"procSus")
        clear("QXLkpCD_PROCEDIMENTO");
    else if (caso == u"retorno")
        Desk::moment(*w, diasAtras(1, 8, 59));
    // Lets the focus moves the changed fields asked for happen before the press, so the focus
    // check sees only the move the refusal makes.
    QCoreApplication::processEvents();
    const int antes = desk.altas();
    recorder.clear();

    w->btnConfirmarClick();
    // One message with the row's text, title and icon, the focus on the field at fault, no
    // discharge written, and the screen still open for correction.
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), mensagem);
    QCOMPARE(recorder.messages().last().title, titulo);
    QCOMPARE(recorder.messages().last().icon, icone);
    QCOMPARE(focusName(), foco);
    QCOMPARE(desk.altas(), antes);
    QVERIFY(w->isVisible());
}

// The discharge type opens and closes the death and transfer fields: all closed at first, death
// fields opened by 41, transfer fields by 31 with the death entries closed and emptied, and the
// transfer fields closed again by 11. The same screen then takes three discharges in a row,
// relying on its clearing after each success.
void tst_AltaPacientes::typeRulesTheDeathAndTransferFields()
{
    Desk desk;
    Hospital &h = desk.h;
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3), h.unimed);
    DialogRecorder recorder;
    auto w = desk.tela();
    auto *doc = Desk::campo(*w, "QXDBEditDocObito");
    auto *associada = Desk::campo<TQXLockup>(*w, "QXLkpCID10_OBITO");
    auto *morte = Desk::campo<TQXLockup>(*w, "QXLkpCID10_OBITO_MORTE");
    auto *estado = Desk::campo<TQXLockup>(*w, "QXLockupEstado");
    QVERIFY(!doc->isEnabled() && !associada->isEnabled() && !morte->isEnabled() && !estado->isEnabled());

    Desk::fill(*w, internacao, minutosAtras(3), 41);
    QVERIFY(doc->isEnabled() && associada->isEnabled() && morte->isEnabled());
    QVERIFY(!estado->isEnabled());
    Desk::lookup(*w, "QXLkpCD_TIPO_ALTA", 31);
    QCoreApplication::processEvents();
    QVERIFY(estado->isEnabled());
    QVERIFY(Desk::campo(*w, "QXDBEditInstituicao")->isEnabled());
    // A certificate typed for a death goes with the death.
    QVERIFY(!doc->isEnabled() && doc->text().isEmpty());
    QVERIFY(associada->codeEdit()->text().isEmpty());
    Desk::lookup(*w, "QXLkpCD_TIPO_ALTA", 11);
    QCoreApplication::processEvents();
    QVERIFY(!estado->isEnabled());
    // Back on type 11 the focus goes to the discharge date.
    QCOMPARE(focusName(), QStringLiteral("QXMaskEdtDT_ALTA"));
    recorder.clear();
    w->btnConfirmarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("Alta realizada com sucesso!"));
    // The certificate typed under type 41 was dropped, and no transfer row was written for the
    // type 31 that was left.
    QVERIFY(h.c.scalar(QStringLiteral("SELECT NR_DOC_OBITO FROM INT_ALTAS")).isNull());
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ALTA_TRANSFERENCIA"), 0);

    // A death stores its certificate and causes; the focus goes to the certificate.
    const int segunda = h.admit(h.patient(), 10, 2, diasAtras(3), h.unimed);
    Desk::fill(*w, segunda, minutosAtras(2), 43);
    QCOMPARE(focusName(), QStringLiteral("QXDBEditDocObito"));
    w->btnConfirmarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("Alta realizada com sucesso!"));
    QCOMPARE(h.c.scalar(QStringLiteral("SELECT NR_DOC_OBITO FROM INT_ALTAS WHERE CD_INTERNAMENTO = ?"), {segunda})
                 .toString(),
             QStringLiteral("DO-123"));
    QCOMPARE(h.c.select(QStringLiteral("SELECT CID10_OBITO, CID10_OBITO_MORTE FROM INT_INTERNAMENTOS_AUX "
                                       "WHERE CD_INTERNAMENTO = ?"),
                        {segunda})
                 .rows()
                 .value(0),
             (QVariantList {QStringLiteral("I10"), QStringLiteral("I21")}));

    // A transfer to another institution stores where the patient went.
    const int terceira = h.admit(h.patient(), 20, 1, diasAtras(3), h.unimed);
    Desk::fill(*w, terceira, minutosAtras(1), 31);
    w->btnConfirmarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("Alta realizada com sucesso!"));
    QCOMPARE(h.c.select(QStringLiteral("SELECT NM_ENTIDADE_REMOCAO, CD_CIDADE, MOTIVO FROM INT_ALTA_TRANSFERENCIA"))
                 .rows()
                 .value(0),
             (QVariantList {QStringLiteral("Hospital de Clínicas"), 7, QStringLiteral("Falta de leito de UTI")}));
}

// With the primary CID and the CIH procedure switched off in the configuration, both lookups are
// disabled and a death type leaves the certificate and death CID closed. The form is filled by
// hand because fill would type into the disabled lookups; the discharge then goes through with no
// CIH procedure row.
void tst_AltaPacientes::withoutPrimaryCidDeathFieldsStayClosed()
{
    Desk desk;
    Hospital &h = desk.h;
    h.config(QStringLiteral("FL_ALTA_CID1"), QStringLiteral("F"));
    h.config(QStringLiteral("FL_ALTA_PROC_CIH"), QStringLiteral("F"));
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3), h.unimed);
    DialogRecorder recorder;
    auto w = desk.tela();
    QVERIFY(!Desk::campo<TQXLockup>(*w, "QXLkpCD_CID1")->isEnabled());
    QVERIFY(!Desk::campo<TQXLockup>(*w, "QXLkpCD_PROCEDIMENTO")->isEnabled());
    Desk::campo(*w, "QXDBEdtBtnCD_INTERNAMENTO")->setText(QString::number(internacao));
    w->admissionExit();
    Desk::lookup(*w, "QXLkpCD_TIPO_ALTA", 41);
    Desk::moment(*w, minutosAtras(2));
    QCoreApplication::processEvents();
    QVERIFY(!Desk::campo(*w, "QXDBEditDocObito")->isEnabled());
    QVERIFY(!Desk::campo<TQXLockup>(*w, "QXLkpCID10_OBITO")->isEnabled());
    recorder.clear();
    w->btnConfirmarClick();
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), QStringLiteral("Alta realizada com sucesso!"));
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_PROCEDIMENTO_CIH"), 0);
}

// Each row types a code into one lookup and expects one refusal with its title and the field the
// focus lands on, which is not always the field typed into: a secondary CID of the other sex sends
// the focus back to the primary CID.
void tst_AltaPacientes::lookupsRefuseWhatDoesNotFitThePatient_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("foco");
    const QString sexo = QStringLiteral("Sexo inválido!");
    QTest::newRow("CID unknown") << "QXLkpCD_CID1"
                                 << "Z99"
                                 << "CID não localizado, verifique!" << QStringLiteral("Atenção") << "QXLkpCD_CID1";
    QTest::newRow("CID of the other sex")
        << "QXLkpCD_CID2"
        << "N40"
        << "O sexo informado do paciente não coincide com o sexo previsto no CID, por favor verifique!" << sexo
        << "QXLkpCD_CID1";
    // S72 is already the primary CID, so the same code as secondary is answered as not found.
    QTest::newRow("secondary repeats the primary")
        << "QXLkpCD_CID2"
        << "S72"
        << "CID não localizado, verifique!" << QStringLiteral("Atenção") << "QXLkpCD_CID2";
    QTest::newRow("procedure not for the CID")
        << "QXLkpCD_PROCEDIMENTO"
        << "0409030099"
        << "Procedimento não localizado, verifique!" << QStringLiteral("Atenção") << "QXLkpCD_PROCEDIMENTO";
    QTest::newRow("procedure of another age") << "QXLkpCD_PROCEDIMENTO"
                                              << "0303010010"
                                              << "A idade informada do paciente não coincide com a idade prevista no "
                                                 "PROCEDIMENTO, por favor verifique!"
                                              << QStringLiteral("Idade inválida!") << "QXLkpCD_PROCEDIMENTO";
    // A08 and 0303010045 are the deactivated entries Desk adds; each gets its own message instead
    // of the not-found one.
    QTest::newRow("CID deactivated") << "QXLkpCD_CID1"
                                     << "A08"
                                     << "Este CID encontra-se desativado!" << QStringLiteral("Atenção")
                                     << "QXLkpCD_CID1";
    QTest::newRow("procedure deactivated") << "QXLkpCD_PROCEDIMENTO"
                                           << "0303010045"
                                           << "Este procedimento encontra-se desativado, verifique!"
                                           << QStringLiteral("Atenção") << "QXLkpCD_PROCEDIMENTO";
    QTest::newRow("procedure of the other sex")
        << "QXLkpCD_PROCEDIMENTO"
        << "0409030040"
        << "O sexo informado do paciente não coincide com o sexo previsto no PROCEDIMENTO, por favor verifique!" << sexo
        << "QXLkpCD_PROCEDIMENTO";
}

// Starts from a filled form; for the secondary CID rows the primary becomes S72 first, which
// enables the secondary lookup and sends the focus to it.
void tst_AltaPacientes::lookupsRefuseWhatDoesNotFitThePatient()
{
    QFETCH(QString, campo);
    QFETCH(QString, codigo);
    QFETCH(QString, mensagem);
    QFETCH(QString, titulo);
    QFETCH(QString, foco);
    Desk desk;
    Hospital &h = desk.h;
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3), h.unimed);
    DialogRecorder recorder;
    auto w = desk.tela();
    Desk::fill(*w, internacao, minutosAtras(2));
    if (campo == u"QXLkpCD_CID2") {
        Desk::lookup(*w, "QXLkpCD_CID1", QStringLiteral("S72"));
        QCoreApplication::processEvents();
        QVERIFY(Desk::campo<TQXLockup>(*w, "QXLkpCD_CID2")->isEnabled());
        QCOMPARE(focusName(), QStringLiteral("QXLkpCD_CID2")); // an injury asks for its cause
    }
    recorder.clear();
    Desk::lookup(*w, campo.toLatin1().constData(), codigo);
    // Exactly one message per refused lookup.
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), mensagem);
    QCOMPARE(recorder.messages().last().title, titulo);
    QCOMPARE(focusName(), foco);
}

// Another patient stays admitted only so that the screen opens at all (see
// refusesToOpenWithNobodyInHospital). Choosing the discharged admission is refused with a warning
// as soon as the field is left; the focus stays there and the screen keeps no admission and shows
// no patient.
void tst_AltaPacientes::concludedAdmissionIsRefusedWhenChosen()
{
    Desk desk;
    Hospital &h = desk.h;
    h.admit(h.patient(), 10, 2, diasAtras(3)); // somebody is in hospital
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3), h.unimed);
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, minutosAtras(10)));
    DialogRecorder recorder;
    auto w = desk.tela();
    Desk::campo(*w, "QXDBEdtBtnCD_INTERNAMENTO")->setText(QString::number(internacao));
    w->admissionExit();
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.lastText(), QStringLiteral("Esta internação já foi concluída"));
    QCOMPARE(recorder.messages().last().icon, Dialogs::Icon::Warning);
    QCOMPARE(focusName(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    QCOMPARE(w->admission(), 0);
    QVERIFY(Desk::campo(*w, "edtCliente")->text().isEmpty());
}

// A birth procedure with no birth on record opens the births record at each press, before any
// check, through the hook set with setBirthRecord; with the type cleared the checks still refuse
// after it, so two presses call the hook twice and end on the type message.
void tst_AltaPacientes::birthProcedureOpensTheBirthsScreenFirst()
{
    Desk desk;
    Hospital &h = desk.h;
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3), h.unimed);
    DialogRecorder recorder;
    auto w = desk.tela();
    Desk::fill(*w, internacao, minutosAtras(2));
    Desk::lookup(*w, "QXLkpCD_PROCEDIMENTO", QStringLiteral("0411010034"));
    Desk::campo<TQXLockup>(*w, "QXLkpCD_TIPO_ALTA")->clear(); // the checks refuse after the births screen

    QList<int> abertas;
    // The hook is static and captures abertas by reference, so it is set back to nullptr before
    // abertas goes out of scope.
    TfrmAltaPacientes::setBirthRecord([&abertas](QWidget *, int codigo) { abertas << codigo; });
    recorder.clear();
    w->btnConfirmarClick();
    w->btnConfirmarClick();
    QCOMPARE(abertas, (QList<int> {internacao, internacao})); // at every confirmation
    QCOMPARE(recorder.lastText(), QStringLiteral("Informe o motivo da alta!"));

    // Without a births screen in the program the clerk is told, and the
    // discharge goes on as it would after closing it.
    TfrmAltaPacientes::setBirthRecord(nullptr);
    Desk::lookup(*w, "QXLkpCD_TIPO_ALTA", 11);
    recorder.clear();
    w->btnConfirmarClick();
    // Two messages: the notice that a birth procedure has no birth registered, then the success.
    QCOMPARE(recorder.messages().size(), 2);
    QVERIFY(recorder.messages().first().text.startsWith(
        QStringLiteral("O procedimento informado é de parto e esta internação não possui parto registrado.\r\n")));
    QCOMPARE(recorder.messages().first().title, QStringLiteral("Alta de internamento!"));
    QCOMPARE(recorder.lastText(), QStringLiteral("Alta realizada com sucesso!"));

    // With a birth recorded nothing is asked.
    const int outra = h.admit(h.patient(), 20, 1, diasAtras(1), h.unimed);
    // One INT_PARTOS row for this admission is enough for the hook not to be called.
    h.c.execute(QStringLiteral("INSERT INTO INT_PARTOS (ID, CD_INTERNAMENTO, DT_NASCIMENTO, SEXO, TP_PARTO) "
                               "VALUES (1, ?, ?, 'F', 'N')"),
                {outra, minutosAtras(30)});
    TfrmAltaPacientes::setBirthRecord([&abertas](QWidget *, int codigo) { abertas << codigo; });
    Desk::fill(*w, outra, minutosAtras(2));
    Desk::lookup(*w, "QXLkpCD_PROCEDIMENTO", QStringLiteral("0411010034"));
    abertas.clear();
    recorder.clear();
    w->btnConfirmarClick();
    QVERIFY(abertas.isEmpty());
    QCOMPARE(recorder.lastText(), QStringLiteral("Alta realizada com sucesso!"));
    // Resets the static hook so no later test calls a lambda bound to this test's list.
    TfrmAltaPacientes::setBirthRecord(nullptr);
}

// A type 31 discharge whose transfer row the trigger rejects: the clerk gets one error message
// carrying the database's text and never the success, no discharge row is written and the
// admission keeps no discharge moment, so the other writes fall with it.
void tst_AltaPacientes::failedWriteNeverReportsSuccess()
{
    Desk desk;
    Hospital &h = desk.h;
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(2), h.unimed);
    h.c.executeDefinition(QStringLiteral("CREATE EXCEPTION E_TESTE 'falha provocada'"));
    h.c.executeDefinition(QStringLiteral("CREATE TRIGGER TR_TESTE FOR INT_ALTA_TRANSFERENCIA BEFORE INSERT AS "
                                         "BEGIN EXCEPTION E_TESTE; END"));
    DialogRecorder recorder;
    auto w = desk.tela();
    Desk::fill(*w, internacao, minutosAtras(1), 31);
    recorder.clear();
    w->btnConfirmarClick();
    QVERIFY(!disse(recorder, QStringLiteral("Alta realizada com sucesso!")));
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.messages().first().icon, Dialogs::Icon::Error);
    QVERIFY2(recorder.lastText().contains(u"falha provocada"), qPrintable(recorder.lastText()));
    QCOMPARE(desk.altas(), 0);
    QVERIFY(h.c.scalar(QStringLiteral("SELECT DT_ALTA FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?"), {internacao})
                .isNull());
    // Nothing was written: the screen keeps what the clerk typed.
    QCOMPARE(w->admission(), internacao);
    QCOMPARE(Desk::campo(*w, "QXDBEditInstituicao")->text(), QStringLiteral("Hospital de Clínicas"));
    QVERIFY(Desk::campo<QWidget>(*w, "btnConfirmar")->isEnabled());
}

// The SUS database rejects the account while the main database works: the discharge is written and
// reported first, then a warning tells that the export is pending, with the SUS database's text,
// and INT_EXPORTACAO_SUS keeps the owed export with TP_PENDENCIA 'E'.
void tst_AltaPacientes::owedSusExportIsTold()
{
    Desk desk;
    Hospital &h = desk.h;
    // Given no insurer, so the discharge is a SUS one and owes an account.
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(2));
    Connection &sus = desk.s.db().sus();
    sus.executeDefinition(QStringLiteral("CREATE EXCEPTION E_TESTE 'faturamento fora do ar'"));
    sus.executeDefinition(QStringLiteral("CREATE TRIGGER TR_TESTE FOR CONTAS_INTERNACAO BEFORE INSERT AS "
                                         "BEGIN EXCEPTION E_TESTE; END"));
    DialogRecorder recorder;
    auto w = desk.tela();
    Desk::fill(*w, internacao, minutosAtras(1));
    recorder.clear();
    w->btnConfirmarClick();
    QCOMPARE(recorder.messages().size(), 2);
    QCOMPARE(recorder.messages().first().text, QStringLiteral("Alta realizada com sucesso!"));
    const DialogRecorder::Message &pendente = recorder.messages().last();
    QCOMPARE(pendente.icon, Dialogs::Icon::Warning);
    QCOMPARE(pendente.title, QStringLiteral("Alta de internamento!"));
    QVERIFY2(pendente.text.contains(u"faturamento fora do ar") && pendente.text.contains(u"pendente"),
             qPrintable(pendente.text));
    QCOMPARE(desk.altas(), 1);
    QCOMPARE(h.c.scalar(QStringLiteral("SELECT TP_PENDENCIA FROM INT_EXPORTACAO_SUS")).toString(), QStringLiteral("E"));
}

// Cancelling asks first: answered No, the form stays as filled; answered Yes, it is cleared, the
// focus returns to the admission field and the screen stays open, with no discharge written either
// way.
void tst_AltaPacientes::cancelAsksFirst()
{
    Desk desk;
    Hospital &h = desk.h;
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(2), h.unimed);
    DialogRecorder recorder;
    auto w = desk.tela();
    Desk::fill(*w, internacao, minutosAtras(1));
    recorder.clear();
    recorder.answer({Dialogs::Answer::No});
    w->btnCancelarClick();
    QCOMPARE(recorder.messages().size(), 1);
    QVERIFY(recorder.messages().last().question);
    QCOMPARE(recorder.lastText(), QStringLiteral("Confirma o cancelamento da alta?"));
    QCOMPARE(w->admission(), internacao);

    recorder.answer({Dialogs::Answer::Yes});
    w->btnCancelarClick();
    QCOMPARE(w->admission(), 0);
    QVERIFY(Desk::campo(*w, "QXDBEdtBtnCD_INTERNAMENTO")->text().isEmpty());
    QVERIFY(Desk::campo<TQXLockup>(*w, "QXLkpCD_TIPO_ALTA")->codeEdit()->text().isEmpty());
    QCOMPARE(focusName(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    QVERIFY(w->isVisible());
    QCOMPARE(desk.altas(), 0);
}

// A screen left open while another desk discharged the admission and took
// that back: its discharge, written last, is the one in force.
void tst_AltaPacientes::openedBeforeAnotherDesksDischargeAndReturn()
{
    Desk desk;
    Hospital &h = desk.h;
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3), h.unimed);
    DialogRecorder recorder;
    auto w = desk.tela();

    // While the screen stands open, another desk discharges the admission 30 minutes ago and
    // brings the patient back to 10/1 ten minutes later; the screen then discharges it 5 minutes
    // ago.
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, minutosAtras(30)));
    PedidoRetorno volta;
    volta.internacao = internacao;
    volta.medico = h.medico;
    volta.setor = h.setor;
    volta.quarto = 10;
    volta.leito = 1;
    volta.momento.readDate(data(minutosAtras(20)));
    volta.momento.readTime(hora(minutosAtras(20)));
    ReturnAfterDischarge(*h.conecta, 1).confirm(volta);

    Desk::fill(*w, internacao, minutosAtras(5));
    recorder.clear();
    w->btnConfirmarClick();
    QCOMPARE(recorder.lastText(), QStringLiteral("Alta realizada com sucesso!"));
    // The newest discharge code is the one the admission's details report, the admission no longer
    // counts as returned, and it may be returned again.
    const int ultimo = h.count("SELECT MAX(CD_ALTA) FROM INT_ALTAS WHERE CD_INTERNAMENTO = ?", {internacao});
    QCOMPARE(h.count("SELECT CD_ALTA FROM PP_INT_GET_DETALHES_INTERNACAO(?)", {internacao}), ultimo);
    QVERIFY(!AdmissionStatus(h.c).isInternacaoComRetorno(internacao));
    QVERIFY(AdmissionStatus(h.c).InternacaoPodeRetornar(internacao));
}

// F6 on the admission field opens the patient search; the handler picks the first row found for
// "MARIA", and the screen must show that admission and the patient's name at once, without the
// field being left.
void tst_AltaPacientes::admissionPickedInTheSearchShowsAtOnce()
{
    Desk desk;
    Hospital &h = desk.h;
    const int internacao = h.admit(h.patient(QStringLiteral("MARIA DAS DORES")), 10, 1, diasAtras(2), h.unimed);
    DialogRecorder recorder;
    auto w = desk.tela();
    QLineEdit *codigo = Desk::campo(*w, "QXDBEdtBtnCD_INTERNAMENTO");
    codigo->setFocus();
    bool picked = false;
    onNextModal([&picked](QWidget *modal) {
        auto *search = qobject_cast<TfrmPesquisaClientesNovo *>(modal);
        // Any other modal is closed so the key click returns and the check below fails instead of
        // the test waiting on it.
        if (!search) {
            modal->close();
            return;
        }
        // By the patient's name, whichever column of the list holds it.
        for (int i = 0; i < search->searchFieldBox()->count() && search->grid()->isEmpty(); ++i) {
            search->searchFieldBox()->setCurrentIndex(i);
            search->text()->setText(QStringLiteral("MARIA"));
            search->search();
        }
        search->grid()->setCurrentRowIndex(0);
        picked = search->choose();
        // A choice that did not go through closes the search so control comes back to the test.
        if (!picked)
            search->close();
    });
    QTest::keyClick(codigo, Qt::Key_F6);
    QVERIFY(picked);
    // The screen is made active again after the modal so the focus check reads this window.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // Shown without leaving the field first.
    QCOMPARE(w->admission(), internacao);
    QCOMPARE(Desk::campo(*w, "edtCliente")->text(), QStringLiteral("MARIA DAS DORES"));
    QCOMPARE(focusName(), QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    QVERIFY(recorder.messages().isEmpty());
}

// One admission is present so that the screen opens; QKeySequence::mnemonic reads the letter
// marked with & in each caption, giving Alt+C to confirm and Alt+A to cancel.
void tst_AltaPacientes::buttonsAnswerTheirAltLetters()
{
    Desk desk;
    Hospital &h = desk.h;
    h.admit(h.patient(), 10, 1, diasAtras(2), h.unimed);
    DialogRecorder recorder;
    auto w = desk.tela();
    QCOMPARE(QKeySequence::mnemonic(Desk::campo<QPushButton>(*w, "btnConfirmar")->text()),
             QKeySequence(Qt::ALT | Qt::Key_C));
    QCOMPARE(QKeySequence::mnemonic(Desk::campo<QPushButton>(*w, "btnCancelar")->text()),
             QKeySequence(Qt::ALT | Qt::Key_A));
}

CORVALIS_TEST_MAIN(tst_AltaPacientes)
#include "tst_AltaPacientes.moc"
