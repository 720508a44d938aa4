// The SUS export across two databases: the account in the SUS billing
// database and the main database's record of it never disagree, whichever
// side fails.

#include "MovementTestSupport.h"
#include "TestMain.h"

#include "DischargePatient.h"
#include "SusAccountWriter.h"
#include "SusExportLedger.h"
#include "SusExportList.h"
#include "SusExportOperations.h"
#include "TExportacaoSUS.h"
#include "db/DatabaseError.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Both sides of one admission, read fresh from each database, so a test can compare them after
// each step.
struct Lados
{
    int contas; // accounts of the admission in the SUS database
    QString exportado; // FL_EXPORTADO in the main database
    QString pendencia; // TP_PENDENCIA
};

// Counts the admission's accounts in the SUS database and reads FL_EXPORTADO and TP_PENDENCIA from
// the first matching ledger row in the main one. The tests below see 'E' while an export is owed
// and 'X' while a removal is owed.
Lados lados(Hospital &h, Connection &sus, int internacao)
{
    const RowSet l = h.c.select(
        QStringLiteral("SELECT FL_EXPORTADO, TP_PENDENCIA FROM INT_EXPORTACAO_SUS WHERE CD_INTERNAMENTO = ?"),
        {internacao});
    return {sus.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO WHERE CD_INTERNAMENTO = ?"), {internacao})
                .toInt(),
            l.value(0, 0).toString(), l.value(0, 1).toString()};
}

// The two sides agree: exported in the main database exactly when the SUS
// database holds the account.
bool concordam(Hospital &h, Connection &sus, int internacao)
{
    // Agreement means a 'T' flag with one account, or any other flag with none: 0 accounts with
    // 'F' agree, 1 account with 'F' do not.
    const Lados l = lados(h, sus, internacao);
    return (l.exportado == u"T") == (l.contas == 1);
}

// Makes every matching write to the table raise E_TESTE inside the database, so the code under
// test meets a real server error. The names are fixed, so each call needs consertar before the
// next one.
void falhar(Connection &c, const QString &tabela, const QString &quando)
{
    c.executeDefinition(QStringLiteral("CREATE EXCEPTION E_TESTE 'falha provocada'"));
    c.executeDefinition(
        QStringLiteral("CREATE TRIGGER TR_TESTE FOR %1 %2 AS BEGIN EXCEPTION E_TESTE; END").arg(tabela, quando));
}

// Drops the trigger before the exception it raises, since the exception cannot go while the
// trigger still uses it.
void consertar(Connection &c)
{
    c.executeDefinition(QStringLiteral("DROP TRIGGER TR_TESTE"));
    c.executeDefinition(QStringLiteral("DROP EXCEPTION E_TESTE"));
}

} // namespace

class tst_SusExport : public QObject
{
    Q_OBJECT
private slots:
    void exportAgainOverwritesNeverDuplicates();
    void removalLeavesTheVersionBehind();
    void failureOnTheSusSideChangesNeither();
    void failureOnTheMainSideAfterTheSusCommitIsSettled();
    void failureWhenRemovingKeepsTheAccount();
    void accountTakenUpIsNeverRemoved_data();
    void accountTakenUpIsNeverRemoved();
    void olderChangeArrivingLateIsIgnored();
    void unreachableSusDatabaseLeavesTheChangeOwed();
    void removalForSusWhateverTheSetting_data();
    void removalForSusWhateverTheSetting();
    void exportScreenList();
    void periodChecks_data();
    void periodChecks();
    void accountsNameTheCodesInForce();
    void wholeAccountRow();
};

