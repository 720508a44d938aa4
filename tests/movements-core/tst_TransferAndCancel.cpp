/*
 * Exercises the transfer of an admitted patient and the cancellation of an open admission through
 * their service classes, with no screen. Each test builds a Hospital on a fresh TestDatabase,
 * admits a patient, and drives TransferPatient or CancelOpenAdmission through load, validate and
 * confirm. validate hands back a refusal that QCOMPARE_RECUSA compares, or a value that tests
 * false when nothing is refused; confirm throws OperacaoRecusada on a refused request. Refusal
 * tests count rows before and after confirm to show nothing was written, and success tests read
 * back the movement, discharge and admission rows and the bed occupant at chosen moments.
 */
#include "MovementTestSupport.h"
#include "TestMain.h"

#include "AdmissionMovements.h"
#include "CancelOpenAdmission.h"
#include "DischargePatient.h"
#include "TransferPatient.h"
#include "db/DatabaseError.h"
#include "services/OperacaoRecusada.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

// Registers Recusa::Campo with the meta-type system so it can be a column of the data table in
// transferChecksInOrder_data and be read back with QFETCH.
Q_DECLARE_METATYPE(Recusa::Campo)

namespace {

// Builds a transfer request that restates the admission as h.admit leaves it in the given room and
// bed: insurer 1, the hospital's specialty and physician, and the sector that holds the room. A
// request for the admission's own room and bed therefore changes nothing, which
// nothingChangesNothingIsWritten relies on, and each test alters only the fields it is about.
PedidoTransferencia atual(Hospital &h, int internacao, int quarto, int leito)
{
    PedidoTransferencia p;
    p.internacao = internacao;
    p.convenio = 1;
    p.especialidade = h.especialidade;
    p.medico = h.medico;
    p.setor = h.f.sectorOfRoom(quarto);
    p.quarto = quarto;
    p.leito = leito;
    return p;
}

} // namespace

class tst_TransferAndCancel : public QObject
{
    Q_OBJECT
private slots:
    void transferChecksInOrder_data();
    void transferChecksInOrder();
    void transferIsDatedAtTheBedCheck();
    void onlyThePhysicianChanges();
    void nothingChangesNothingIsWritten();
    void unknownAdmissionOnLoading();
    void cancelWritesItsRows();
    void cancelRefusals_data();
    void cancelRefusals();
    void aFeeBlocksUntilRemoved();
    void cancelFailureLeavesTheAdmissionOpen();
};

// Each row names a case the test body applies to an otherwise valid transfer, the message expected
// and the field the refusal points at. The rows follow the order of the checks, so a case breaks
// only what it names; a missing bed and every refused bed state point at the room field.
void tst_TransferAndCancel::transferChecksInOrder_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<Recusa::Campo>("campo");
    using C = Recusa::Campo;
    QTest::newRow("1") << "internacao"
                       << "Informe o código da internação" << C::Internacao;
    QTest::newRow("2") << "alta"
                       << "Esta internação já recebeu alta, não deve ser alterada" << C::Internacao;
    QTest::newRow("3") << "convenio"
                       << "Informe o código do convênio" << C::Convenio;
    QTest::newRow("4") << "especialidade"
                       << "Informe o código do especialidade" << C::Especialidade;
    QTest::newRow("5") << "medico"
                       << "Informe o código do médico" << C::Medico;
    QTest::newRow("6") << "setor"
                       << "Informe o código do setor" << C::Setor;
    QTest::newRow("7") << "quarto"
                       << "Informe o código do quarto" << C::Quarto;
    QTest::newRow("8") << "leito"
                       << "Informe o leito" << C::Quarto;
    QTest::newRow("10 occupied") << "ocupado"
                                 << "Este leito encontra-se OCUPADO, escolha outro" << C::Quarto;
    QTest::newRow("10 interdicted") << "interditado"
                                    << "Este leito encontra-se INTERDITADO, escolha outro" << C::Quarto;
    QTest::newRow("10 inactive") << "inativo"
                                 << "Este leito encontra-se INATIVO, escolha outro" << C::Quarto;
}

