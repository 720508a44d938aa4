/*
 * Checks the main database as TestDatabase builds it (tables and columns, generators, the result
 * columns of the procedures, the DDL isql extracts, seed rows and the SUS database's PACIENTES
 * table) and then the schema upgrade path through MigrationRunner and DatabaseCreator. The
 * migration tests start either from a ready TestDatabase whose SCHEMA_VERSION or SCHEMA_ROTINAS
 * rows they alter, or from a temporary folder with migrations and routines subfolders from which a
 * database is created and later migrated. Their order is fixed: create from one set of scripts,
 * then migrate with the same or a larger set and read the Report's versions and counts. Failures
 * surface as DatabaseError, whose message the tests check for fixed phrases or for the failing
 * file and statement.
 */
#include "TestDatabase.h"
#include "TestMain.h"

#include "db/DatabaseCreator.h"
#include "db/DatabaseError.h"
#include "db/MigrationRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace corvalis;
using corvalis::test::TestDatabase;

namespace {

// Column names come from RDB$RELATION_FIELDS, trimmed because Firebird keeps system names in
// padded CHAR columns; the table name must match as stored, and an empty list is how the tests
// detect a missing table.
QStringList columnsOf(Connection &c, const QString &table)
{
    QStringList columns;
    const RowSet rows = c.select(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                                "WHERE RDB$RELATION_NAME = ?"),
                                 {table});
    for (const QVariantList &row : rows.rows())
        columns << row.at(0).toString();
    return columns;
}

// Goes through QSqlQuery on the connection's QSqlDatabase so the record gives the result's column
// names even when no row comes back; a failing select yields the single name <erro>, so every
// expected column is then reported missing together with the select.
QStringList resultColumns(Connection &c, const QString &select)
{
    QSqlQuery query(c.database());
    if (!query.exec(select))
        return {QStringLiteral("<erro>")};
    QStringList names;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i).toUpper();
    return names;
}

} // namespace

class tst_Schema : public QObject
{
    Q_OBJECT
private slots:
    void tablesHaveTheirColumns_data();
    void tablesHaveTheirColumns();
    void generatorsExist();
    void proceduresAnswerWithTheirColumns_data();
    void proceduresAnswerWithTheirColumns();
    void isqlReadsTheSchemaFromSystemTables();
    void seedRows();
    void susDatabaseHasPatients();
    void migrationIsRecordedAndIdempotent();
    void changedRoutineIsReapplied();
    void newerDatabaseIsRefusedUntouched();
    void olderDatabaseMustBeMigrated();
    void olderDatabaseIsBroughtUpToDate();
    void aMigrationNumberedBelowTheNewestIsStillApplied();
    void failedMigrationLeavesNothingAndNamesItsStatement_data();
    void failedMigrationLeavesNothingAndNamesItsStatement();
    void createRefusesBadTargetsAndLeavesNothing();
};

