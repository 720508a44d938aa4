/*
 * Tests how DischargePatient discharges an admitted patient: opening the screen, checking a
 * PedidoAlta, confirming it, the rows it writes, the SUS export to a second database, and the code
 * lookups in DischargeLookups. Each test builds a fresh TestDatabase and Hospital fixture, admits
 * patients with h.admit, builds a ready-made request with h.alta, breaks or changes one part of
 * it, and then calls validate or confirm. An empty validate result means the request is accepted.
 * confirm throws OperacaoRecusada carrying the same Recusa that validate returns, throws
 * DatabaseError when a write fails, and otherwise returns a ResultadoAlta. Several tests install
 * database exceptions and triggers to make a write fail or to apply a concurrent change inside the
 * discharge's own transaction.
 */
#include "MovementTestSupport.h"
#include "TestMain.h"

#include "MovementHistoryCheck.h"

#include "AdmissionMovements.h"
#include "DischargeLookups.h"
#include "DischargePatient.h"
#include "ReturnAfterDischarge.h"
#include "db/DatabaseError.h"
#include "services/OperacaoRecusada.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

// These declarations are what let QTest::addColumn and QFETCH carry the Recusa enums through the
// data-driven tests below.
Q_DECLARE_METATYPE(Recusa::Tipo)
Q_DECLARE_METATYPE(Recusa::Campo)

class tst_Discharge : public QObject
{
    Q_OBJECT
private slots:
    void openingNeedsSomeoneInHospital();
    void dischargeOfAPrivateAdmissionWritesItsRows();
    void dischargeOfASusAdmissionExportsIt();
    void deathAndTransferDischarges();
    // Each slot ending in _data fills the row table for the test slot of the same name; QTest runs
    // that test once per row.
    void certificateOnlyForDeaths_data();
    void certificateOnlyForDeaths();
    void checksInOrder_data();
    void checksInOrder();
    void dischargeMomentEdges();
    void withoutCidNothingIsAsked();
    void withoutProcedureNothingIsWritten();
    void birthProcedureAsksForTheBirth();
    void failedWriteLeavesNothingAndReportsNoSuccess();
    void anotherWorkstationDischargedFirst();
    void codesChangedMeanwhileAreRefusedAtConfirm_data();
    void codesChangedMeanwhileAreRefusedAtConfirm();
    void exportFailureKeepsTheDischarge();
    void lookups();
};

void tst_Discharge::openingNeedsSomeoneInHospital()
{
    TestDatabase db;
    Hospital h(db);
    // The second constructor argument is passed as 1 throughout; the same DischargePatient is
    // reused after the admission, so open() must look again at the current state rather than
    // remember the first refusal.
    DischargePatient alta(*h.conecta, 1);
    QCOMPARE_RECUSA(alta.open(), QStringLiteral("Não existem clientes internados nesse momento"), Recusa::Tipo::Aviso,
                    QString(), Recusa::Campo::Nenhum);
    // After one admission, open() yields no refusal.
    h.admit(h.patient(), 10, 1, diasAtras(2));
    QVERIFY(!alta.open());
}

void tst_Discharge::dischargeOfAPrivateAdmissionWritesItsRows()
{
    TestDatabase db;
    Hospital h(db);
    // Enables the physician change at discharge, which the assertions on the movement rows below
    // rely on.
    h.config(QStringLiteral("FL_ALTERA_MEDICO_INT_APOS_ALTA"), QStringLiteral("T"));
    // Passing h.unimed as the last argument makes a non-SUS admission, so the discharge goes to
    // infection control (CIH) instead of SUS billing.
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3), h.unimed);
    const QDateTime momento = minutosAtras(5);
    PedidoAlta pedido = h.alta(internacao, momento);
    pedido.medico = h.medico2;
    // GEN_ID with a step of 0 reads the generator's current value without advancing it, so the
    // discharge, drawing the next key, must get exactly this value plus one.
    const int antes = h.c.scalar(QStringLiteral("SELECT GEN_ID(GEN_INT_ALTAS_ID, 0) FROM RDB$DATABASE")).toInt();
    const ResultadoAlta r = DischargePatient(*h.conecta, 1).confirm(pedido);

    // The key is drawn when the discharge is written.
    QCOMPARE(r.cdAlta, antes + 1);
    // A non-SUS admission reports sus as false.
    QVERIFY(!r.sus);
    const RowSet a = h.c.select(QStringLiteral("SELECT TIPO_ALTA, CD_TIPO_ALTA, DT_ALTA, NR_DOC_OBITO, CD_LOG, "
                                               "TP_INTERNAMENTO, CD_INTERNAMENTO FROM INT_ALTAS"));
    QCOMPARE(a.size(), 1);
    // h.alta without a type argument asks for type 11, which is what CD_TIPO_ALTA must hold.
    QCOMPARE(a.value(0, 0).toString(), QStringLiteral("A"));
    QCOMPARE(a.value(0, 1).toInt(), 11);
    // The stored moment must equal the requested one exactly, not the time of writing.
    QCOMPARE(a.value(0, 2).toDateTime(), momento);
    // Type 11 is not a death, so no death certificate number is stored.
    QVERIFY(a.value(0, 3).isNull());
    // The discharge is linked to a system log entry, whose generated key is only checked to be
    // positive.
    QVERIFY(a.value(0, 4).toInt() > 0);
    QCOMPARE(a.value(0, 5).toString(), QStringLiteral("I"));
    QCOMPARE(a.value(0, 6).toInt(), internacao);
    // Besides its own INT_ALTAS row, the discharge stamps the same moment on the admission itself.
    QCOMPARE(h.c.scalar(QStringLiteral("SELECT DT_ALTA FROM INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?"), {internacao})
                 .toDateTime(),
             momento);
    // The CIDs with the defaults of a new complementary row.
    const RowSet aux = h.c.select(QStringLiteral("SELECT CID10_1, CID10_2, CARATER_INTERNACAO, REGIME_INTERNACAO, "
                                                 "FL_PARTO_NORMAL, FL_EM_GESTACAO FROM INT_INTERNAMENTOS_AUX"));
    // QVariant(QMetaType(QMetaType::QString)) is a null string variant, so the second CID must be
    // stored as NULL and not as an empty string; A09 is the default primary CID that h.alta
    // supplies.
    QCOMPARE(aux.rows().value(0),
             (QVariantList {QStringLiteral("A09"), QVariant(QMetaType(QMetaType::QString)), QStringLiteral("E"),
                            QStringLiteral("1"), QStringLiteral("F"), QStringLiteral("F")}));
    // The physician may be changed at the discharge: the current row in place.
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_MOV WHERE CD_INTERNAMENTO = ?", {internacao}), 3);
    // h.count is only a scalar-to-int helper here; it reads the physician key of the 'M' movement,
    // which must now be the one the request carried.
    QCOMPARE(h.count("SELECT VALOR1 FROM INT_INTERNAMENTOS_MOV WHERE CD_INTERNAMENTO = ? AND TIPO = 'M'", {internacao}),
             h.medico2);
    // Infection control rather than SUS.
    QCOMPARE(h.c.select(QStringLiteral("SELECT CD_PROCEDIMENTO, CD_CID FROM INT_PROCEDIMENTO_CIH")).rows().value(0),
             (QVariantList {QStringLiteral("0303010037"), QStringLiteral("A09")}));
    // The CIH admission row stays unexported ('F') and records the realized procedure, the same
    // default procedure h.alta supplies.
    QCOMPARE(h.c.select(QStringLiteral("SELECT EXPORTADO, PROC_REA FROM INT_CIH_INTERNACAO WHERE CD_INTERNACAO = ?"),
                        {internacao})
                 .rows()
                 .value(0),
             (QVariantList {QStringLiteral("F"), QStringLiteral("0303010037")}));
    // A private discharge leaves no SUS ledger row and no account in the SUS database.
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_EXPORTACAO_SUS"), 0);
    QCOMPARE(db.sus().scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO")).toInt(), 0);
}