// Starts from a valid move of an admission from bed 10/1 to 20/1, breaks one thing per case, and
// expects validate to refuse with the row's message as an Aviso with no title; confirm must then
// throw without adding a movement row.
void tst_TransferAndCancel::transferChecksInOrder()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    QFETCH(Recusa::Campo, campo);
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(2));
    PedidoTransferencia p = atual(h, internacao, 20, 1);
    // Most cases zero one field of the request; "alta" discharges the admission five minutes ago,
    // "ocupado" admits a second patient into 20/1 a day earlier, and "inativo" marks every bed of
    // room 20 inactive.
    if (caso == u"internacao")
        p.internacao = 0;
    else if (caso == u"alta")
        DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, minutosAtras(5)));
    else if (caso == u"convenio")
        p.convenio = 0;
    else if (caso == u"especialidade")
        p.especialidade = 0;
    else if (caso == u"medico")
        p.medico = 0;
    else if (caso == u"setor")
        p.setor = 0;
    else if (caso == u"quarto")
        p.quarto = 0;
    else if (caso == u"leito")
        p.leito = 0;
    else if (caso == u"ocupado")
        h.admit(h.patient(), 20, 1, diasAtras(1));
    else if (caso == u"interditado")
        h.f.interdict('S', h.outro, 0, diasAtras(1));
    else if (caso == u"inativo")
        h.c.execute(QStringLiteral("UPDATE INT_LEITO SET FL_ATIVO = 'F' WHERE CD_QUARTO = 20"));
    TransferPatient t(h.c, 1);
    QCOMPARE_RECUSA(t.validate(p, QDateTime::currentDateTime()), mensagem, Recusa::Tipo::Aviso, QString(), campo);
    // Counted between validate and confirm, so the comparison below shows that the throwing
    // confirm left INT_INTERNAMENTOS_MOV as it was.
    const int movimentos = h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV");
    QVERIFY_THROWS_EXCEPTION(OperacaoRecusada, t.confirm(p));
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV"), movimentos);
}

void tst_TransferAndCancel::transferIsDatedAtTheBedCheck()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(2));
    TransferPatient t(h.c, 1);
    PedidoTransferencia p = atual(h, internacao, 20, 1);
    p.convenio = h.unimed;
    // The lower bound is now cut to the minute, so a transfer moment kept to the minute still
    // passes: at 10:42:37 antes is 10:42:00, and quando must fall between that and the present.
    const QDateTime antes = AdmissionMovements::toMinute(QDateTime::currentDateTime());
    const QDateTime quando = t.confirm(p);
    QVERIFY(quando >= antes && quando <= QDateTime::currentDateTime());
    // Only rows dated strictly after the admission moment are read, which leaves out the rows the
    // admission wrote at its own moment.
    const RowSet novos = h.c.select(QStringLiteral("SELECT TIPO, VALOR1, VALOR2, DT_MOVIMENTO FROM "
                                                   "INT_INTERNAMENTOS_MOV WHERE DT_MOVIMENTO > ? ORDER BY ID"),
                                    {diasAtras(2)});
    // Two rows, a sector row 'S' and a bed row 'L', both dated at the moment confirm returned; the
    // insurer change adds no movement row and shows only in the admission's CD_CONVENIO below.
    QCOMPARE(novos.size(), 2);
    QCOMPARE(novos.rows().at(0),
             (QVariantList {QStringLiteral("S"), h.outro, QVariant(QMetaType(QMetaType::Int)), quando}));
    QCOMPARE(novos.rows().at(1), (QVariantList {QStringLiteral("L"), 20, 1, quando}));
    QCOMPARE(h.count("SELECT CD_CONVENIO FROM INT_INTERNAMENTOS"), h.unimed);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV_DUP"), 2);
    // Before the transfer the patient was in 10/1, after it in 20/1.
    QCOMPARE(h.c.scalar(QStringLiteral("SELECT CD_INTERNAMENTO FROM PP_INT_GET_OCUPANTE_LEITO(10, 1, ?)"),
                        {quando.addSecs(-60)})
                 .toInt(),
             internacao);
    QCOMPARE(
        h.c.scalar(QStringLiteral("SELECT CD_INTERNAMENTO FROM PP_INT_GET_OCUPANTE_LEITO(20, 1, ?)"), {quando}).toInt(),
        internacao);
    // At quando itself 10/1 has no occupant, so the old bed is freed at the same minute the new
    // one is taken and the two occupations never overlap.
    QVERIFY(h.c.scalar(QStringLiteral("SELECT CD_INTERNAMENTO FROM PP_INT_GET_OCUPANTE_LEITO(10, 1, ?)"), {quando})
                .isNull());
    QCOMPARE(TransferPatient::MensagemSucesso, QStringLiteral("Transferência concluída"));
}