// Each row names a table and its expected columns separated by single spaces; a table may have
// more columns than listed.
void tst_Schema::tablesHaveTheirColumns_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("columns");
    const char *const tables[][2] = {
        {"CLIENTES",
         "REGISTRO NOME NASCIMENTO SEXO MAE PAI RESPONSAVEL ENDERECO NUMERO BAIRRO CEP CODCIDADE "
         "CD_TP_LOGRADOURO TELEFONE TELEFONE2 TELEFONE3 TELEFONE4 FONERES EMAIL CGC CPF_CLI "
         "CD_PROFISSAO CD_RACA PRONTUARIO FL_ATIVO"},
        {"CEP", "COD CIDADE UF CODMUNICIPIO"},
        {"CEP_UF", "UF DESCRICAO"},
        {"CONVENIOS", "COD CONVENIO TP_CONVENIO ATIVO FL_EXIGE_CARTAO FL_EXIGE_GUIA"},
        {"INT_CONVENIOS_CLIENTE", "CD_CLIENTE CD_CONVENIO MATRICULA NM_TITULAR DT_VALIDADE"},
        {"MEDICOS", "COD MEDICO CRM CPF INTERNO FL_ATIVO UF_CONSELHO CD_TP_CONSELHO_TISS CNS_PROFISSIONAL"},
        {"GLO_ESPECIALIDADES", "CD_ESPECIALIDADE NM_ESPECIALIDADE FL_ATIVO"},
        {"INT_TIPO_INTERNAMENTO", "CD_TIPO_INTERNAMENTO NM_TIPO_INTERNAMENTO FL_ATIVO"},
        {"INT_TIPO_ALTA", "CD_TIPO_ALTA NM_TIPO_ALTA FL_ATIVO"},
        {"SETORES", "CODIGO SETOR INTERNAMENTO FL_ATIVO"},
        {"INT_TIPO_QUARTO", "CD_TIPO_QUARTO NM_TIPO_QUARTO FL_ATIVO"},
        {"INT_QUARTO", "CD_QUARTO NM_QUARTO CD_SETOR CD_TIPO_QUARTO CD_ESPECIALIDADE FL_ATIVO"},
        {"INT_LEITO", "CD_QUARTO CD_LEITO NM_LEITO FL_ATIVO"},
        {"INT_INTERNAMENTOS",
         "CD_INTERNAMENTO CD_PACIENTE CD_CONVENIO CD_ESPECIALIDADE CD_TIPO_INTERNAMENTO "
         "DT_INTERNACAO DT_ALTA TP_INTERNAMENTO IS_FATURADO"},
        {"INT_INTERNAMENTOS_MOV", "ID CD_INTERNAMENTO TIPO VALOR1 VALOR2 DT_MOVIMENTO DT_REGISTRO CD_LOG IS_FATURADO"},
        {"INT_INTERNAMENTOS_MOV_DUP", "CD_INTERNAMENTO CD_MEDICO CD_SETOR CD_QUARTO CD_LEITO DT_MOVIMENTO DT_REGISTRO"},
        {"INT_ALTAS", "CD_ALTA CD_INTERNAMENTO TIPO_ALTA CD_TIPO_ALTA DT_ALTA NR_DOC_OBITO CD_LOG TP_INTERNAMENTO"},
        {"INT_ALTA_TRANSFERENCIA", "ID CD_ALTA NM_ENTIDADE_REMOCAO CD_CIDADE MOTIVO CD_LOG"},
        {"INT_INTERNAMENTOS_AUX", "CD_INTERNAMENTO CID10_1 CID10_2 CID10_OBITO CID10_OBITO_MORTE"},
        {"INT_GUIAS_CONVENIO",
         "ID CD_INTERNAMENTO CD_CONVENIO GUIA NR_AUTORIZACAO DT_AUTORIZACAO DT_VALIDADE "
         "CD_PRESTADOR CD_TISS_TP_PROFISSIONAL CD_PROCEDIMENTO IS_FATURADO"},
        {"INT_CIH_INTERNACAO", "CD_INTERNACAO EXPORTADO DT_EXPORTACAO"},
        {"INT_PROCEDIMENTO_CIH", "ID CD_INTERNACAO CD_PROCEDIMENTO CD_CID"},
        {"INT_INTERNACAO_PATENDIMENTO", "ID CD_INTERNACAO CD_PRONTO_ATENDIMENTO CD_ALTA DT_MOVIMENTO"},
        {"INT_INTERDICOES", "CD_INTERDICOES TIPO VALOR1 VALOR2 OBSERVACOES DT_INICIO DT_FIM CD_LOG"},
        {"LOG_SISTEMA", "CD_LOG CD_USUARIO DT_LOG"},
        {"USUARIO", "COD NOME SENHA FL_ATIVO"},
        {"PARAMETROS", "CD_RESTRICAO DESCRICAO SISTEMA"},
        {"USUARIO_PERMISSAO", "CD_USUARIO CD_RESTRICAO"},
        {"INTERNA", "CLIENTE PRONTUARIO"},
        {"CONFIG_SISTEMA", "TABELA CAMPO CODIGO CD_USUARIO VALOR"},
        {"EMPRESA", "CODIGO NM_EMPRESA CD_INSTALACAO"},
        {"SUN_TB_CID", "CO_CID NO_CID TP_SEXO FL_STATUS"},
        {"SUN_TB_PROCEDIMENTO",
         "CO_PROCEDIMENTO NO_PROCEDIMENTO TP_SEXO VL_IDADE_MINIMA VL_IDADE_MAXIMA "
         "DT_COMPETENCIA FL_STATUS"},
        {"SUN_RL_PROCEDIMENTO_CID", "CO_PROCEDIMENTO CO_CID DT_COMPETENCIA FL_STATUS"},
    };
    // The row is named after its table, so a failure names it.
    for (const auto &t : tables)
        QTest::newRow(t[0]) << QString::fromLatin1(t[0]) << QString::fromLatin1(t[1]);
}

