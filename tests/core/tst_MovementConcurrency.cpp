// Workstations admitting, transferring, discharging, returning, cancelling
// and correcting discharges and admission dates in the same few beds at
// once, also with clocks minutes apart, and a workstation killed in the
// middle of its discharges, returns and cancellations.

#include "Fixtures.h"
#include "MovementHistoryCheck.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include "FirebirdTestServer.h"
#include "TExportacaoSUS.h"
#include "db/DatabaseCreator.h"
#include "services/ConfigStore.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace corvalis;
using namespace corvalis::test;

namespace {

QString worker()
{
    return QDir(qEnvironmentVariable("CORVALIS_BINARY_DIR")).filePath(QStringLiteral("tests/core/movement_worker"));
}

void prepareWard(Connection &c)
{
    Fixtures f(c);
    const int sector = f.sector();
    f.room(10, sector, 2);
    f.room(11, f.sector(QStringLiteral("Posto 2")), 1);
    f.physician();
    f.specialty();
    f.insurer(QStringLiteral("PARTICULAR"), false);
    c.execute(QStringLiteral("INSERT INTO INT_TIPO_ALTA (CD_TIPO_ALTA, NM_TIPO_ALTA) VALUES (11, 'ALTA')"));
    c.execute(QStringLiteral("UPDATE OR INSERT INTO CEP_UF (UF, DESCRICAO) VALUES ('PR', 'Paraná') MATCHING (UF)"));
    c.execute(QStringLiteral("INSERT INTO CEP (COD, CIDADE, UF) VALUES (7, 'Curitiba', 'PR')"));
    // Discharges are corrected afterwards too.
    ConfigStore(c).GloSetConfigSystemValue(QStringLiteral("EMPRESA"), QStringLiteral("FL_ALTERA_MEDICO_INT_APOS_ALTA"),
                                           QStringLiteral("1"), QStringLiteral("T"));
    // The codes the workers' discharges carry.
    f.susCode(QStringLiteral("A09"), QStringLiteral("0303010037"));
    f.susCode(QStringLiteral("I10"));
    f.susCode(QStringLiteral("I21"));
}

QStringList argumentos(TestDatabase &db, int segundos, int semente, qint64 inicio, int relogio = 0)
{
    return {db.mainTarget().path,     db.susTarget().path,     QString::number(segundos),
            QString::number(semente), QString::number(inicio), QString::number(relogio)};
}

void verificar(TestDatabase &db)
{
    MovementHistoryCheck check(db.connection());
    const QString leitos = check.leitosNuncaCompartilhados();
    QVERIFY2(leitos.isEmpty(), qPrintable(leitos));
    const QString inteiras = check.operacoesInteiras();
    QVERIFY2(inteiras.isEmpty(), qPrintable(inteiras));
    const QString historia = check.historyHolds();
    QVERIFY2(historia.isEmpty(), qPrintable(historia));
}

void verificarExportacao(TestDatabase &db)
{
    // Whatever was left owed is applied, as at the next start-up.
    QCOMPARE(TExportacaoSUS::SincronizarPendentes(db.connection(), db.sus()), 0);
    const QString exportacao = MovementHistoryCheck(db.connection()).exportacaoConcorda(db.sus());
    QVERIFY2(exportacao.isEmpty(), qPrintable(exportacao));
}

void fecharConexoes(TestDatabase &db)
{
    db.connection().close();
    db.sus().close();
}

} // namespace

class tst_MovementConcurrency : public QObject
{
    Q_OBJECT
private slots:
    void twoWorkstationsTransferAndReturnIntoTheSameBeds();
    void workstationsWithClocksMinutesApart();
    void killedWorkstationLeavesEachOperationWholeOrUndone();
    void throughTheServerOthersGoOnWhenOneIsKilled();
};