void tst_TransferAndCancel::onlyThePhysicianChanges()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(2));
    PedidoTransferencia p = atual(h, internacao, 10, 1);
    p.medico = h.medico2;
    // Same room and bed, which this patient occupies: no bed check.
    TransferPatient t(h.c, 1);
    QVERIFY(!t.validate(p, QDateTime::currentDateTime()));
    t.confirm(p);
    // The admission alone leaves three movement rows (see nothingChangesNothingIsWritten), so four
    // means the physician change wrote exactly one, and the table then holds two 'M' rows.
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV WHERE CD_INTERNAMENTO = ?", {internacao}), 4);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV WHERE TIPO = 'M'"), 2);
}

// A request that restates the admission as it stands: confirm runs without refusing, yet writes
// neither a movement nor a LOG_SISTEMA row.
void tst_TransferAndCancel::nothingChangesNothingIsWritten()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(2));
    const int logs = h.count("SELECT COUNT(*) FROM LOG_SISTEMA");
    TransferPatient(h.c, 1).confirm(atual(h, internacao, 10, 1));
    // Three is the count the admission alone left.
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV"), 3);
    QCOMPARE(h.count("SELECT COUNT(*) FROM LOG_SISTEMA"), logs);
}

// Loading answers only whether the admission exists: an empty code (0) and a discharged admission
// both load without refusal, and only a code no admission is expected to have is refused, the same
// way by the transfer and by the cancellation.
void tst_TransferAndCancel::unknownAdmissionOnLoading()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(2));
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, minutosAtras(5)));
    TransferPatient t(h.c, 1);
    QVERIFY(!t.load(0));
    QVERIFY(!t.load(internacao)); // a discharged one loads; it is refused at confirmation
    QCOMPARE_RECUSA(t.load(internacao + 1), QStringLiteral("Internação não encontrada !"), Recusa::Tipo::Aviso,
                    QString(), Recusa::Campo::Internacao);
    CancelOpenAdmission cancela(*h.conecta, 1);
    QCOMPARE_RECUSA(cancela.load(internacao + 1), QStringLiteral("Internação não encontrada !"), Recusa::Tipo::Aviso,
                    QString(), Recusa::Campo::Internacao);
}