void tst_Schema::tablesHaveTheirColumns()
{
    QFETCH(QString, table);
    QFETCH(QString, columns);
    TestDatabase db;
    const QStringList actual = columnsOf(db.connection(), table);
    // No columns at all means the table is absent, reported once instead of one failure per
    // column.
    QVERIFY2(!actual.isEmpty(), qPrintable(QStringLiteral("table %1 is missing").arg(table)));
    for (const QString &column : columns.split(u' '))
        QVERIFY2(actual.contains(column), qPrintable(table + u'.' + column + QStringLiteral(" is missing")));
}

void tst_Schema::generatorsExist()
{
    TestDatabase db;
    for (const char *name : {"GEN_INT_INTERNAMENTOS_ID", "GEN_INT_INTERNAMENTOS_MOV_ID", "GEN_INT_ALTAS_ID",
                             "GEN_INT_INTERDICOES_ID", "GEN_EMPRESA_PRONTUARIO", "GEN_LOG_SISTEMA_ID"}) {
        // The check relies on scalar giving an invalid value when no generator row matches.
        const QVariant found = db.connection().scalar(
            QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?"), {QString::fromLatin1(name)});
        QVERIFY2(found.isValid(), name);
    }
}

// Each procedure is called with arguments that need no rows, such as -1, 1 or a fixed date range,
// since only the shape of the result is checked.
void tst_Schema::proceduresAnswerWithTheirColumns_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("columns");
    QTest::newRow("detalhes internacao")
        << "SELECT * FROM PP_INT_GET_DETALHES_INTERNACAO(-1)"
        << "INTERNACAO CD_PACIENTE NM_PACIENTE DT_NASCIMENTO SEXO IDADE_ATUAL ENDERECO NUMERO BAIRRO CD_CIDADE "
           "NM_CIDADE TELEFONE CD_PRONTUARIO CD_CONVENIO NM_CONVENIO CONVENIO_MATRICULA CD_TIPO_INTERNAMENTO "
           "CD_ESPECIALIDADE NM_ESPECIALIDADE CD_MEDICO NM_MEDICO MED_INT_CPF MED_INT_SIGLA_CONSELHO CD_SETOR "
           "NM_SETOR CD_QUARTO NM_QUARTO LEITO NM_LEITO TIPO_LEITO CD_TIPO_APOSENTO NM_TIPO_APOSENTO DT_INTERNACAO "
           "DT_ALTA CD_ALTA IS_FATURADO ID_MEDICO ID_SETOR ID_QUARTO_LEITO ID_DT_INTERNACAO";
    // The period and day procedures share one result layout.
    const QString periodColumns
        = QStringLiteral("DATA CD_INTERNAMENTO CD_PACIENTE NM_PACIENTE CD_CONVENIO NM_CONVENIO CD_MEDICO NM_MEDICO "
                         "CD_ESPECIALIDADE NM_ESPECIALIDADE CD_SETOR NM_SETOR CD_QUARTO NM_QUARTO LEITO NM_LEITO "
                         "CD_CIDADE NM_CIDADE DT_INTERNACAO DT_ALTA CID10 CD_STR_PROCEDIMENTO NM_PROCEDIMENTO "
                         "IDADE_NO_INTERNAMENTO CD_TIPO_APOSENTO NM_TIPO_APOSENTO FLAG_ADMITIDO FLAG_INTERNADO "
                         "FLAG_ALTA FLAG_OBITO FLAG_TRANSFERIDO");
    QTest::newRow("inter periodo") << "SELECT * FROM PP_INT_GET_INTER_PERIODO('2026-01-01', '2026-01-31')"
                                   << periodColumns;
    QTest::newRow("internamentos dia") << "SELECT * FROM PP_INT_GET_INTERNAMENTOS_DIA('2026-01-01')" << periodColumns;
    QTest::newRow("internados por dia")
        << "SELECT * FROM PP_INT_GET_INTERNADOS_POR_DIA(CURRENT_TIMESTAMP, 'T')"
        << "CD_INTERNAMENTO CD_PACIENTE NM_PACIENTE CD_ESPECIALIDADE NM_ESPECIALIDADE CD_MEDICO NM_MEDICO "
           "CD_CONVENIO NM_CONVENIO CD_QUARTO NM_QUARTO LEITO NM_LEITO NM_TIPO_APOSENTO IDADE_ATUAL NR_CARTAO_SUS";
    QTest::newRow("mapa leitos")
        << "SELECT * FROM PP_INT_GET_MAPA_LEITOS(CURRENT_TIMESTAMP)"
        << "CD_SETOR NM_SETOR CD_QUARTO NM_QUARTO LEITO NM_LEITO TIPO STATUS NM_ESPECIALIDADE NM_TIPO_QUARTO";
    QTest::newRow("mapa quartos")
        << "SELECT * FROM PP_INT_GET_MAPA_QUARTOS(CURRENT_TIMESTAMP)"
        << "CD_SETOR NM_SETOR CD_QUARTO NM_QUARTO CD_TIPO_QUARTO NM_TIPO_QUARTO CD_ESPECIALIDADE NM_ESPECIALIDADE "
           "NUM_DISPONIVEIS NUM_OCUPADOS NUM_INTERDITADOS NUM_INATIVOS NUM_TOTAL";
    QTest::newRow("mapa setores")
        << "SELECT * FROM PP_INT_GET_MAPA_SETORES(CURRENT_TIMESTAMP)"
        << "CD_SETOR NM_SETOR NUM_DISPONIVEIS NUM_OCUPADOS NUM_INTERDITADOS NUM_INATIVOS NUM_TOTAL";
    QTest::newRow("altas no periodo") << "SELECT * FROM PP_INT_GET_ALTAS_NO_PERIODO('2026-01-01', '2026-01-31')"
                                      << "CD_ALTA CD_INTERNAMENTO DT_ALTA";
    QTest::newRow("detalhes alta")
        << "SELECT * FROM PP_INT_GET_DETALHES_ALTA(1)"
        << "CD_PACIENTE NM_PACIENTE CD_INTERNACAO CD_QUARTO NM_QUARTO LEITO NM_LEITO NM_ESPECIALIDADE NM_MEDICO "
           "NM_TIPO_ALTA";
    QTest::newRow("status paciente") << "SELECT * FROM PP_INT_GET_STATUS_PACIENTE(1)"
                                     << "STATUS";
    QTest::newRow("status internacao") << "SELECT * FROM PP_INT_GET_STATUS_INTERNACAO(1)"
                                       << "STATUS";
    QTest::newRow("retorno alta") << "SELECT * FROM PP_INT_PACIENTES_RETORNO_ALTA"
                                  << "CD_INTERNAMENTO";
    QTest::newRow("info reg internacao") << "SELECT * FROM PP_INT_GET_INFO_REG_INTERNACAO(1)"
                                         << "ID_MEDICO";
}