void tst_Discharge::dischargeOfASusAdmissionExportsIt()
{
    TestDatabase db;
    Hospital h(db);
    // The name is read back later from the exported account, so accents and apostrophes must
    // survive the export unchanged.
    const int paciente = h.patient(QStringLiteral("JOANA D'ARC CONCEIÇÃO"));
    // Insurer 1 is the SUS entry in these tests; its MATRICULA becomes the card number of the
    // exported account.
    h.c.execute(QStringLiteral("INSERT INTO INT_CONVENIOS_CLIENTE (CD_CLIENTE, CD_CONVENIO, MATRICULA) "
                               "VALUES (?, 1, '898001234567890')"),
                {paciente});
    // With no insurer argument the admission is SUS.
    const int internacao = h.admit(paciente, 11, 1, diasAtras(4));
    DischargePatient alta(*h.conecta, 1);
    // load, not confirm, creates the billing bulletin, as the count right after shows.
    QVERIFY(!alta.load(internacao));
    // Choosing a SUS admission makes its billing bulletin.
    QCOMPARE(
        h.count("SELECT COUNT(*) FROM FAT_FATURAMENTO WHERE CD_ATENDIMENTO = ? AND TP_ATENDIMENTO = 'I'", {internacao}),
        1);
    PedidoAlta pedido = h.alta(internacao, minutosAtras(1));
    pedido.cid1 = QStringLiteral("S72");
    pedido.cid2 = QStringLiteral("W19");
    // susCode registers the codes in the SUS tables so the lookups accept them; the primary CID is
    // also tied to the request's procedure, while W19 is registered on its own.
    h.f.susCode(pedido.cid1, pedido.procedimento);
    h.f.susCode(pedido.cid2);
    const ResultadoAlta r = alta.confirm(pedido);
    QVERIFY(r.sus);
    // QVERIFY2 prints the export failure text if an export was left owed.
    QVERIFY2(!r.exportacaoPendente, qPrintable(r.falhaExportacao));

    // confirm reuses the bulletin load created rather than adding a second one.
    QCOMPARE(h.count("SELECT COUNT(*) FROM FAT_FATURAMENTO"), 1);
    // Exactly one SUS item is written, flagged as the principal procedure.
    QCOMPARE(h.c.select(QStringLiteral("SELECT CD_PROCEDIMENTO, FL_PROCEDIMENTO_PRINCIPAL FROM "
                                       "FAT_FATURAMENTO_ITENS_SUS"))
                 .rows(),
             (QList<QVariantList> {{QStringLiteral("0303010037"), QStringLiteral("T")}}));
    // A SUS discharge writes nothing to the CIH tables, the reverse of the private case.
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_PROCEDIMENTO_CIH"), 0);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_CIH_INTERNACAO"), 0);

    Connection &sus = db.sus();
    const RowSet conta = sus.select(QStringLiteral("SELECT NM_PACIENTE, NR_CARTAO_SUS, CD_TIPO_ALTA, NM_MEDICO, "
                                                   "CD_PROCEDIMENTO, CD_CID_PRINCIPAL, SEXO, NR_VERSAO, ID, "
                                                   "QT_DIAS_PERMANENCIA FROM CONTAS_INTERNACAO "
                                                   "WHERE CD_INTERNAMENTO = ?"),
                                    {internacao});
    // The export happens on db.sus(), a separate connection, and writes one account per admission.
    QCOMPARE(conta.size(), 1);
    QCOMPARE(conta.value(0, 0).toString(), QStringLiteral("JOANA D'ARC CONCEIÇÃO"));
    QCOMPARE(conta.value(0, 1).toString(), QStringLiteral("898001234567890"));
    // The account carries discharge type 11 and the physician's display name, not a key.
    QCOMPARE(conta.value(0, 2).toInt(), 11);
    QCOMPARE(conta.value(0, 3).toString(), QStringLiteral("Dr. Álvaro D'Ávila"));
    QCOMPARE(conta.value(0, 4).toString(), QStringLiteral("0303010037"));
    QCOMPARE(conta.value(0, 5).toString(), QStringLiteral("S72"));
    // The patient's sex is exported as a single letter.
    QCOMPARE(conta.value(0, 6).toString(), QStringLiteral("F"));
    // Admitted four days back (diasAtras(4)) and discharged a minute ago, the stay counts as 4
    // days.
    QCOMPARE(conta.value(0, 9).toInt(), 4);
    // The primary CID is exported as diagnosis 'P' and the secondary as 'S', ordered by that
    // letter.
    QCOMPARE(sus.select(QStringLiteral("SELECT TP_DIAGNOSTICO, CD_CID FROM CONTAS_INTERNACAO_DIAGNOSTICOS "
                                       "WHERE ID_CONTA = ? ORDER BY TP_DIAGNOSTICO"),
                        {conta.value(0, 8)})
                 .rows(),
             (QList<QVariantList> {{QStringLiteral("P"), QStringLiteral("S72")},
                                   {QStringLiteral("S"), QStringLiteral("W19")}}));
    QCOMPARE(sus.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO_PROCEDIMENTOS WHERE ID_CONTA = ? "
                                       "AND FL_PRINCIPAL = 'T'"),
                        {conta.value(0, 8)})
                 .toInt(),
             1);
    // The main database keeps a ledger of the export: flagged 'T', the same version number the SUS
    // account got, and no pending type when nothing is owed.
    const RowSet ledger = h.c.select(
        QStringLiteral(
            "SELECT FL_EXPORTADO, NR_VERSAO, TP_PENDENCIA FROM INT_EXPORTACAO_SUS WHERE CD_INTERNAMENTO = ?"),
        {internacao});
    QCOMPARE(ledger.value(0, 0).toString(), QStringLiteral("T"));
    QCOMPARE(ledger.value(0, 1), conta.value(0, 7));
    QVERIFY(ledger.value(0, 2).isNull());
}