// Cancels an admission opened yesterday at 08:00 and reads back what confirm wrote: one INT_ALTAS
// row whose code confirm returned, with TIPO_ALTA 'A', CD_TIPO_ALTA 12, a logged action and
// TP_INTERNAMENTO 'C', and the admission itself marked 'C' with its discharge moment set.
void tst_TransferAndCancel::cancelWritesItsRows()
{
    TestDatabase db;
    Hospital h(db);
    const QDateTime entrada = diasAtras(1, 8, 0);
    const int internacao = h.admit(h.patient(), 10, 1, entrada);
    CancelOpenAdmission cancela(*h.conecta, 1);
    QVERIFY(!cancela.load(internacao));
    QVERIFY(!cancela.validate(internacao));
    const QDateTime antes = QDateTime::currentDateTime();
    const int cdAlta = cancela.confirm(internacao);
    const RowSet a = h.c.select(QStringLiteral("SELECT CD_ALTA, TIPO_ALTA, CD_TIPO_ALTA, DT_ALTA, CD_LOG, "
                                               "TP_INTERNAMENTO FROM INT_ALTAS WHERE CD_INTERNAMENTO = ?"),
                                {internacao});
    QCOMPARE(a.size(), 1);
    QCOMPARE(a.value(0, 0).toInt(), cdAlta);
    QCOMPARE(a.value(0, 1).toString(), QStringLiteral("A"));
    QCOMPARE(a.value(0, 2).toInt(), 12);
    QVERIFY(a.value(0, 4).toInt() > 0);
    QCOMPARE(a.value(0, 5).toString(), QStringLiteral("C"));
    // The record keeps the seconds, the admission's date the minute.
    const QDateTime registro = a.value(0, 3).toDateTime();
    // Milliseconds come off the lower bound because the stored moment keeps whole seconds: with
    // antes at 10:42:37.250 the bound is 10:42:37.000, so a record written at 10:42:37 still
    // passes.
    QVERIFY(registro >= antes.addMSecs(-antes.time().msec()) && registro <= QDateTime::currentDateTime());
    const RowSet i = h.c.select(QStringLiteral("SELECT TP_INTERNAMENTO, DT_ALTA FROM INT_INTERNAMENTOS"));
    QCOMPARE(i.value(0, 0).toString(), QStringLiteral("C"));
    // The admission's DT_ALTA is the record's moment cut to the minute: 10:42:37 there becomes
    // 10:42:00 here.
    QCOMPARE(i.value(0, 1).toDateTime(), AdmissionMovements::toMinute(registro));
    // The bed is free and the admission counts as concluded.
    QCOMPARE(h.c.scalar(QStringLiteral("SELECT STATUS FROM PP_INT_GET_STATUS_INTERNACAO(?)"), {internacao}).toString(),
             QStringLiteral("CANCELADA"));
    // A second validate on the same admission is refused, so a cancellation cannot be repeated.
    QCOMPARE_RECUSA(cancela.validate(internacao), QStringLiteral("Esta internação já foi concluída!"),
                    Recusa::Tipo::Aviso, QString(), Recusa::Campo::Internacao);
}

// Rows follow the order of the cancellation checks; an empty title stands for an Aviso and a title
// for an Informacao (see cancelRefusals). The "consumption before fees" row has both kinds of
// movement yet expects the consumption message, so consumption is checked first.
void tst_TransferAndCancel::cancelRefusals_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("blank") << "branco"
                           << "Informe o código da internação"
                           << "";
    QTest::newRow("unknown") << "inexistente"
                             << "Internação não encontrada !"
                             << "";
    QTest::newRow("billed") << "faturado"
                            << "Este atendimento encontra-se FATURADO, portanto não pode ser excluído, verifique!"
                            << "Atendimento já faturado!";
    QTest::newRow("consumption")
        << "consumo"
        << "Existe consumo de material e medicamento para este internamento.\r\n\r\nNão pode ser cancelado!\r\n\r\n"
           "Verifique!"
        << "Internamento com movimento!";
    QTest::newRow("fees") << "taxa"
                          << "Existem taxas para este internamento.\r\n\r\nNão pode ser cancelado!\r\n\r\nVerifique!"
                          << "Internamento com movimento!";
    QTest::newRow("consumption before fees")
        << "ambos"
        << "Existe consumo de material e medicamento para este internamento.\r\n\r\nNão pode ser cancelado!\r\n\r\n"
           "Verifique!"
        << "Internamento com movimento!";
    QTest::newRow("discharged") << "alta"
                                << "Esta internação já foi concluída!"
                                << "";
}