void tst_SusExport::exportAgainOverwritesNeverDuplicates()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(QStringLiteral("MARIA")), 10, 1, diasAtras(3));
    // Confirming the discharge of this SUS admission also exports its account, which the version
    // read below relies on.
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(1)));
    Connection &sus = db.sus();
    // The version written by the export that came with the discharge, kept to check that the
    // re-export raises it.
    const int versao = sus.scalar(QStringLiteral("SELECT NR_VERSAO FROM CONTAS_INTERNACAO")).toInt();
    // The patient's name is corrected; exporting again replaces the account.
    h.c.execute(QStringLiteral("UPDATE CLIENTES SET NOME = 'MARIA DA GLÓRIA'"));
    SusExportOperations ops(*h.conecta);
    // Two exports in a row: the second must overwrite the account the first wrote, not add one.
    ops.ExportaSus(internacao);
    ops.ExportaSus(internacao);
    QCOMPARE(sus.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO")).toInt(), 1);
    QCOMPARE(sus.scalar(QStringLiteral("SELECT NM_PACIENTE FROM CONTAS_INTERNACAO")).toString(),
             QStringLiteral("MARIA DA GLÓRIA"));
    QVERIFY(sus.scalar(QStringLiteral("SELECT NR_VERSAO FROM CONTAS_INTERNACAO")).toInt() > versao);
    QCOMPARE(sus.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO_DIAGNOSTICOS")).toInt(), 1);
    QCOMPARE(sus.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO_PROCEDIMENTOS")).toInt(), 1);
    // The SUS database knows patients by name, birth and mother: the renamed
    // patient is one more there, the repeated export adds none.
    QCOMPARE(sus.scalar(QStringLiteral("SELECT COUNT(*) FROM PACIENTES")).toInt(), 2);
    QVERIFY(concordam(h, sus, internacao));
    // state() reads both databases: the account is exported and nothing is owed.
    const TExportacaoSUS::Situacao s = TExportacaoSUS(h.c, sus, internacao).state();
    QVERIFY(s.exportada);
    QVERIFY(!s.pendente);
}

void tst_SusExport::removalLeavesTheVersionBehind()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3));
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(1)));
    Connection &sus = db.sus();
    // Removal deletes the account and its details but keeps the EXPORTACOES_INTERNACAO row, marked
    // with FL_ATIVA 'F'.
    TExportacaoSUS(h.c, sus, internacao).Excluir();
    QCOMPARE(lados(h, sus, internacao).contas, 0);
    QCOMPARE(sus.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO_DIAGNOSTICOS")).toInt(), 0);
    QCOMPARE(sus.scalar(QStringLiteral("SELECT FL_ATIVA FROM EXPORTACOES_INTERNACAO")).toString(), QStringLiteral("F"));
    QVERIFY(concordam(h, sus, internacao));
    QVERIFY(!TExportacaoSUS(h.c, sus, internacao).state().exportada);
    // Removing what is not there changes nothing.
    TExportacaoSUS(h.c, sus, internacao).Excluir();
    QVERIFY(concordam(h, sus, internacao));
}

void tst_SusExport::failureOnTheSusSideChangesNeither()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3));
    Connection &sus = db.sus();
    // Makes the procedures' insert fail; with no account left afterwards, the account and its
    // details are shown to stand or fall together.
    falhar(sus, QStringLiteral("CONTAS_INTERNACAO_PROCEDIMENTOS"), QStringLiteral("BEFORE INSERT"));
    // The discharge answers that the export is owed instead of throwing.
    const ResultadoAlta r = DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(1)));
    QVERIFY(r.exportacaoPendente);
    // Neither side changed its answer; the export is owed.
    Lados l = lados(h, sus, internacao);
    QCOMPARE(l.contas, 0);
    QCOMPARE(l.exportado, QStringLiteral("F"));
    QCOMPARE(l.pendencia, QStringLiteral("E"));
    // The SUS control table gets no row either.
    QCOMPARE(sus.scalar(QStringLiteral("SELECT COUNT(*) FROM EXPORTACOES_INTERNACAO")).toInt(), 0);
    // The server's message is kept in DS_FALHA on the main side.
    QVERIFY(
        h.c.scalar(QStringLiteral("SELECT DS_FALHA FROM INT_EXPORTACAO_SUS")).toString().contains(u"falha provocada"));
    const TExportacaoSUS::Situacao s = TExportacaoSUS(h.c, sus, internacao).state();
    QVERIFY(!s.exportada);
    QVERIFY(s.pendente);
    // A direct export, unlike the discharge, lets the database error through, and the sides still
    // agree afterwards.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, SusExportOperations(*h.conecta).ExportaSus(internacao));
    QVERIFY(concordam(h, sus, internacao));

    // Once the SUS database takes it, both change.
    consertar(sus);
    // Synchronising answers how many changes are still owed: 0 here, and the pending mark is
    // cleared.
    QCOMPARE(SusExportOperations(*h.conecta).SincronizarPendentes(), 0);
    l = lados(h, sus, internacao);
    QCOMPARE(l.contas, 1);
    QCOMPARE(l.exportado, QStringLiteral("T"));
    QVERIFY(l.pendencia.isEmpty());
}