void tst_Discharge::deathAndTransferDischarges()
{
    TestDatabase db;
    Hospital h(db);
    // Two admissions for different patients: one is discharged as a death (type 41), the other as
    // a transfer (type 31).
    const int morte = h.admit(h.patient(), 10, 1, diasAtras(3), h.unimed);
    const int remocao = h.admit(h.patient(), 10, 2, diasAtras(3), h.unimed);
    DischargePatient alta(*h.conecta, 1);
    // For a death type, h.alta fills the certificate number and both causes of death, which the
    // queries below read back.
    alta.confirm(h.alta(morte, minutosAtras(10), 41));
    const ResultadoAlta r = alta.confirm(h.alta(remocao, minutosAtras(9), 31));

    QCOMPARE(
        h.c.scalar(QStringLiteral("SELECT NR_DOC_OBITO FROM INT_ALTAS WHERE CD_INTERNAMENTO = ?"), {morte}).toString(),
        QStringLiteral("12345678"));
    QCOMPARE(h.c.select(QStringLiteral("SELECT CID10_OBITO, CID10_OBITO_MORTE FROM INT_INTERNAMENTOS_AUX "
                                       "WHERE CD_INTERNAMENTO = ?"),
                        {morte})
                 .rows()
                 .value(0),
             (QVariantList {QStringLiteral("I10"), QStringLiteral("I21")}));
    // The transfer details are keyed by the discharge's own key, taken from the returned
    // ResultadoAlta.
    const RowSet t = h.c.select(QStringLiteral("SELECT NM_ENTIDADE_REMOCAO, CD_CIDADE, MOTIVO, CD_LOG FROM "
                                               "INT_ALTA_TRANSFERENCIA WHERE CD_ALTA = ?"),
                                {r.cdAlta});
    QCOMPARE(t.size(), 1);
    // Only the first three columns are compared exactly; CD_LOG is generated and only checked to
    // be positive.
    QCOMPARE(t.rows().first().mid(0, 3),
             (QVariantList {QStringLiteral("Hospital de Clínicas"), 7, QStringLiteral("Falta de leito de UTI")}));
    QVERIFY(t.value(0, 3).toInt() > 0);
    // A death leaves the patient deceased.
    QCOMPARE(h.c.scalar(QStringLiteral("SELECT STATUS FROM PP_INT_GET_STATUS_PACIENTE((SELECT CD_PACIENTE FROM "
                                       "INT_INTERNAMENTOS WHERE CD_INTERNAMENTO = ?))"),
                        {morte})
                 .toString(),
             QStringLiteral("FALECIDO"));
}

void tst_Discharge::certificateOnlyForDeaths_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("guardado");
    // Only types 41, 42 and 43 are expected to keep the death certificate; 11 and 31 must drop it.
    QTest::newRow("11") << 11 << false;
    QTest::newRow("31") << 31 << false;
    QTest::newRow("41") << 41 << true;
    QTest::newRow("42") << 42 << true;
    QTest::newRow("43") << 43 << true;
}

void tst_Discharge::certificateOnlyForDeaths()
{
    QFETCH(int, tipo);
    QFETCH(bool, guardado);
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(2), h.unimed);
    PedidoAlta p = h.alta(internacao, minutosAtras(3), tipo);
    // The request carries a certificate and causes whatever the type, so confirm itself must
    // decide whether to store the certificate.
    p.docObito = QStringLiteral("DO-998877"); // typed before the type changed
    p.cidObitoAssociada = QStringLiteral("I10");
    p.cidObitoMorte = QStringLiteral("I21");
    DischargePatient(*h.conecta, 1).confirm(p);
    const QVariant doc = h.c.scalar(QStringLiteral("SELECT NR_DOC_OBITO FROM INT_ALTAS"));
    // The certificate column is NULL exactly when the type is not expected to keep it, and
    // otherwise holds the typed text unchanged.
    QCOMPARE(doc.isNull(), !guardado);
    if (guardado)
        QCOMPARE(doc.toString(), QStringLiteral("DO-998877"));
}