void tst_Schema::proceduresAnswerWithTheirColumns()
{
    QFETCH(QString, select);
    QFETCH(QString, columns);
    // Only presence is checked, so extra columns or another order do not fail a row.
    TestDatabase db(TestDatabase::Kind::Demo);
    const QStringList actual = resultColumns(db.connection(), select);
    for (const QString &column : columns.split(u' '))
        QVERIFY2(actual.contains(column), qPrintable(column + QStringLiteral(" missing from ") + select));
}

void tst_Schema::isqlReadsTheSchemaFromSystemTables()
{
    TestDatabase db;
    db.connection().close(); // isql shares the file anyway; closing keeps the test simple
    QProcess isql;
    // isql-fb -x writes the DDL it extracts from the database file to standard output.
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-x"), db.mainTarget().path});
    // Allows up to 60 seconds; a timeout or a failed start fails the test here.
    QVERIFY(isql.waitForFinished(60000));
    const QString ddl = QString::fromUtf8(isql.readAllStandardOutput());
    // On a nonzero exit the error output becomes the failure message.
    QVERIFY2(isql.exitCode() == 0, qPrintable(QString::fromUtf8(isql.readAllStandardError())));
    // The trailing space in "CREATE TABLE INT_INTERNAMENTOS_MOV " keeps INT_INTERNAMENTOS_MOV_DUP
    // from satisfying that entry.
    for (const char *name :
         {"CREATE TABLE INT_INTERNAMENTOS", "CREATE TABLE INT_INTERNAMENTOS_MOV ", "CREATE TABLE INT_ALTAS",
          "CREATE TABLE CLIENTES", "CREATE TABLE LOG_SISTEMA", "CREATE GENERATOR GEN_INT_INTERNAMENTOS_ID",
          "CREATE GENERATOR GEN_EMPRESA_PRONTUARIO", "PROCEDURE PP_INT_GET_DETALHES_INTERNACAO",
          "PROCEDURE PP_INT_GET_MAPA_LEITOS", "PROCEDURE PP_INT_GET_MAPA_QUARTOS", "PROCEDURE PP_INT_GET_INTER_PERIODO",
          "PROCEDURE PP_INT_GET_INTERNAMENTOS_DIA", "PROCEDURE PP_INT_GET_INTERNADOS_POR_DIA",
          "PROCEDURE PP_INT_GET_ALTAS_NO_PERIODO", "PROCEDURE PP_INT_GET_DETALHES_ALTA",
          "PROCEDURE PP_INT_GET_STATUS_PACIENTE", "PROCEDURE PP_INT_GET_STATUS_INTERNACAO",
          "PROCEDURE PP_INT_PACIENTES_RETORNO_ALTA", "PROCEDURE PP_INT_GET_INFO_REG_INTERNACAO"})
        QVERIFY2(ddl.contains(QString::fromLatin1(name)), name);
}