void tst_SusExport::failureOnTheMainSideAfterTheSusCommitIsSettled()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3));
    // The main database refuses to confirm: the SUS database has committed
    // the account, the main database does not know it yet (as after a crash
    // between the two commits).
    h.c.executeDefinition(QStringLiteral("CREATE EXCEPTION E_TESTE 'falha provocada'"));
    // The ledger row may change in any way except turning FL_EXPORTADO to 'T', so only the
    // confirmation after the SUS commit fails.
    h.c.executeDefinition(QStringLiteral("CREATE TRIGGER TR_TESTE FOR INT_EXPORTACAO_SUS BEFORE UPDATE AS BEGIN "
                                         "IF (NEW.FL_EXPORTADO = 'T') THEN EXCEPTION E_TESTE; END"));
    const ResultadoAlta r = DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(1)));
    QVERIFY(r.exportacaoPendente);
    Connection &sus = db.sus();
    Lados l = lados(h, sus, internacao);
    QCOMPARE(l.contas, 1);
    QCOMPARE(l.exportado, QStringLiteral("F"));
    QCOMPARE(l.pendencia, QStringLiteral("E")); // owed: whoever looks asks the SUS database first

    h.c.executeDefinition(QStringLiteral("DROP TRIGGER TR_TESTE"));
    // Asking for the state settles the owed export from what the SUS database already holds,
    // turning the main side to 'T'.
    const TExportacaoSUS::Situacao s = TExportacaoSUS(h.c, sus, internacao).state();
    QVERIFY(s.exportada);
    QVERIFY(!s.pendente);
    l = lados(h, sus, internacao);
    QCOMPARE(l.contas, 1); // settled without writing the account again
    QCOMPARE(l.exportado, QStringLiteral("T"));
    // The main ledger takes the SUS account's version, which ties the two records of the same
    // export together.
    QCOMPARE(sus.scalar(QStringLiteral("SELECT NR_VERSAO FROM CONTAS_INTERNACAO")),
             h.c.scalar(QStringLiteral("SELECT NR_VERSAO FROM INT_EXPORTACAO_SUS")));
}

void tst_SusExport::failureWhenRemovingKeepsTheAccount()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3));
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(1)));
    Connection &sus = db.sus();
    // Deleting the account fails on the SUS side.
    falhar(sus, QStringLiteral("CONTAS_INTERNACAO"), QStringLiteral("BEFORE DELETE"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, TExportacaoSUS(h.c, sus, internacao).Excluir());
    Lados l = lados(h, sus, internacao);
    QCOMPARE(l.contas, 1);
    QCOMPARE(l.exportado, QStringLiteral("T"));
    // 'X' marks the removal as owed while the account and the 'T' flag remain.
    QCOMPARE(l.pendencia, QStringLiteral("X"));
    consertar(sus);
    // The static overload takes both connections directly; with the trigger gone, the owed removal
    // goes through and nothing is left owed.
    QCOMPARE(TExportacaoSUS::SincronizarPendentes(h.c, sus), 0);
    l = lados(h, sus, internacao);
    QCOMPARE(l.contas, 0);
    QCOMPARE(l.exportado, QStringLiteral("F"));
}

void tst_SusExport::accountTakenUpIsNeverRemoved_data()
{
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<bool>("removida");
    // 'A' and 'F' are FL_SITUACAO values written straight into the SUS account below.
    QTest::newRow("an account still open for billing is removed") << "A" << true;
    QTest::newRow("an account the billing side took up is kept, the removal refused") << "F" << false;
}