void tst_Discharge::checksInOrder_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<Recusa::Tipo>("tipo");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<Recusa::Campo>("campo");
    // Refusals of type Informacao that belong to the discharge form carry this box title; the
    // others have no title.
    const QString caixa = QStringLiteral("Alta de internamento!");
    using T = Recusa::Tipo;
    using C = Recusa::Campo;
    // Rows are numbered in the order the checks run; each row breaks one thing, so the expected
    // refusal is the first check that request reaches.
    QTest::newRow("1 no admission") << "internacao"
                                    << "Informe o código da internação!" << T::Aviso << QString() << C::Internacao;
    QTest::newRow("2 discharged") << "concluida"
                                  << "Esta internação já foi concluída!" << T::Aviso << QString() << C::Internacao;
    QTest::newRow("3 physician") << "medico"
                                 << "É necessário informar um médico para a alta, verifique!" << T::Informacao << caixa
                                 << C::Medico;
    QTest::newRow("4 primary CID") << "cid1"
                                   << "É necessário informar um CID principal para a alta, verifique!" << T::Informacao
                                   << caixa << C::Cid1;
    QTest::newRow("5 secondary CID") << "cid2"
                                     << "É necessário informar um CID secundário para a alta, verifique!"
                                     << T::Informacao << caixa << C::Cid2;
    QTest::newRow("6 type") << "tipo"
                            << "Informe o motivo da alta!" << T::Aviso << QString() << C::TipoAlta;
    QTest::newRow("7 date") << "data"
                            << "Data da alta é inválida, verifique!" << T::Aviso << QString() << C::Data;
    QTest::newRow("8 time") << "hora"
                            << "Hora da alta é inválida, verifique!" << T::Aviso << QString() << C::Hora;
    QTest::newRow("9 at admission") << "antes"
                                    << "A data de alta deve ser maior que a data de internação, verifique!" << T::Aviso
                                    << QString() << C::Data;
    QTest::newRow("10 future") << "futuro"
                               << "A data e hora da alta não podem ser maiores que a data e hora atuais, verifique!"
                               << T::Aviso << QString() << C::Data;
    QTest::newRow("11 associated cause") << "obito1"
                                         << "É necessário informar um CID de óbito para Causa Associada, verifique!"
                                         << T::Informacao << caixa << C::CidObitoAssociada;
    QTest::newRow("12 cause of death") << "obito2"
                                       << "É necessário informar um CID de óbito para Causa da Morte, verifique!"
                                       << T::Informacao << caixa << C::CidObitoMorte;
    QTest::newRow("13 state") << "estado"
                              << "É necessário informar um estado para a remoção, verifique!" << T::Informacao
                              << QString() << C::Estado;
    QTest::newRow("14 city") << "cidade"
                             << "É necessário informar uma cidade para a remoção, verifique!" << T::Informacao
                             << QString() << C::Cidade;
    QTest::newRow("15 institution") << "instituicao"
                                    << "É necessário informar o nome da instituição para a remoção, verifique!"
                                    << T::Informacao << QString() << C::Instituicao;
    QTest::newRow("16 CIH procedure") << "procCih"
                                      << "É necessário informar um procedimento para a CIH, verifique!" << T::Informacao
                                      << caixa << C::Procedimento;
    // Both procedure rows share number 16: the same check gives the SUS message for a SUS
    // admission and the CIH message otherwise.
    QTest::newRow("16 SUS procedure") << "procSus"
                                      << "É necessário informar um procedimento para o faturamento SUS, verifique!"
                                      << T::Informacao << caixa << C::Procedimento;
    // The message is left empty here and built in the test, because it contains the return moment,
    // which depends on today's date.
    QTest::newRow("17 before the return") << "retorno"
                                          << "" << T::Informacao << QString() << C::Data;
}

void tst_Discharge::checksInOrder()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    QFETCH(Recusa::Tipo, tipo);
    QFETCH(QString, titulo);
    QFETCH(Recusa::Campo, campo);
    TestDatabase db;
    Hospital h(db);
    // Enables the physician change at discharge, as in the private discharge test above.
    h.config(QStringLiteral("FL_ALTERA_MEDICO_INT_APOS_ALTA"), QStringLiteral("T"));
    const QDateTime entrada = diasAtras(3, 8, 30);
    // Only the procSus case admits with insurer 1 (SUS); every other case uses a private
    // admission.
    const int internacao = h.admit(h.patient(), 10, 1, entrada, caso == u"procSus" ? 1 : h.unimed);
    PedidoAlta p = h.alta(internacao, minutosAtras(2));
    // Each case breaks one thing of an otherwise valid request.
    if (caso == u"internacao")
        p.internacao = 0;
    else if (caso == u"concluida")
        DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, minutosAtras(30)));
    else if (caso == u"medico")
        p.medico = 0;
    else if (caso == u"cid1")
        p.cid1 = QStringLiteral("  ");
    else if (caso == u"cid2")
        p.cid1 = QStringLiteral("T14"), h.f.susCode(p.cid1);
    else if (caso == u"tipo")
        p.tipoAlta = 0;
    else if (caso == u"data")
        p.momento.readDate(QStringLiteral("31/02/2026"));
    else if (caso == u"hora")
        p.momento.readTime(QStringLiteral("25:10"));
    else if (caso == u"antes")
        p.momento.readDate(data(entrada)), p.momento.readTime(hora(entrada));
    else if (caso == u"futuro")
        p.momento.readDate(data(QDateTime::currentDateTime().addSecs(120))),
            p.momento.readTime(hora(QDateTime::currentDateTime().addSecs(120)));
    else if (caso == u"obito1")
        p = h.alta(internacao, minutosAtras(2), 42), p.cidObitoAssociada.clear();
    else if (caso == u"obito2")
        p = h.alta(internacao, minutosAtras(2), 43), p.cidObitoMorte.clear();
    else if (caso == u"estado")
        p = h.alta(internacao, minutosAtras(2), 31), p.estado.clear();
    else if (caso == u"cidade")
        p = h.alta(internacao, minutosAtras(2), 31), p.cidade = 0;
    else if (caso == u"instituicao")
        p = h.alta(internacao, minutosAtras(2), 31), p.instituicao = QStringLiteral(" ");
    else if (caso == u"procCih" || caso == u"procSus")
        p.procedimento.clear();
    else if (caso == u"retorno") {
        // Discharged, returned at a later moment, discharged again before it.
        DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(2, 9, 0)));
        // The return reopens the admission a day later at 09:00, after the first discharge two
        // days back at 09:00.
        PedidoRetorno r;
        r.internacao = internacao;
        r.medico = h.medico;
        r.setor = h.setor;
        r.quarto = 10;
        r.leito = 2;
        r.momento.readDate(data(diasAtras(1, 9, 0)));
        r.momento.readTime(QStringLiteral("09:00"));
        ReturnAfterDischarge(*h.conecta, 1).confirm(r);
        // The new discharge is one minute before the return moment, so it is refused; a discharge
        // exactly at that moment is accepted in dischargeMomentEdges.
        p = h.alta(internacao, diasAtras(1, 8, 59));
        mensagem = QStringLiteral("Esta internação possui um retorno de alta na seguinte data e hora: %1.\r\n"
                                  "A alta somente poderá ser dada com data superior à informadao no retorno, "
                                  "verifique!")
                       .arg(diasAtras(1, 9, 0).toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    }
    DischargePatient alta(*h.conecta, 1);
    // validate must give the refusal with the expected message, type, title and field.
    QCOMPARE_RECUSA(alta.validate(p), mensagem, tipo, titulo, campo);
    const int antes = h.count("SELECT COUNT(*) FROM INT_ALTAS");
    // confirm must refuse the same request by throwing OperacaoRecusada with the same message, and
    // must write no discharge row.
    try {
        alta.confirm(p);
        QFAIL("confirmed a refused discharge");
    } catch (const OperacaoRecusada &recusada) {
        QCOMPARE(recusada.recusa().mensagem, mensagem);
    }
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ALTAS"), antes);
}