void tst_Schema::seedRows()
{
    TestDatabase db;
    Connection &c = db.connection();
    // The five discharge types 12, 31, 41, 42 and 43 must be seeded.
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM INT_TIPO_ALTA WHERE CD_TIPO_ALTA IN (12, 31, 41, 42, 43)"))
                 .toInt(),
             5);
    QCOMPARE(c.scalar(QStringLiteral("SELECT TP_CONVENIO FROM CONVENIOS WHERE COD = 1")).toString(),
             QStringLiteral("1"));
    QCOMPARE(c.scalar(QStringLiteral("SELECT VALOR FROM CONFIG_SISTEMA WHERE CAMPO = 'FL_ALTA_CID1'")).toString(),
             QStringLiteral("T"));
    // The company row with code 1 must be seeded as well, alongside the agreement with code 1 and
    // FL_ALTA_CID1 set to T.
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE CODIGO = 1")).toInt(), 1);
}

void tst_Schema::susDatabaseHasPatients()
{
    // sus() is a second connection; its PACIENTES table only needs the four columns listed.
    TestDatabase db;
    const QStringList columns = columnsOf(db.sus(), QStringLiteral("PACIENTES"));
    for (const char *column : {"REGISTRO", "NOME", "NASCIMENTO", "NOME_MAE"})
        QVERIFY2(columns.contains(QString::fromLatin1(column)), column);
}

// A fresh TestDatabase is already at the program's version, so migrate applies no migration and no
// routine, and ensureCompatible must not throw.
void tst_Schema::migrationIsRecordedAndIdempotent()
{
    TestDatabase db;
    MigrationRunner runner(db.connection(), SchemaScripts::mainDatabase());
    QCOMPARE(runner.databaseVersion(), runner.programVersion());
    QVERIFY(runner.programVersion() > 0);
    const MigrationRunner::Report again = runner.migrate();
    QCOMPARE(again.migrationsApplied, 0);
    QCOMPARE(again.routinesApplied, 0);
    runner.ensureCompatible();
}