void tst_SusExport::accountTakenUpIsNeverRemoved()
{
    QFETCH(QString, situacao);
    QFETCH(bool, removida);
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3));
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(1)));
    Connection &sus = db.sus();
    // Puts the account in the row's state and gives it an AIH number, to check afterwards that a
    // refused removal changes neither.
    sus.execute(QStringLiteral("UPDATE CONTAS_INTERNACAO SET FL_SITUACAO = ?, NR_AIH = '4126100012345'"), {situacao});
    // The SUS control row before the attempt, compared with the row after it.
    const QVariantList controle
        = sus.select(QStringLiteral("SELECT NR_VERSAO, FL_ATIVA FROM EXPORTACOES_INTERNACAO")).rows().value(0);
    // Records the removal as owed in the main ledger; the answer is the version the writer must
    // apply.
    const int versao = SusExportLedger(h.c).request(internacao, SusExportLedger::Pendencia::Remover);
    SusAccountWriter writer(h.c, sus);
    // takenUp holds exactly for the 'F' row.
    QCOMPARE(writer.takenUp(internacao), !removida);
    if (removida) {
        // With false as the third argument, apply removes the account; the answer is inactive and
        // carries the requested version.
        const SusAccountWriter::Situacao s = writer.apply(internacao, versao, false);
        QVERIFY(!s.ativa);
        QCOMPARE(s.versao, versao);
        QCOMPARE(lados(h, sus, internacao).contas, 0);
        return;
    }
    // The refusal comes as a DatabaseError whose message names the admission.
    try {
        writer.apply(internacao, versao, false);
        QFAIL("an account the billing side took up was removed");
    } catch (const DatabaseError &error) {
        QCOMPARE(error.message(),
                 QStringLiteral("A conta SUS da internação %1 já foi assumida pelo faturamento e não "
                                "pode ser retirada.")
                     .arg(internacao));
    }
    // Nothing changed on the SUS side, and the removal stays owed.
    QCOMPARE(sus.select(QStringLiteral("SELECT FL_SITUACAO, NR_AIH FROM CONTAS_INTERNACAO")).rows().value(0),
             (QVariantList {situacao, QStringLiteral("4126100012345")}));
    QCOMPARE(sus.select(QStringLiteral("SELECT NR_VERSAO, FL_ATIVA FROM EXPORTACOES_INTERNACAO")).rows().value(0),
             controle);
    // The removal stays owed: one change left, the account still present, the flag 'T' and the
    // mark 'X'.
    QCOMPARE(TExportacaoSUS::SincronizarPendentes(h.c, sus), 1);
    const Lados l = lados(h, sus, internacao);
    QCOMPARE(l.contas, 1);
    QCOMPARE(l.exportado, QStringLiteral("T"));
    QCOMPARE(l.pendencia, QStringLiteral("X"));
}

void tst_SusExport::olderChangeArrivingLateIsIgnored()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3));
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(1)));
    Connection &sus = db.sus();
    // The version of the export that came with the discharge.
    const int exportada = h.c.scalar(QStringLiteral("SELECT NR_VERSAO FROM INT_EXPORTACAO_SUS")).toInt();
    TExportacaoSUS(h.c, sus, internacao).Excluir();
    // A workstation that was slow applies the old export now.
    const SusAccountWriter::Situacao s = SusAccountWriter(h.c, sus).apply(internacao, exportada, true);
    QVERIFY(!s.ativa);
    QVERIFY(s.versao > exportada);
    QCOMPARE(lados(h, sus, internacao).contas, 0);
    // Confirming the old version in the main ledger still leaves the sides agreeing, so the stale
    // export is not recorded as done.
    SusExportLedger(h.c).confirm(internacao, exportada, true);
    QVERIFY(concordam(h, sus, internacao));
}

void tst_SusExport::unreachableSusDatabaseLeavesTheChangeOwed()
{
    TestDatabase db;
    // A connection module from conectaSemSus, through which, as the checks below show, the SUS
    // side is not reached.
    const std::unique_ptr<TFrmConecta> semSus = conectaSemSus(db, QStringLiteral("sem-sus"));
    TFrmConecta &conecta = *semSus;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3));
    // The discharge itself is recorded (cdAlta > 0), while the export is owed along with its
    // failure text.
    const ResultadoAlta r = DischargePatient(conecta, 1).confirm(h.alta(internacao, diasAtras(1)));
    QVERIFY(r.cdAlta > 0);
    QVERIFY(r.exportacaoPendente);
    QVERIFY(!r.falhaExportacao.isEmpty());
    // Through the same module the change stays owed: one left, and FL_EXPORTADO is still 'F'.
    QCOMPARE(SusExportOperations(conecta).SincronizarPendentes(), 1);
    QCOMPARE(h.c.scalar(QStringLiteral("SELECT FL_EXPORTADO FROM INT_EXPORTACAO_SUS")).toString(), QStringLiteral("F"));
    // Another workstation that reaches the SUS database finishes it.
    QCOMPARE(SusExportOperations(*h.conecta).SincronizarPendentes(), 0);
    // The export owed was finished through h.conecta, which reaches the SUS database.
    QVERIFY(concordam(h, db.sus(), internacao));
    QCOMPARE(lados(h, db.sus(), internacao).contas, 1);
}

void tst_SusExport::removalForSusWhateverTheSetting_data()
{
    QTest::addColumn<QString>("exporta");
    QTest::addColumn<bool>("sus");
    QTest::addColumn<bool>("removida");
    // An account exists exactly while its admission is a discharged SUS
    // admission: FL_EXPORTA_SUS does not keep an undone one billable.
    QTest::newRow("SUS, \"T\"") << "T" << true << true;
    QTest::newRow("SUS, \"F\"") << "F" << true << true;
    QTest::newRow("SUS, unset") << "" << true << true;
    // A private admission, under insurer h.unimed, keeps its account after the removal request.
    QTest::newRow("private, \"T\"") << "T" << false << false;
}