void tst_Discharge::dischargeMomentEdges()
{
    TestDatabase db;
    Hospital h(db);
    DischargePatient alta(*h.conecta, 1);
    // At the current minute: accepted.
    const int agora = h.admit(h.patient(), 10, 1, diasAtras(1), h.unimed);
    // toMinute cuts the current time down to the minute; a discharge at the current minute is not
    // treated as being in the future.
    QVERIFY(!alta.validate(h.alta(agora, AdmissionMovements::toMinute(QDateTime::currentDateTime()))));
    // A minute after the admission: accepted; at the admission: refused.
    const QDateTime entrada = diasAtras(1, 7, 15);
    const int cedo = h.admit(h.patient(), 10, 2, entrada, h.unimed);
    // A non-empty validate result means refused: a discharge at the very moment of admission is
    // rejected.
    QVERIFY(alta.validate(h.alta(cedo, entrada)));
    QVERIFY(!alta.validate(h.alta(cedo, entrada.addSecs(60))));
    // Equal to the return moment of a returned admission: accepted.
    alta.confirm(h.alta(cedo, diasAtras(1, 9, 0)));
    PedidoRetorno r;
    r.internacao = cedo;
    r.medico = h.medico;
    r.setor = h.outro;
    r.quarto = 20;
    r.leito = 1;
    r.momento.readDate(data(diasAtras(1)));
    r.momento.readTime(QStringLiteral("11:00"));
    ReturnAfterDischarge(*h.conecta, 1).confirm(r);
    // A second discharge at exactly the return moment, 11:00, is accepted.
    const ResultadoAlta segunda = alta.confirm(h.alta(cedo, diasAtras(1, 11, 0)));
    QVERIFY(segunda.cdAlta > 0);
    // Admission writes no INT_ALTAS row (the private discharge test finds exactly one), yet two
    // discharges leave three rows here, so the return writes one of its own.
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ALTAS WHERE CD_INTERNAMENTO = ?", {cedo}), 3);
}

void tst_Discharge::withoutCidNothingIsAsked()
{
    TestDatabase db;
    Hospital h(db);
    // With FL_ALTA_CID1 off, the CID fields are off as well.
    h.config(QStringLiteral("FL_ALTA_CID1"), QStringLiteral("F"));
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(2), h.unimed);
    DischargePatient alta(*h.conecta, 1);
    QVERIFY(!alta.cid1Enabled());
    // Even death types get no cause-of-death fields, and no secondary CID, when their first
    // argument is false.
    for (int tipo : {11, 41, 42, 43}) {
        QVERIFY(!DischargePatient::deathEnabled(false, tipo));
        QVERIFY(!DischargePatient::cid2Enabled(false, QStringLiteral("S72")));
    }
    // A death discharge with every CID cleared still passes validation and is written.
    PedidoAlta p = h.alta(internacao, minutosAtras(1), 41);
    p.cid1.clear();
    p.cidObitoAssociada.clear();
    p.cidObitoMorte.clear();
    QVERIFY(!alta.validate(p));
    alta.confirm(p);
    QVERIFY(!h.c.scalar(QStringLiteral("SELECT DT_ALTA FROM INT_INTERNAMENTOS")).isNull());
}

void tst_Discharge::withoutProcedureNothingIsWritten()
{
    TestDatabase db;
    Hospital h(db);
    // With FL_ALTA_PROC_CIH off, no procedure is asked for and none is written, for private and
    // SUS admissions alike.
    h.config(QStringLiteral("FL_ALTA_PROC_CIH"), QStringLiteral("F"));
    const int privada = h.admit(h.patient(), 10, 1, diasAtras(2), h.unimed);
    const int sus = h.admit(h.patient(), 10, 2, diasAtras(2));
    DischargePatient alta(*h.conecta, 1);
    for (int internacao : {privada, sus}) {
        PedidoAlta p = h.alta(internacao, minutosAtras(1));
        // When procedures are off, a delivery procedure does not ask for a birth record either.
        p.procedimento = QStringLiteral("0411010034"); // a birth, but not asked
        QVERIFY(!alta.requiresBirthRecord(p));
        p.procedimento.clear();
        alta.confirm(p);
    }
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_PROCEDIMENTO_CIH"), 0);
    QCOMPARE(h.count("SELECT COUNT(*) FROM FAT_FATURAMENTO_ITENS_SUS"), 0);
}

void tst_Discharge::birthProcedureAsksForTheBirth()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(2), h.unimed);
    DischargePatient alta(*h.conecta, 1);
    PedidoAlta p = h.alta(internacao, minutosAtras(1));
    // Written with dots and a dash, the code is still recognized as the delivery procedure
    // 0411010034 used in the previous test.
    p.procedimento = QStringLiteral("04.11.01.003-4");
    QVERIFY(DischargePatient::isDeliveryProcedure(p.procedimento));
    // A delivery procedure requires a birth record until INT_PARTOS holds one for the admission.
    QVERIFY(alta.requiresBirthRecord(p));
    h.c.execute(QStringLiteral("INSERT INTO INT_PARTOS (ID, CD_INTERNAMENTO, DT_NASCIMENTO, SEXO, TP_PARTO) "
                               "VALUES (1, ?, ?, 'F', 'N')"),
                {internacao, diasAtras(1)});
    QVERIFY(!alta.requiresBirthRecord(p));
    // A non-delivery procedure is not recognized as a delivery.
    p.procedimento = QStringLiteral("0303010037");
    QVERIFY(!DischargePatient::isDeliveryProcedure(p.procedimento));
}