void tst_MovementConcurrency::twoWorkstationsTransferAndReturnIntoTheSameBeds()
{
    TestDatabase db;
    prepareWard(db.connection());
    fecharConexoes(db);
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch();
    QProcess first;
    QProcess second;
    first.start(worker(), argumentos(db, 8, 11, inicio));
    second.start(worker(), argumentos(db, 8, 22, inicio));
    QVERIFY(first.waitForFinished(120000));
    QVERIFY(second.waitForFinished(120000));
    const QByteArray out1 = first.readAllStandardOutput().trimmed().split('\n').last();
    const QByteArray out2 = second.readAllStandardOutput().trimmed().split('\n').last();
    QVERIFY2(first.exitCode() == 0, first.readAllStandardError().constData());
    QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
    qInfo("first: %s second: %s", out1.trimmed().constData(), out2.trimmed().constData());

    Connection &c = db.connection();
    QVERIFY(c.scalar(QStringLiteral("SELECT COUNT(*) FROM INT_ALTAS WHERE TIPO_ALTA = 'R'")).toInt() > 0);
    // The run moved patients between beds. (Counting movement rows against
    // admissions says nothing once cancellations remove theirs.)
    const auto transfers = [](const QByteArray &line) {
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("transferred (\\d+)")).match(QString::fromUtf8(line));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    QVERIFY2(transfers(out1) + transfers(out2) > 0, "no transfer was made");
    verificar(db);
    verificarExportacao(db);
}

// Four workstations whose clocks disagree by minutes: each types moments a
// few minutes off the others', so their admissions, transfers, discharges,
// returns, cancellations and corrections arrive out of the order of their
// moments. Whatever each was allowed to write, no bed held two stays and no
// patient was in hospital twice.
void tst_MovementConcurrency::workstationsWithClocksMinutesApart()
{
    TestDatabase db;
    prepareWard(db.connection());
    fecharConexoes(db);
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch();
    const int relogios[] = {0, -4, 3, -7};
    QList<QProcess *> estacoes;
    for (int i = 0; i < 4; ++i) {
        auto *estacao = new QProcess(this);
        estacao->start(worker(), argumentos(db, 8, 40 + i, inicio, relogios[i]));
        estacoes << estacao;
    }
    for (QProcess *estacao : estacoes) {
        QVERIFY(estacao->waitForFinished(180000));
        QVERIFY2(estacao->exitCode() == 0, estacao->readAllStandardError().constData());
        qInfo("%s", estacao->readAllStandardOutput().trimmed().split('\n').last().constData());
    }
    qDeleteAll(estacoes);
    verificar(db);
    verificarExportacao(db);
}

// The victim works alone on the embedded file (killing a process that
// shares it can leave the others waiting on the engine's shared memory).
// Slow triggers keep each discharge, return and cancellation, and each SUS
// account write, open long enough for the kill to land inside them.
void tst_MovementConcurrency::killedWorkstationLeavesEachOperationWholeOrUndone()
{
    TestDatabase db;
    prepareWard(db.connection());
    const QString lento = QStringLiteral("CREATE TRIGGER TR_TESTE_LENTO FOR %1 AFTER INSERT POSITION 200 AS "
                                         "DECLARE I INTEGER = 0; BEGIN WHILE (I < 2000000) DO I = I + 1; END");
    db.connection().executeDefinition(lento.arg(QStringLiteral("INT_ALTAS")));
    db.sus().executeDefinition(lento.arg(QStringLiteral("CONTAS_INTERNACAO")));
    fecharConexoes(db);
    QRandomGenerator random(5);
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch();
    QStringList interrompidas;
    for (int round = 0; round < 6; ++round) {
        QProcess victim;
        victim.start(worker(), argumentos(db, 30, 100 + round, inicio));
        QVERIFY(victim.waitForStarted());
        QThread::msleep(1500 + random.bounded(2500));
        ::kill(pid_t(victim.processId()), SIGKILL);
        QVERIFY(victim.waitForFinished(10000));
        const QList<QByteArray> marcas = victim.readAllStandardOutput().trimmed().split('\n');
        if (marcas.last().startsWith('>'))
            interrompidas << QString::fromLatin1(marcas.last().mid(2));
        verificar(db);
        fecharConexoes(db);
    }
    qInfo("interrupted: %s", qPrintable(interrompidas.join(u", ")));
    // The kills did land inside the operations under test.
    QVERIFY(interrompidas.contains(u"alta"_qs) || interrompidas.contains(u"retorno"_qs)
            || interrompidas.contains(u"cancelamento"_qs));
    QProcess next;
    next.start(worker(), argumentos(db, 3, 300, inicio));
    QVERIFY(next.waitForFinished(120000));
    QVERIFY2(next.exitCode() == 0, next.readAllStandardError().constData());
    qInfo("after the kills: %s", next.readAllStandardOutput().trimmed().split('\n').last().constData());
    Connection &c = db.connection();
    QVERIFY(c.scalar(QStringLiteral("SELECT COUNT(*) FROM INT_ALTAS")).toInt() > 0);
    verificar(db);
    verificarExportacao(db);
}