void tst_SusExport::removalForSusWhateverTheSetting()
{
    QFETCH(QString, exporta);
    QFETCH(bool, sus);
    QFETCH(bool, removida);
    TestDatabase db;
    Hospital h(db);
    // Sets FL_EXPORTA_SUS to the row's value before admitting.
    h.config(QStringLiteral("FL_EXPORTA_SUS"), exporta);
    // The fifth argument picks the insurer: 1 for SUS, h.unimed otherwise.
    const int internacao = h.admit(h.patient(), 10, 1, diasAtras(3), sus ? 1 : h.unimed);
    SusExportOperations ops(*h.conecta);
    ops.ExportaSus(internacao);
    // The removal is requested with the same insurer the admission has.
    ops.ExcluiExportacaoSUS(internacao, sus ? 1 : h.unimed);
    QCOMPARE(lados(h, db.sus(), internacao).contas, removida ? 0 : 1);
    QVERIFY(concordam(h, db.sus(), internacao));
}

void tst_SusExport::exportScreenList()
{
    TestDatabase db;
    Hospital h(db);
    // A second insurer, created with true, whose admission in room 20 is still left out of the
    // list below.
    const int susInsurer = h.f.insurer(QStringLiteral("SUS ESTADUAL"), true);
    const int zeca = h.admit(h.patient(QStringLiteral("ZECA")), 10, 1, diasAtras(6));
    const int ana = h.admit(h.patient(QStringLiteral("ANA")), 10, 2, diasAtras(6));
    const int privado = h.admit(h.patient(QStringLiteral("BIA")), 11, 1, diasAtras(6), h.unimed);
    const int outroSus = h.admit(h.patient(QStringLiteral("CAIO")), 20, 1, diasAtras(6), susInsurer);
    DischargePatient alta(*h.conecta, 1);
    for (int i : {zeca, ana, privado, outroSus})
        alta.confirm(h.alta(i, diasAtras(2)));
    // Admitted but not discharged, so it has no discharge in the period and must not be listed.
    const int aberta = h.admit(h.patient(QStringLiteral("DÉBORA")), 10, 1, diasAtras(1));
    Q_UNUSED(aberta);

    SusExportList lista(*h.conecta);
    // The period is the discharge day, two days ago, at both ends.
    const RowSet rows = lista.list(diasAtras(2).date(), diasAtras(2).date());
    // Insurer code 1 only, by name.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.value(0, u"NOME"_qs).toString(), QStringLiteral("ANA"));
    QCOMPARE(rows.value(1, u"NOME"_qs).toString(), QStringLiteral("ZECA"));
    QCOMPARE(
        rows.columns(),
        (QStringList {QStringLiteral("CD_ALTA"), QStringLiteral("CD_INTERNAMENTO"), QStringLiteral("DT_INTERNACAO"),
                      QStringLiteral("DT_ALTA"), QStringLiteral("CD_PACIENTE"), QStringLiteral("NOME")}));
    // Yesterday to today holds no discharge, since all four were two days ago.
    QCOMPARE(lista.list(diasAtras(1).date(), QDate::currentDate()).size(), 0);
    QCOMPARE(SusExportList::totalText(0), QStringLiteral("Total de registros localizados: 0."));

    Connection &sus = db.sus();
    // Emptied so that the export below has to recreate both accounts.
    sus.execute(QStringLiteral("DELETE FROM CONTAS_INTERNACAO"));
    int feitos = 0;
    // The callback is handed a count; after the call it holds 2, one for each admission exported.
    lista.exportAdmissions({zeca, ana}, [&](int n) { feitos = n; });
    QCOMPARE(feitos, 2);
    QCOMPARE(sus.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_INTERNACAO")).toInt(), 2);
    QCOMPARE(SusExportList::PerguntaSobrescrever,
             QStringLiteral("Caso alguma conta destas tenham sido faturadas, os dados serão sobrescritos!\r\n\r\n"
                            "Ainda assim deseja continuar?"));
}

void tst_SusExport::periodChecks_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("campo");
    // 31/04 is not a calendar date, since April has thirty days.
    QTest::newRow("initial") << "31/04/2026"
                             << "01/05/2026"
                             << "Data inicial inválida, verifique!" << int(Recusa::Campo::DataInicial);
    // A mask with no digits is refused as the final date.
    QTest::newRow("final") << "01/04/2026"
                           << "__/__/____"
                           << "Data final inválida, verifique!" << int(Recusa::Campo::DataFinal);
    // A start date after the end date is reported on the initial field.
    QTest::newRow("order") << "02/04/2026"
                           << "01/04/2026"
                           << "Data inicial não pode ser maior que a data final, verifique!"
                           << int(Recusa::Campo::DataInicial);
    // Equal dates form a valid one-day period; campo is then not used.
    QTest::newRow("same day") << "01/04/2026"
                              << "01/04/2026"
                              << "" << 0;
}