void tst_Discharge::failedWriteLeavesNothingAndReportsNoSuccess()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(2), h.unimed);
    // The last write of the discharge fails.
    h.c.executeDefinition(QStringLiteral("CREATE EXCEPTION E_TESTE 'falha provocada'"));
    h.c.executeDefinition(QStringLiteral("CREATE TRIGGER TR_TESTE FOR INT_ALTA_TRANSFERENCIA BEFORE INSERT AS "
                                         "BEGIN EXCEPTION E_TESTE; END"));
    DischargePatient alta(*h.conecta, 1);
    // The database error reaches the caller as DatabaseError, not as a refusal.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, alta.confirm(h.alta(internacao, minutosAtras(1), 31)));
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ALTAS"), 0);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_AUX"), 0);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_PROCEDIMENTO_CIH"), 0);
    // Log rows newer than the newest one referenced by the admission's movements would come from
    // the failed discharge; there must be none.
    QCOMPARE(h.count("SELECT COUNT(*) FROM LOG_SISTEMA WHERE CD_LOG > (SELECT MAX(CD_LOG) FROM INT_INTERNAMENTOS_MOV)"),
             0);
    QVERIFY(h.c.scalar(QStringLiteral("SELECT DT_ALTA FROM INT_INTERNAMENTOS")).isNull());
    // Everything was rolled back: the admission is still open and the same request validates
    // again.
    QVERIFY(!alta.validate(h.alta(internacao, minutosAtras(1))));
}

void tst_Discharge::anotherWorkstationDischargedFirst()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(2), h.unimed);
    DischargePatient primeira(*h.conecta, 1);
    const PedidoAlta p = h.alta(internacao, minutosAtras(1));
    // The first workstation's checks pass before the other one acts.
    QVERIFY(!primeira.validate(p));
    ConnectionSettings settings;
    settings.main = db.mainTarget();
    settings.sus = db.susTarget();
    // A second connection to the same main and SUS databases plays the other workstation.
    TFrmConecta segunda(settings, QStringLiteral("segunda"));
    segunda.conectar();
    DischargePatient(segunda, 1).confirm(h.alta(internacao, minutosAtras(3)));
    try {
        // confirm checks again inside its own transaction, so it refuses the already discharged
        // admission even though validate had passed.
        primeira.confirm(p);
        QFAIL("discharged twice");
    } catch (const OperacaoRecusada &recusada) {
        QCOMPARE(recusada.recusa().mensagem, QStringLiteral("Esta internação já foi concluída!"));
    }
    // Only the other workstation's discharge remains.
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ALTAS"), 1);
}

void tst_Discharge::codesChangedMeanwhileAreRefusedAtConfirm_data()
{
    // What another workstation commits to the SUS code tables (a new
    // competence imported, say) between the screen's checks and the write.
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("tipoAlta");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<Recusa::Tipo>("tipo");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<Recusa::Campo>("campo");
    using T = Recusa::Tipo;
    using C = Recusa::Campo;
    // Shared title of the sex-mismatch refusals.
    const QString sexo = QStringLiteral("Sexo inválido!");
    // The patient is a woman of about 46; the request carries CID A09,
    // procedure 0303010037 and, for a death, causes I10 and I21.
    QTest::newRow("primary CID gone from the table")
        << "DELETE FROM SUN_TB_CID WHERE CO_CID = 'A09';" << 11 << "CID não localizado, verifique!" << T::Aviso
        << QString() << C::Cid1;
    QTest::newRow("primary CID now for men only")
        << "UPDATE SUN_TB_CID SET TP_SEXO = 'M' WHERE CO_CID = 'A09';" << 11
        << "O sexo informado do paciente não coincide com o sexo previsto no CID, por favor verifique!" << T::Informacao
        << sexo << C::Cid1;
    QTest::newRow("cause of death gone from the table")
        << "DELETE FROM SUN_TB_CID WHERE CO_CID = 'I21';" << 41 << "CID não localizado, verifique!" << T::Aviso
        << QString() << C::CidObitoMorte;
    // Relations to CIDs are deleted before the procedure itself, as the statements are ordered.
    QTest::newRow("procedure gone from the table")
        << "DELETE FROM SUN_RL_PROCEDIMENTO_CID WHERE CO_PROCEDIMENTO = '0303010037'; "
           "DELETE FROM SUN_TB_PROCEDIMENTO WHERE CO_PROCEDIMENTO = '0303010037';"
        << 11 << "Procedimento não localizado, verifique!" << T::Aviso << QString() << C::Procedimento;
    // The row's own name puts 720 at sixty years of age, above the patient's age, so the procedure
    // no longer fits.
    QTest::newRow("procedure now from 60 years of age")
        << "UPDATE SUN_TB_PROCEDIMENTO SET VL_IDADE_MINIMA = 720 WHERE CO_PROCEDIMENTO = '0303010037';" << 11
        << "A idade informada do paciente não coincide com a idade prevista no PROCEDIMENTO, por favor verifique!"
        << T::Informacao << QStringLiteral("Idade inválida!") << C::Procedimento;
    QTest::newRow("procedure now for men only")
        << "UPDATE SUN_TB_PROCEDIMENTO SET TP_SEXO = 'M' WHERE CO_PROCEDIMENTO = '0303010037';" << 11
        << "O sexo informado do paciente não coincide com o sexo previsto no PROCEDIMENTO, por favor verifique!"
        << T::Informacao << sexo << C::Procedimento;
}