void tst_Schema::changedRoutineIsReapplied()
{
    TestDatabase db;
    // With its stored checksum replaced by 'x', PP_INT_GET_MAPA_LEITOS is taken as changed, and
    // migrate applies it and no other routine.
    db.connection().execute(
        QStringLiteral("UPDATE SCHEMA_ROTINAS SET CHECKSUM = 'x' WHERE NOME = 'PP_INT_GET_MAPA_LEITOS'"));
    const MigrationRunner::Report report = MigrationRunner(db.connection(), SchemaScripts::mainDatabase()).migrate();
    QCOMPARE(report.routinesApplied, 1);
}

void tst_Schema::newerDatabaseIsRefusedUntouched()
{
    TestDatabase db;
    Connection &c = db.connection();
    // Recording version 9999 puts the database past the program.
    c.execute(QStringLiteral("INSERT INTO SCHEMA_VERSION (VERSION, NM_ARQUIVO) VALUES (9999, 'futuro.sql')"));
    MigrationRunner runner(c, SchemaScripts::mainDatabase());
    try {
        runner.ensureCompatible();
        QFAIL("a newer database was accepted");
    } catch (const DatabaseError &error) {
        // ensureCompatible throws a DatabaseError of kind Schema whose message contains "mais
        // nova".
        QCOMPARE(error.kind(), DatabaseError::Kind::Schema);
        QVERIFY(error.message().contains(u"mais nova"));
    }
    // The routine count before and after shows that migrate, which must throw too, left
    // SCHEMA_ROTINAS as it was.
    const QVariant before = c.scalar(QStringLiteral("SELECT COUNT(*) FROM SCHEMA_ROTINAS"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, runner.migrate());
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM SCHEMA_ROTINAS")), before);
}

void tst_Schema::olderDatabaseMustBeMigrated()
{
    TestDatabase db;
    Connection &c = db.connection();
    const int latest = SchemaScripts::mainDatabase().latestVersion();
    // Removing the latest migration's row leaves the database one migration behind, which
    // ensureCompatible must refuse with a message containing "precisa ser atualizado".
    c.execute(QStringLiteral("DELETE FROM SCHEMA_VERSION WHERE VERSION = ?"), {latest});
    MigrationRunner runner(c, SchemaScripts::mainDatabase());
    try {
        runner.ensureCompatible();
        QFAIL("an older database was accepted");
    } catch (const DatabaseError &error) {
        QVERIFY(error.message().contains(u"precisa ser atualizado"));
    }
}

void tst_Schema::olderDatabaseIsBroughtUpToDate()
{
    // The schema as an earlier program carried it: every migration but the last.
    QTemporaryDir older;
    const SchemaScripts current = SchemaScripts::mainDatabase();
    // The routines folder stays empty, so the older database is created without routines.
    QDir().mkpath(older.filePath(QStringLiteral("migrations")));
    QDir().mkpath(older.filePath(QStringLiteral("routines")));
    // previousVersion ends as the highest version below the latest; e.g. with versions 1, 2 and 3,
    // files 1 and 2 are copied and it is 2.
    int previousVersion = 0;
    for (const SchemaScripts::Migration &m : current.migrations()) {
        if (m.version == current.latestVersion())
            continue;
        previousVersion = qMax(previousVersion, m.version);
        QFile out(older.filePath(QStringLiteral("migrations/") + m.fileName));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(m.text.toUtf8());
    }
    DatabaseTarget target;
    target.path = older.filePath(QStringLiteral("antigo.fdb"));
    TestDatabase::prepareEnvironment();
    // The database is created from the older scripts alone.
    DatabaseCreator::create(target, SchemaScripts(older.path()));

    // Migrating with the current scripts goes from previousVersion to the latest by one migration
    // and applies every current routine, since the older database had none.
    const MigrationRunner::Report report = DatabaseCreator::migrate(target, current);
    QCOMPARE(report.fromVersion, previousVersion);
    QCOMPARE(report.toVersion, current.latestVersion());
    QCOMPARE(report.migrationsApplied, 1);
    QCOMPARE(report.routinesApplied, int(current.routines().size()));
}

void tst_Schema::aMigrationNumberedBelowTheNewestIsStillApplied()
{
    // A database made while a later-numbered migration had already landed
    // lacks one numbered below it (the ranges land in any order): here the
    // price list tables.
    TestDatabase db;
    Connection &c = db.connection();
    const SchemaScripts current = SchemaScripts::mainDatabase();
    // The loop keeps the version of the migration whose file name starts with 0041_; the check
    // below requires it to exist and not be the latest.
    int version = 0;
    for (const SchemaScripts::Migration &m : current.migrations()) {
        if (m.fileName.startsWith(u"0041_"))
            version = m.version;
    }
    QVERIFY(version > 0 && version < current.latestVersion());
    // The six tables are dropped and that migration's SCHEMA_VERSION row deleted, while later
    // versions stay recorded.
    for (const char *table : {"FAT_CONF_TABELAS_DET_VALOR", "FAT_CONF_TABELAS", "FAT_BR_LAB_ITEM_APR",
                              "FAT_BR_APRESENTACAO", "FAT_BR_ITEM", "FAT_BR_LABORATORIO"})
        c.executeDefinition(QStringLiteral("DROP TABLE %1").arg(QString::fromLatin1(table)));
    c.execute(QStringLiteral("DELETE FROM SCHEMA_VERSION WHERE VERSION = ?"), {version});

    MigrationRunner runner(c, current);
    // With that row gone the reported database version falls below the missing number even though
    // later versions remain, and ensureCompatible refuses the database.
    QVERIFY(runner.databaseVersion() < version);
    try {
        runner.ensureCompatible();
        QFAIL("a database without one of the migrations was accepted");
    } catch (const DatabaseError &error) {
        QVERIFY(error.message().contains(u"precisa ser atualizado"));
    }
    // migrate applies just that one migration and ends at the latest version, after which
    // FAT_BR_ITEM exists again and is empty.
    const MigrationRunner::Report report = runner.migrate();
    QCOMPARE(report.migrationsApplied, 1);
    QCOMPARE(report.toVersion, current.latestVersion());
    runner.ensureCompatible();
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM FAT_BR_ITEM")).toInt(), 0);
}

void tst_Schema::failedMigrationLeavesNothingAndNamesItsStatement_data()
{
    QTest::addColumn<QString>("failing"); // the file as first written
    QTest::addColumn<QString>("statement"); // the statement the message names
    QTest::addColumn<QStringList>("leftBehind"); // tables that exist after the failure
    QTest::addColumn<QString>("fixed"); // the file as corrected
    QTest::addColumn<int>("rows"); // rows of B once the corrected file is in

    // A duplicate CREATE TABLE B fails the third statement, and B and C from the same file must be
    // gone as well; the corrected file creates B, C and D, with B empty.
    QTest::newRow("definitions only")
        << "CREATE TABLE B (X INTEGER);\nCREATE TABLE C (X INTEGER);\n-- a slip\nCREATE TABLE B (Y INTEGER);\n"
        << "CREATE TABLE B (Y INTEGER)" << QStringList()
        << "CREATE TABLE B (X INTEGER);\nCREATE TABLE C (X INTEGER);\nCREATE TABLE D (Y INTEGER);\n"
        << 0;
    // Firebird lets no transaction use a table it defined: the definitions
    // go in first, and a failure of the data leaves them for the next run.
    QTest::newRow("a table defined and filled")
        << "CREATE TABLE B (X INTEGER);\nINSERT INTO B VALUES (1);\nINSERT INTO SEM_TABELA VALUES (2);\n"
        << "INSERT INTO SEM_TABELA VALUES (2)" << QStringList {QStringLiteral("B")}
        << "CREATE TABLE B (X INTEGER);\nINSERT INTO B VALUES (1);\nINSERT INTO B VALUES (2);\n"
        << 2;
    // The second insert puts text into A's integer column and fails, and the first insert must be
    // undone with it, leaving A empty; B never exists here, so rows is not read.
    QTest::newRow("data only") << "INSERT INTO A VALUES (1);\nINSERT INTO A VALUES ('um');\n"
                               << "INSERT INTO A VALUES ('um')" << QStringList() << "INSERT INTO A VALUES (1);\n"
                               << 0;
}

// For the row with B defined and filled, B survives the failure, yet the corrected file still
// begins with CREATE TABLE B and the second run must accept it and leave B with 2 rows.
void tst_Schema::failedMigrationLeavesNothingAndNamesItsStatement()
{
    QFETCH(QString, failing);
    QFETCH(QString, statement);
    QFETCH(QStringList, leftBehind);
    QFETCH(QString, fixed);
    QFETCH(int, rows);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("migrations")));
    QDir().mkpath(dir.filePath(QStringLiteral("routines")));
    // Each call writes a whole migration file; calling it again for the same name replaces that
    // file's text.
    const auto write = [&dir](const char *name, const QString &text) {
        QFile out(dir.filePath(QStringLiteral("migrations/") + QString::fromLatin1(name)));
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text.toUtf8());
    };
    write("0001_base.sql", QStringLiteral("CREATE TABLE A (X INTEGER);\n"));
    DatabaseTarget target;
    target.path = dir.filePath(QStringLiteral("migracao.fdb"));
    TestDatabase::prepareEnvironment();
    // The database starts at version 1 with table A only.
    DatabaseCreator::create(target, SchemaScripts(dir.path()));

    write("0002_segunda.sql", failing);
    try {
        DatabaseCreator::migrate(target, SchemaScripts(dir.path()));
        QFAIL("the failing migration was applied");
    } catch (const DatabaseError &error) {
        // The message must name the file and the statement that failed, which is given without its
        // semicolon.
        QVERIFY2(error.message().contains(u"0002_segunda.sql") && error.message().contains(statement),
                 qPrintable(error.message()));
    }
    {
        // Opened in its own block, so this connection is gone before the next migration uses the
        // file.
        Connection c(QStringLiteral("migracao"), target);
        c.open();
        // The failed migration leaves the version at 1.
        QCOMPARE(MigrationRunner(c, SchemaScripts(dir.path())).databaseVersion(), 1);
        // Each of B, C and D exists exactly when the row lists it as left behind.
        for (const char *table : {"B", "C", "D"})
            QCOMPARE(columnsOf(c, QString::fromLatin1(table)).isEmpty(),
                     !leftBehind.contains(QString::fromLatin1(table)));
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM A")).toInt(), 0);
    }

    // Corrected, the file goes in whole on the next run.
    write("0002_segunda.sql", fixed);
    // The corrected file, run on the same database, brings it to version 2.
    const MigrationRunner::Report report = DatabaseCreator::migrate(target, SchemaScripts(dir.path()));
    QCOMPARE(report.toVersion, 2);
    Connection c(QStringLiteral("migracao-corrigida"), target);
    c.open();
    // B is counted only when it exists after the corrected run.
    if (!columnsOf(c, QStringLiteral("B")).isEmpty())
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM B")).toInt(), rows);
    // After the successful run SCHEMA_VERSION_DEFINICOES holds no rows.
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM SCHEMA_VERSION_DEFINICOES")).toInt(), 0);
}

void tst_Schema::createRefusesBadTargetsAndLeavesNothing()
{
    // create on the path of an existing database must throw and leave that file in place.
    TestDatabase db; // an existing file to collide with
    DatabaseTarget existing = db.mainTarget();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, DatabaseCreator::create(existing, SchemaScripts::mainDatabase()));
    QVERIFY(QFileInfo::exists(existing.path));

    DatabaseTarget nowhere;
    // A path inside folders that do not exist must fail with a message containing "não existe" and
    // create no file.
    nowhere.path = db.dir() + QStringLiteral("/nao/existe/banco.fdb");
    try {
        DatabaseCreator::create(nowhere, SchemaScripts::mainDatabase());
        QFAIL("created a database in a folder that does not exist");
    } catch (const DatabaseError &error) {
        QVERIFY(error.message().contains(u"não existe"));
    }
    QVERIFY(!QFileInfo::exists(nowhere.path));
}

CORVALIS_TEST_GUILESS_MAIN(tst_Schema)
#include "tst_Schema.moc"