void tst_SusExport::periodChecks()
{
    QFETCH(QString, inicial);
    QFETCH(QString, final);
    QFETCH(QString, mensagem);
    QFETCH(int, campo);
    // The answer is empty exactly when the row's message is empty.
    const auto recusa = SusExportList::validatePeriod(inicial, final);
    if (mensagem.isEmpty()) {
        QVERIFY(!recusa);
        return;
    }
    // Every refusal here is of the information kind with the same caption; only the text and the
    // field differ.
    QCOMPARE_RECUSA(recusa, mensagem, Recusa::Tipo::Informacao, QStringLiteral("Informação inválida!"),
                    Recusa::Campo(campo));
}

void tst_SusExport::accountsNameTheCodesInForce()
{
    TestDatabase db;
    Hospital h(db);
    // The procedure as the newest import has it, beside an older competence
    // and a later one nobody imported.
    // (For either sex and any age: the discharge checks the fit again.)
    const QString procedimento
        = QStringLiteral("INSERT INTO SUN_TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, DT_COMPETENCIA, "
                         "FL_STATUS, TP_SEXO, VL_IDADE_MINIMA, VL_IDADE_MAXIMA) VALUES ('0303010037', ?, ?, ?, 'I', 0, "
                         "1560)");
    // Only the 202005 row has FL_STATUS 'T'; neither the older 202004 row nor the later 202112 row
    // is in force.
    h.c.execute(procedimento, {QStringLiteral("NOME ANTIGO"), QStringLiteral("202004"), QStringLiteral("F")});
    h.c.execute(procedimento, {QStringLiteral("NOME VIGENTE"), QStringLiteral("202005"), QStringLiteral("T")});
    h.c.execute(procedimento, {QStringLiteral("NOME AVULSO"), QStringLiteral("202112"), QStringLiteral("F")});
    // One CID in force, so the diagnosis name must come from SUN_TB_CID.
    h.c.execute(QStringLiteral("INSERT INTO SUN_TB_CID (CO_CID, NO_CID, FL_STATUS) VALUES ('A09', 'DIARREIA', 'T')"));
    const int internacao = h.admit(h.patient(QStringLiteral("JOANA")), 10, 1, diasAtras(3));
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, diasAtras(1)));
    Connection &sus = db.sus();
    // The name comes from the row in force, not from the latest competence.
    QCOMPARE(sus.scalar(QStringLiteral("SELECT NM_PROCEDIMENTO FROM CONTAS_INTERNACAO_PROCEDIMENTOS")).toString(),
             QStringLiteral("NOME VIGENTE"));
    QCOMPARE(sus.scalar(QStringLiteral("SELECT NM_CID FROM CONTAS_INTERNACAO_DIAGNOSTICOS")).toString(),
             QStringLiteral("DIARREIA"));
}