void tst_Discharge::codesChangedMeanwhileAreRefusedAtConfirm()
{
    QFETCH(QString, change);
    QFETCH(int, tipoAlta);
    QFETCH(QString, mensagem);
    QFETCH(Recusa::Tipo, tipo);
    QFETCH(QString, titulo);
    QFETCH(Recusa::Campo, campo);
    TestDatabase db;
    Hospital h(db);
    // No insurer argument: a SUS admission, so every SUS code check applies.
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(2)); // SUS
    const PedidoAlta p = h.alta(internacao, minutosAtras(5), tipoAlta);
    DischargePatient alta(*h.conecta, 1);
    // The screen's checks pass: every code fits.
    QVERIFY(!alta.validate(p));
    // Snapshot of the admission's stay rows, compared after the refusal to show they were left as
    // they were.
    const auto estadia = [&] {
        return h.c
            .select(QStringLiteral("SELECT CD_QUARTO, CD_LEITO, DT_INICIO, DT_FIM FROM INT_INTERNAMENTOS_ESTADIA "
                                   "WHERE CD_INTERNAMENTO = ?"),
                    {internacao})
            .rows();
    };
    const QList<QVariantList> antes = estadia();

    // The change lands once the discharge has locked the admission, after
    // the checks it makes before its transaction: only the checks made
    // again inside the transaction can see it. Being part of that
    // transaction, it goes with it.
    h.c.executeDefinition(
        QStringLiteral("CREATE TRIGGER TR_TESTE FOR INT_INTERNAMENTOS AFTER UPDATE AS BEGIN %1 END").arg(change));
    try {
        alta.confirm(p);
        QFAIL("discharged with codes that no longer fit");
    } catch (const OperacaoRecusada &recusada) {
        // The refusal is wrapped in std::optional because QCOMPARE_RECUSA compares that kind of
        // value, as validate returns.
        QCOMPARE_RECUSA(std::optional<Recusa>(recusada.recusa()), mensagem, tipo, titulo, campo);
    }
    // Nothing of the discharge survives in either database: no discharge row, no date, no
    // complementary row, no SUS item, ledger or account.
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_ALTAS"), 0);
    QVERIFY(h.c.scalar(QStringLiteral("SELECT DT_ALTA FROM INT_INTERNAMENTOS")).isNull());
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_INTERNAMENTOS_AUX"), 0);
    QCOMPARE(h.count("SELECT COUNT(*) FROM FAT_FATURAMENTO_ITENS_SUS"), 0);
    QCOMPARE(h.count("SELECT COUNT(*) FROM INT_EXPORTACAO_SUS"), 0);
    QCOMPARE(db.sus().scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO")).toInt(), 0);
    QCOMPARE(estadia(), antes);
    // The stay was open before the discharge (no end date) and, per the comparison above, is still
    // open.
    QVERIFY(!antes.isEmpty() && antes.first().at(3).isNull());
    // historyHolds returns an empty string when the movement history is consistent, and otherwise
    // text describing what does not hold.
    const QString broken = MovementHistoryCheck(h.c).historyHolds();
    QVERIFY2(broken.isEmpty(), qPrintable(broken));

    // The tables as they were (the change went with the refused
    // transaction): the same request goes through.
    h.c.executeDefinition(QStringLiteral("DROP TRIGGER TR_TESTE"));
    // With the trigger gone, the unchanged request now succeeds and is exported once.
    QVERIFY(alta.confirm(p).cdAlta > 0);
    QCOMPARE(db.sus().scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO")).toInt(), 1);
}

void tst_Discharge::exportFailureKeepsTheDischarge()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(2));
    Connection &sus = db.sus();
    // The exception and trigger live in the SUS database, so only the export fails and the main
    // database is left alone.
    sus.executeDefinition(QStringLiteral("CREATE EXCEPTION E_TESTE 'faturamento fora do ar'"));
    sus.executeDefinition(QStringLiteral("CREATE TRIGGER TR_TESTE FOR CONTAS_INTERNACAO BEFORE INSERT AS "
                                         "BEGIN EXCEPTION E_TESTE; END"));
    const ResultadoAlta r = DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, minutosAtras(1)));
    // The discharge is written and says so; the export is owed, and neither
    // database calls the admission exported.
    QVERIFY(r.cdAlta > 0);
    // An export failure does not throw; confirm reports it through exportacaoPendente and the
    // failure text.
    QVERIFY(r.exportacaoPendente);
    QVERIFY(r.falhaExportacao.contains(u"faturamento fora do ar"));
    QVERIFY(!h.c.scalar(QStringLiteral("SELECT DT_ALTA FROM INT_INTERNAMENTOS")).isNull());
    // The ledger records the owed export as unexported ('F') with pending type 'E'.
    QCOMPARE(h.c.select(QStringLiteral("SELECT FL_EXPORTADO, TP_PENDENCIA FROM INT_EXPORTACAO_SUS")).rows().value(0),
             (QVariantList {QStringLiteral("F"), QStringLiteral("E")}));
    QCOMPARE(sus.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO")).toInt(), 0);
}