// Every case starts from an open admission and a fee type 1 in the catalogue; only "taxa" and
// "ambos" charge that fee to the admission (2 × 45.5 = 91), and only "consumo" and "ambos" add a
// stock movement row pointing at it.
void tst_TransferAndCancel::cancelRefusals()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    QFETCH(QString, titulo);
    TestDatabase db;
    Hospital h(db);
    int internacao = h.admit(h.patient(), 10, 1, diasAtras(2));
    h.c.execute(QStringLiteral("INSERT INTO INT_TAXAS_INTERNAMENTO (CD_TAXA, NM_TAXA, VL_TAXA, CD_CONVENIO) "
                               "VALUES (1, 'Diária de acompanhante', 45.5, 1)"));
    // "inexistente" shifts the code by 50 to one no admission is expected to have, and "faturado"
    // marks the admission as billed.
    if (caso == u"branco")
        internacao = 0;
    else if (caso == u"inexistente")
        internacao += 50;
    else if (caso == u"faturado")
        h.c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET IS_FATURADO = 'T'"));
    if (caso == u"consumo" || caso == u"ambos")
        h.c.execute(QStringLiteral("INSERT INTO ESTMOVIMENTOS (CONTROL, INTERNACAO) VALUES (1, ?)"), {internacao});
    if (caso == u"taxa" || caso == u"ambos")
        h.c.execute(QStringLiteral("INSERT INTO INT_INTERNAMENTO_TAXA (CD_INTERNAMENTO, CD_TAXA, QUANTIDADE, "
                                   "VL_UNITARIO, VL_TOTAL) VALUES (?, 1, 2, 45.5, 91)"),
                    {internacao});
    if (caso == u"alta")
        DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, minutosAtras(3)));
    CancelOpenAdmission cancela(*h.conecta, 1);
    const Recusa::Tipo tipo = titulo.isEmpty() ? Recusa::Tipo::Aviso : Recusa::Tipo::Informacao;
    QCOMPARE_RECUSA(cancela.validate(internacao), mensagem, tipo, titulo, Recusa::Campo::Internacao);
    // Counted after validate, so the check below shows that confirm refuses on its own and writes
    // no discharge row when it throws.
    const int altas = h.count("SELECT COUNT(*) FROM INT_ALTAS");
    QVERIFY_THROWS_EXCEPTION(OperacaoRecusada, cancela.confirm(internacao));
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ALTAS"), altas);
}

// The same CancelOpenAdmission object refuses while a fee row exists and accepts once it is
// deleted, so validate reads the current rows on every call; a fee row with no quantity or value
// still blocks.
void tst_TransferAndCancel::aFeeBlocksUntilRemoved()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(2));
    h.c.execute(QStringLiteral("INSERT INTO INT_TAXAS_INTERNAMENTO (CD_TAXA, NM_TAXA, VL_TAXA, CD_CONVENIO) "
                               "VALUES (1, 'Taxa de sala', 10, 1)"));
    h.c.execute(QStringLiteral("INSERT INTO INT_INTERNAMENTO_TAXA (CD_INTERNAMENTO, CD_TAXA) VALUES (?, 1)"),
                {internacao});
    CancelOpenAdmission cancela(*h.conecta, 1);
    QVERIFY(cancela.validate(internacao));
    h.c.execute(QStringLiteral("DELETE FROM INT_INTERNAMENTO_TAXA WHERE CD_INTERNAMENTO = ? AND CD_TAXA = 1"),
                {internacao});
    QVERIFY(!cancela.validate(internacao));
    cancela.confirm(internacao);
    QCOMPARE(h.c.scalar(QStringLiteral("SELECT TP_INTERNAMENTO FROM INT_INTERNAMENTOS")).toString(),
             QStringLiteral("C"));
}

void tst_TransferAndCancel::cancelFailureLeavesTheAdmissionOpen()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(2));
    // A trigger that raises whenever DT_ALTA is set on the admission makes the cancellation fail
    // part way through.
    h.c.executeDefinition(QStringLiteral("CREATE EXCEPTION E_TESTE 'falha provocada'"));
    h.c.executeDefinition(QStringLiteral("CREATE TRIGGER TR_TESTE FOR INT_INTERNAMENTOS BEFORE UPDATE AS "
                                         "BEGIN IF (NEW.DT_ALTA IS NOT NULL) THEN EXCEPTION E_TESTE; END"));
    // confirm lets the DatabaseError through, no INT_ALTAS row survives it, and the admission
    // stays 'I' with no discharge moment, so the cancellation's writes stand or fall together.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, CancelOpenAdmission(*h.conecta, 1).confirm(internacao));
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ALTAS"), 0);
    // A null QVariant of date-time type stands for the NULL DT_ALTA read back.
    QCOMPARE(h.c.select(QStringLiteral("SELECT TP_INTERNAMENTO, DT_ALTA FROM INT_INTERNAMENTOS")).rows().value(0),
             (QVariantList {QStringLiteral("I"), QVariant(QMetaType(QMetaType::QDateTime))}));
}

CORVALIS_TEST_GUILESS_MAIN(tst_TransferAndCancel)
#include "tst_TransferAndCancel.moc"