// Every column of an exported account, each from its own source: a column
// read from the wrong place shows here by name.
void tst_SusExport::wholeAccountRow()
{
    TestDatabase db;
    Hospital h(db);
    const int paciente = h.patient(QStringLiteral("MARIA DA GLÓRIA"));
    // Sets the patient fields that feed the account's personal, document and address columns.
    h.c.execute(QStringLiteral("UPDATE CLIENTES SET NASCIMENTO = '1950-03-04', SEXO = 'F', MAE = 'JOANA DARC', "
                               "CPF_CLI = '123.456.789-09', CGC = 'RG 445566', PRONTUARIO = '00001234', "
                               "ENDERECO = 'RUA DAS FLORES', NUMERO = '45B', BAIRRO = 'CENTRO', CEP = '80010-000', "
                               "CODCIDADE = 7 WHERE REGISTRO = ?"),
                {paciente});
    // The insurer enrolment number written here is what the account shows as NR_CARTAO_SUS.
    h.c.execute(QStringLiteral("INSERT INTO INT_CONVENIOS_CLIENTE (CD_CLIENTE, CD_CONVENIO, MATRICULA) "
                               "VALUES (?, 1, '898001234567890')"),
                {paciente});
    // Admitted three days ago and discharged one day ago, so QT_DIAS_PERMANENCIA is expected to be
    // 2 and COMPETENCIA the discharge's yyyyMM.
    const QDateTime entrada = diasAtras(3, 8, 15);
    const QDateTime saida = diasAtras(1, 17, 40);
    const int internacao = h.admit(paciente, 11, 1, entrada);
    DischargePatient(*h.conecta, 1).confirm(h.alta(internacao, saida));
    // Set after the discharge, so only the direct export below can carry CARATER_INTERNACAO and
    // REGIME_INTERNACAO into the account.
    h.c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS_AUX SET CARATER_INTERNACAO = '1', REGIME_INTERNACAO = '2' "
                               "WHERE CD_INTERNAMENTO = ?"),
                {internacao});
    SusExportOperations(*h.conecta).ExportaSus(internacao);

    Connection &sus = db.sus();
    const RowSet row
        = sus.select(QStringLiteral("SELECT * FROM CONTAS_INTERNACAO WHERE CD_INTERNAMENTO = ?"), {internacao});
    QCOMPARE(row.size(), 1);
    // Values that belong to the fixtures are read back from the main database instead of being
    // written out, so the expectations follow the fixtures.
    const QString roomType = h.c.scalar(QStringLiteral("SELECT T.NM_TIPO_QUARTO FROM INT_QUARTO Q "
                                                       "JOIN INT_TIPO_QUARTO T ON T.CD_TIPO_QUARTO = Q.CD_TIPO_QUARTO "
                                                       "WHERE Q.CD_QUARTO = 11"))
                                 .toString();
    const RowSet physician = h.c.select(
        QStringLiteral("SELECT MEDICO, CRM, UF_CONSELHO, CPF, CNS_PROFISSIONAL FROM MEDICOS WHERE COD = ?"),
        {h.medico});
    const QString nmEspecialidade
        = h.c.scalar(QStringLiteral("SELECT NM_ESPECIALIDADE FROM GLO_ESPECIALIDADES WHERE CD_ESPECIALIDADE = ?"),
                     {h.especialidade})
              .toString();
    const QString nmConvenio = h.c.scalar(QStringLiteral("SELECT CONVENIO FROM CONVENIOS WHERE COD = 1")).toString();
    const QString nmSetor
        = h.c.scalar(QStringLiteral("SELECT SETOR FROM SETORES WHERE CODIGO = ?"), {h.setor}).toString();
    // A null QVariant marks a column that must be null.
    const QVariant nullValue;
    const QList<std::pair<QString, QVariant>> expected = {
        {QStringLiteral("CD_INTERNAMENTO"), internacao},
        {QStringLiteral("NR_PRONTUARIO"), QStringLiteral("00001234")},
        {QStringLiteral("CD_PACIENTE"), paciente},
        {QStringLiteral("NM_PACIENTE"), QStringLiteral("MARIA DA GLÓRIA")},
        {QStringLiteral("DT_NASCIMENTO"), QDate(1950, 3, 4)},
        {QStringLiteral("SEXO"), QStringLiteral("F")},
        {QStringLiteral("NM_MAE"), QStringLiteral("JOANA DARC")},
        {QStringLiteral("NR_CPF"), QStringLiteral("123.456.789-09")},
        {QStringLiteral("NR_DOCUMENTO"), QStringLiteral("RG 445566")},
        {QStringLiteral("NR_CARTAO_SUS"), QStringLiteral("898001234567890")},
        {QStringLiteral("NM_ENDERECO"), QStringLiteral("RUA DAS FLORES")},
        {QStringLiteral("NR_ENDERECO"), QStringLiteral("45B")},
        {QStringLiteral("NM_BAIRRO"), QStringLiteral("CENTRO")},
        {QStringLiteral("NR_CEP"), QStringLiteral("80010-000")},
        {QStringLiteral("CD_MUNICIPIO_IBGE"), QStringLiteral("4106902")},
        {QStringLiteral("NM_MUNICIPIO"), QStringLiteral("Curitiba")},
        {QStringLiteral("UF"), QStringLiteral("PR")},
        {QStringLiteral("CD_CONVENIO"), 1},
        {QStringLiteral("NM_CONVENIO"), nmConvenio},
        {QStringLiteral("DT_INTERNACAO"), entrada},
        {QStringLiteral("DT_ALTA"), saida},
        {QStringLiteral("QT_DIAS_PERMANENCIA"), 2},
        {QStringLiteral("COMPETENCIA"), saida.toString(QStringLiteral("yyyyMM"))},
        {QStringLiteral("CARATER_INTERNACAO"), QStringLiteral("1")},
        {QStringLiteral("REGIME_INTERNACAO"), QStringLiteral("2")},
        {QStringLiteral("CD_TIPO_ALTA"), 11},
        {QStringLiteral("NM_TIPO_ALTA"), QStringLiteral("ALTA CURADO")},
        {QStringLiteral("NR_DOC_OBITO"), nullValue},
        {QStringLiteral("NM_ENTIDADE_REMOCAO"), nullValue},
        {QStringLiteral("NM_MUNICIPIO_REMOCAO"), nullValue},
        {QStringLiteral("CD_MUNICIPIO_REMOCAO"), nullValue},
        {QStringLiteral("UF_REMOCAO"), nullValue},
        {QStringLiteral("MOTIVO_REMOCAO"), nullValue},
        {QStringLiteral("CD_ESPECIALIDADE"), h.especialidade},
        {QStringLiteral("NM_ESPECIALIDADE"), nmEspecialidade},
        {QStringLiteral("CD_MEDICO"), h.medico},
        {QStringLiteral("NM_MEDICO"), QStringLiteral("Dr. Álvaro D'Ávila")},
        {QStringLiteral("NR_CRM"), physician.value(0, QStringLiteral("CRM"))},
        {QStringLiteral("UF_CONSELHO"), physician.value(0, QStringLiteral("UF_CONSELHO"))},
        {QStringLiteral("NR_CPF_MEDICO"), physician.value(0, QStringLiteral("CPF"))},
        {QStringLiteral("NR_CNS_MEDICO"), physician.value(0, QStringLiteral("CNS_PROFISSIONAL"))},
        {QStringLiteral("CD_SETOR"), h.setor},
        {QStringLiteral("NM_SETOR"), nmSetor},
        {QStringLiteral("CD_QUARTO"), 11},
        {QStringLiteral("CD_LEITO"), 1},
        {QStringLiteral("NM_TIPO_QUARTO"), roomType},
        {QStringLiteral("CD_PROCEDIMENTO"), QStringLiteral("0303010037")},
        {QStringLiteral("NM_PROCEDIMENTO"), QStringLiteral("PROCEDIMENTO 0303010037")},
        {QStringLiteral("CD_CID_PRINCIPAL"), QStringLiteral("A09")},
        {QStringLiteral("NR_AIH"), nullValue},
        {QStringLiteral("FL_SITUACAO"), QStringLiteral("A")},
    };
    // What is not listed is the SUS database's own bookkeeping.
    const QStringList own = {QStringLiteral("ID"), QStringLiteral("NR_VERSAO"), QStringLiteral("ID_PACIENTE"),
                             QStringLiteral("DT_EXPORTACAO")};
    // Each column of the SUS row must be either listed or part of the bookkeeping, so a column
    // added to the table fails here by name until it is checked.
    for (const QString &column : row.columns())
        QVERIFY2(own.contains(column)
                     || std::any_of(expected.cbegin(), expected.cend(),
                                    [&column](const auto &e) { return e.first == column; }),
                 qPrintable(QStringLiteral("column %1 is not checked").arg(column)));
    for (const auto &[column, value] : expected) {
        const QVariant found = row.value(0, column);
        // Nulls must stay null, date-times and dates compare as such, and everything else compares
        // as text, so 11 matches '11' whatever type the driver answers with.
        const bool same = value.isNull()             ? found.isNull()
            : value.typeId() == QMetaType::QDateTime ? found.toDateTime() == value.toDateTime()
            : value.typeId() == QMetaType::QDate     ? found.toDate() == value.toDate()
                                                     : found.toString() == value.toString();
        QVERIFY2(same,
                 qPrintable(QStringLiteral("%1: %2, expected %3").arg(column, found.toString(), value.toString())));
    }
    // The bookkeeping columns are only checked as being set.
    QVERIFY(row.value(0, QStringLiteral("ID_PACIENTE")).toInt() > 0);
    QVERIFY(row.value(0, QStringLiteral("NR_VERSAO")).toInt() > 0);

    // A reader asking for a column its statement does not give fails by name.
    try {
        // row.value with a name the SELECT lacks throws a DatabaseError that names the column.
        row.value(0, QStringLiteral("NR_CARTAO"));
        QFAIL("an unknown column was answered");
    } catch (const DatabaseError &error) {
        QVERIFY2(error.message().contains(u"NR_CARTAO"), qPrintable(error.message()));
    }
}

// Registered under the name tst_SusExport and run in a QCoreApplication.
CORVALIS_TEST_GUILESS_MAIN(tst_SusExport)
#include "tst_SusExport.moc"