void tst_Discharge::lookups()
{
    TestDatabase db;
    Hospital h(db);
    // A male-only CID and a CID for both sexes ('I'), both active.
    h.c.execute(QStringLiteral("INSERT INTO SUN_TB_CID (CO_CID, NO_CID, TP_SEXO, FL_STATUS) VALUES "
                               "('N40', 'HIPERPLASIA DA PROSTATA', 'M', 'T')"));
    h.c.execute(QStringLiteral("INSERT INTO SUN_TB_CID (CO_CID, NO_CID, TP_SEXO, FL_STATUS) VALUES "
                               "('A09', 'DIARREIA E GASTROENTERITE', 'I', 'T')"));
    // The procedure's age limits, 216 to 1428, are in months: 216 is 18 × 12 and 1428 is 119 × 12,
    // matching the ages in years accepted and refused below.
    h.c.execute(QStringLiteral("INSERT INTO SUN_TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, TP_SEXO, "
                               "VL_IDADE_MINIMA, VL_IDADE_MAXIMA, DT_COMPETENCIA, FL_STATUS) VALUES "
                               "('0303010037', 'TRATAMENTO DE OUTRAS DOENCAS BACTERIANAS', 'I', 216, 1428, '202603', "
                               "'T')"));
    h.c.execute(QStringLiteral("INSERT INTO SUN_TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, TP_SEXO, "
                               "VL_IDADE_MINIMA, VL_IDADE_MAXIMA, DT_COMPETENCIA, FL_STATUS) VALUES "
                               "('0409030040', 'RESSECCAO ENDOSCOPICA DE PROSTATA', 'M', 0, 1560, '202603', 'T')"));
    // Both procedures are related only to A09, in competence 202603.
    for (const char *proc : {"0303010037", "0409030040"})
        h.c.execute(QStringLiteral("INSERT INTO SUN_RL_PROCEDIMENTO_CID (CO_PROCEDIMENTO, CO_CID, DT_COMPETENCIA) "
                                   "VALUES (?, 'A09', '202603')"),
                    {QString::fromLatin1(proc)});
    DischargeLookups l(h.c);
    // With only 202603 rows present, competence() reports that one.
    QCOMPARE(l.competence(), QStringLiteral("202603"));
    // sexLetter turns the full word into its letter; oppositeSex swaps F and M.
    QCOMPARE(DischargeLookups::sexLetter(QStringLiteral("FEMININO")), QStringLiteral("F"));
    QCOMPARE(DischargeLookups::oppositeSex(QStringLiteral("F")), QStringLiteral("M"));
    QCOMPARE(DischargeLookups::oppositeSex(QStringLiteral("M")), QStringLiteral("F"));

    QCOMPARE(l.cid(Recusa::Campo::Cid1, QStringLiteral("A09"), QStringLiteral("FEMININO")).nome,
             QStringLiteral("DIARREIA E GASTROENTERITE"));
    // An unknown code is refused as not found, with the refusal tagged with the field that was
    // asked about.
    QCOMPARE_RECUSA(l.cid(Recusa::Campo::Cid2, QStringLiteral("Z99"), QStringLiteral("FEMININO")).recusa,
                    QStringLiteral("CID não localizado, verifique!"), Recusa::Tipo::Aviso, QString(),
                    Recusa::Campo::Cid2);
    // The secondary CID may not repeat the primary one.
    QVERIFY(
        l.cid(Recusa::Campo::Cid2, QStringLiteral("A09"), QStringLiteral("FEMININO"), QStringLiteral("A09")).recusa);
    QCOMPARE_RECUSA(
        l.cid(Recusa::Campo::Cid2, QStringLiteral("N40"), QStringLiteral("FEMININO")).recusa,
        QStringLiteral("O sexo informado do paciente não coincide com o sexo previsto no CID, por favor verifique!"),
        Recusa::Tipo::Informacao, QStringLiteral("Sexo inválido!"), Recusa::Campo::Cid1);

    const QString c = QStringLiteral("202603");
    // Age 18 gives 216 months and 119 gives 1428, both within the limits; 17 (204) and 120 (1440)
    // fall outside them and are refused.
    QVERIFY(!l.procedure(QStringLiteral("0303010037"), QStringLiteral("A09"), c, 18, QStringLiteral("F")).recusa);
    QVERIFY(!l.procedure(QStringLiteral("0303010037"), QStringLiteral("A09"), c, 119, QStringLiteral("F")).recusa);
    const QString idade = QStringLiteral(
        "A idade informada do paciente não coincide com a idade prevista no PROCEDIMENTO, por favor verifique!");
    QCOMPARE_RECUSA(l.procedure(QStringLiteral("0303010037"), QStringLiteral("A09"), c, 17, QStringLiteral("F")).recusa,
                    idade, Recusa::Tipo::Informacao, QStringLiteral("Idade inválida!"), Recusa::Campo::Procedimento);
    QCOMPARE_RECUSA(
        l.procedure(QStringLiteral("0303010037"), QStringLiteral("A09"), c, 120, QStringLiteral("F")).recusa, idade,
        Recusa::Tipo::Informacao, QStringLiteral("Idade inválida!"), Recusa::Campo::Procedimento);
    // The full word FEMININO is accepted as the sex, and the male-only procedure refuses it.
    QCOMPARE_RECUSA(
        l.procedure(QStringLiteral("0409030040"), QStringLiteral("A09"), c, 50, QStringLiteral("FEMININO")).recusa,
        QStringLiteral("O sexo informado do paciente não coincide com o sexo previsto no PROCEDIMENTO, por favor "
                       "verifique!"),
        Recusa::Tipo::Informacao, QStringLiteral("Sexo inválido!"), Recusa::Campo::Procedimento);
    // 0409030040 is related to A09 only, so paired with N40 it is reported as not found, even for
    // a male patient.
    QCOMPARE_RECUSA(l.procedure(QStringLiteral("0409030040"), QStringLiteral("N40"), c, 50, QStringLiteral("M")).recusa,
                    QStringLiteral("Procedimento não localizado, verifique!"), Recusa::Tipo::Aviso, QString(),
                    Recusa::Campo::Procedimento);

    // Deactivated: a CID the newest import did not bring, a procedure that
    // only an older competence relates to the CID.
    h.c.execute(QStringLiteral("INSERT INTO SUN_TB_CID (CO_CID, NO_CID, TP_SEXO, FL_STATUS) VALUES "
                               "('A08', 'INFECCOES INTESTINAIS VIRAIS', 'I', 'F')"));
    h.c.execute(QStringLiteral("INSERT INTO SUN_TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, TP_SEXO, "
                               "VL_IDADE_MINIMA, VL_IDADE_MAXIMA, DT_COMPETENCIA, FL_STATUS) VALUES "
                               "('0303010045', 'TRATAMENTO ANTIGO', 'I', 0, 1560, '202602', 'F')"));
    h.c.execute(QStringLiteral("INSERT INTO SUN_RL_PROCEDIMENTO_CID (CO_PROCEDIMENTO, CO_CID, DT_COMPETENCIA) "
                               "VALUES ('0303010045', 'A09', '202602')"));
    // The lookup finds the inactive code written in lower case and refuses it as deactivated, yet
    // still returns its name.
    const DischargeLookups::Resposta desativado
        = l.cid(Recusa::Campo::CidObitoMorte, QStringLiteral("a08"), QStringLiteral("MASCULINO"));
    QCOMPARE_RECUSA(desativado.recusa, QStringLiteral("Este CID encontra-se desativado!"), Recusa::Tipo::Aviso,
                    QString(), Recusa::Campo::CidObitoMorte);
    QCOMPARE(desativado.nome, QStringLiteral("INFECCOES INTESTINAIS VIRAIS"));
    // A procedure related to the CID only in the older 202602 competence, and itself inactive, is
    // refused as deactivated.
    QCOMPARE_RECUSA(l.procedure(QStringLiteral("0303010045"), QStringLiteral("A09"), c, 50, QStringLiteral("M")).recusa,
                    QStringLiteral("Este procedimento encontra-se desativado, verifique!"), Recusa::Tipo::Aviso,
                    QString(), Recusa::Campo::Procedimento);
}

// Entry point that runs the tst_Discharge slots; the .moc include after it supplies the
// meta-object code that the Q_OBJECT class declared in this file needs.
CORVALIS_TEST_GUILESS_MAIN(tst_Discharge)
#include "tst_Discharge.moc"