// Workstations sharing the databases through a server: one is killed in the
// middle of its work, the other goes on, and what the killed one left is
// whole or absent.
void tst_MovementConcurrency::throughTheServerOthersGoOnWhenOneIsKilled()
{
    TestDatabase::prepareEnvironment();
    FirebirdTestServer server;
    if (!server.start())
        QSKIP(qPrintable(server.whyNot()));
    const DatabaseTarget principal = server.target(QStringLiteral("movimentos.fdb"));
    const DatabaseTarget sus = server.target(QStringLiteral("movimentos-sus.fdb"));
    DatabaseCreator::create(principal, SchemaScripts::mainDatabase());
    DatabaseCreator::create(sus, SchemaScripts::susDatabase());
    Connection c(QStringLiteral("servidor-movimentos"), principal);
    c.open();
    Connection s(QStringLiteral("servidor-movimentos-sus"), sus);
    s.open();
    prepareWard(c);
    // The workers write as user 1, as the templates' administrator is.
    c.execute(QStringLiteral("INSERT INTO USUARIO (COD, NOME, FL_ATIVO) VALUES (1, 'admin', 'T')"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_PASSWORD"), server.password());
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch();
    auto args = [&](int segundos, int semente) {
        return QStringList {principal.connectionString(), sus.connectionString(), QString::number(segundos),
                            QString::number(semente), QString::number(inicio)};
    };
    QRandomGenerator random(17);
    for (int round = 0; round < 3; ++round) {
        QProcess victim;
        QProcess survivor;
        victim.setProcessEnvironment(env);
        survivor.setProcessEnvironment(env);
        victim.start(worker(), args(30, 600 + round));
        survivor.start(worker(), args(4, 700 + round));
        QVERIFY(victim.waitForStarted());
        QThread::msleep(800 + random.bounded(1500));
        ::kill(pid_t(victim.processId()), SIGKILL);
        QVERIFY(victim.waitForFinished(10000));
        QVERIFY2(survivor.waitForFinished(60000), "the other workstation stopped when one was killed");
        QVERIFY2(survivor.exitCode() == 0, survivor.readAllStandardError().constData());
    }
    MovementHistoryCheck check(c);
    QVERIFY2(check.leitosNuncaCompartilhados().isEmpty(), qPrintable(check.leitosNuncaCompartilhados()));
    QVERIFY2(check.operacoesInteiras().isEmpty(), qPrintable(check.operacoesInteiras()));
    QCOMPARE(TExportacaoSUS::SincronizarPendentes(c, s), 0);
    QVERIFY2(check.exportacaoConcorda(s).isEmpty(), qPrintable(check.exportacaoConcorda(s)));
}

CORVALIS_TEST_GUILESS_MAIN(tst_MovementConcurrency)
#include "tst_MovementConcurrency.moc"
