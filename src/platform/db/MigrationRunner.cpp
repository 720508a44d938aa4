#include "MigrationRunner.h"

#include "Connection.h"
#include "DatabaseError.h"
#include "SqlScriptSplitter.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace corvalis {

namespace {

// The statement as the person who wrote the file finds it: its first line
// that is not a comment.
QString firstLine(const QString &statement)
{
    for (const QString &line : statement.split(u'\n')) {
        const QString text = line.trimmed();
        if (!text.isEmpty() && !text.startsWith(u"--"))
            return text.left(120);
    }
    return statement.simplified().left(120);
}

// Whether a statement defines the schema (applied by Firebird only at
// commit) rather than reads or writes rows.
bool isDefinition(const QString &statement)
{
    static const QStringList verbs = {QStringLiteral("CREATE"),   QStringLiteral("ALTER"),   QStringLiteral("DROP"),
                                      QStringLiteral("RECREATE"), QStringLiteral("COMMENT"), QStringLiteral("GRANT"),
                                      QStringLiteral("REVOKE"),   QStringLiteral("DECLARE"), QStringLiteral("SET")};
    const QString verb = firstLine(statement).section(u' ', 0, 0).toUpper();
    return verbs.contains(verb);
}

bool tableExists(Connection &connection, const QString &table)
{
    return connection.scalar(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {table})
        .isValid();
}

} // namespace

MigrationRunner::MigrationRunner(Connection &connection, SchemaScripts scripts)
    : m_connection(connection)
    , m_scripts(std::move(scripts))
{ }

QSet<int> MigrationRunner::appliedVersions()
{
    QSet<int> versions;
    if (!tableExists(m_connection, QStringLiteral("SCHEMA_VERSION")))
        return versions;
    const RowSet rows = m_connection.select(QStringLiteral("SELECT VERSION FROM SCHEMA_VERSION"));
    for (const QVariantList &row : rows.rows())
        versions.insert(row.at(0).toInt());
    return versions;
}

int MigrationRunner::databaseVersion()
{
    const QSet<int> applied = appliedVersions();
    int newest = 0;
    for (const int version : applied)
        newest = std::max(newest, version);
    if (newest > programVersion())
        return newest;
    // Migrations are numbered in ranges that land in any order: a database
    // is at the last version up to which it has every migration.
    int version = 0;
    for (const SchemaScripts::Migration &migration : m_scripts.migrations()) {
        if (!applied.contains(migration.version))
            break;
        version = migration.version;
    }
    return version;
}

void MigrationRunner::ensureCompatible()
{
    const int database = databaseVersion();
    const int program = programVersion();
    if (database > program) {
        throw DatabaseError(QStringLiteral("O banco de dados está na versão %1, mais nova que a versão %2 que este "
                                           "programa conhece. Atualize o programa antes de usar este banco.")
                                .arg(database)
                                .arg(program),
                            DatabaseError::Kind::Schema);
    }
    if (database < program) {
        throw DatabaseError(database == 0
                                ? QStringLiteral("O arquivo não contém um banco de dados do Corvalis Internação.")
                                : QStringLiteral("O banco de dados está na versão %1 e precisa ser atualizado para "
                                                 "a versão %2 (corvalis-admin migrate).")
                                      .arg(database)
                                      .arg(program),
                            DatabaseError::Kind::Schema);
    }
}

void MigrationRunner::ensureBookkeeping()
{
    if (!tableExists(m_connection, QStringLiteral("SCHEMA_VERSION"))) {
        m_connection.executeDefinition(QStringLiteral("CREATE TABLE SCHEMA_VERSION ("
                                                      " VERSION INTEGER NOT NULL PRIMARY KEY,"
                                                      " NM_ARQUIVO VARCHAR(200) NOT NULL,"
                                                      " DT_APLICACAO TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL)"));
    }
    if (!tableExists(m_connection, QStringLiteral("SCHEMA_ROTINAS"))) {
        m_connection.executeDefinition(QStringLiteral("CREATE TABLE SCHEMA_ROTINAS ("
                                                      " NOME VARCHAR(63) NOT NULL PRIMARY KEY,"
                                                      " CHECKSUM VARCHAR(64) NOT NULL,"
                                                      " DT_APLICACAO TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL)"));
    }
    // Migrations whose definitions are in while their data is not yet.
    if (!tableExists(m_connection, QStringLiteral("SCHEMA_VERSION_DEFINICOES"))) {
        m_connection.executeDefinition(QStringLiteral("CREATE TABLE SCHEMA_VERSION_DEFINICOES ("
                                                      " VERSION INTEGER NOT NULL PRIMARY KEY)"));
    }
}

void MigrationRunner::applyMigration(const SchemaScripts::Migration &migration)
{
    // A file runs in one transaction, so that one failing half-way leaves
    // nothing of itself behind and its version unrecorded, and the next run
    // starts it again from the top. Firebird applies definitions only at
    // commit, though: a file that defines a table and fills it (in that
    // order) runs its definitions in a first transaction, which records that
    // they are in, and its data with the version in a second; a run after a
    // failure of the second goes on from there.
    QStringList definitions;
    QStringList data;
    for (const QString &statement : SqlScriptSplitter::split(migration.text))
        (isDefinition(statement) ? definitions : data) << statement;
    const bool definitionsIn
        = m_connection
              .scalar(QStringLiteral("SELECT 1 FROM SCHEMA_VERSION_DEFINICOES WHERE VERSION = ?"), {migration.version})
              .isValid();
    const auto run = [&](const QStringList &statements, bool last) {
        Transaction transaction(m_connection);
        for (const QString &statement : statements) {
            try {
                m_connection.executeDefinition(statement);
            } catch (const DatabaseError &error) {
                throw DatabaseError(QStringLiteral("Falha ao aplicar %1 ao banco de dados, no comando: %2")
                                        .arg(migration.fileName, firstLine(statement)),
                                    DatabaseError::Kind::Schema, error.detail());
            }
        }
        if (last) {
            m_connection.execute(QStringLiteral("DELETE FROM SCHEMA_VERSION_DEFINICOES WHERE VERSION = ?"),
                                 {migration.version});
            m_connection.execute(QStringLiteral("INSERT INTO SCHEMA_VERSION (VERSION, NM_ARQUIVO) VALUES (?, ?)"),
                                 {migration.version, migration.fileName});
        } else {
            m_connection.execute(QStringLiteral("INSERT INTO SCHEMA_VERSION_DEFINICOES (VERSION) VALUES (?)"),
                                 {migration.version});
        }
        try {
            transaction.commit();
        } catch (const DatabaseError &error) {
            throw DatabaseError(QStringLiteral("Falha ao aplicar %1 ao banco de dados.").arg(migration.fileName),
                                DatabaseError::Kind::Schema, error.detail());
        }
    };
    if (data.isEmpty() || definitions.isEmpty()) {
        run(definitionsIn ? data : definitions + data, true);
        return;
    }
    if (!definitionsIn)
        run(definitions, false);
    run(data, true);
}

int MigrationRunner::applyRoutines(const Progress &progress)
{
    QHash<QString, QString> applied;
    const RowSet rows = m_connection.select(QStringLiteral("SELECT NOME, CHECKSUM FROM SCHEMA_ROTINAS"));
    for (const QVariantList &row : rows.rows())
        applied.insert(row.at(0).toString().trimmed(), row.at(1).toString().trimmed());

    QList<SchemaScripts::Routine> pending;
    for (const SchemaScripts::Routine &routine : m_scripts.routines()) {
        if (applied.value(routine.name) != routine.checksum)
            pending << routine;
    }

    // A routine may use another one; retry the failed ones while any progress
    // is made, so the file names need not encode the order.
    int count = 0;
    QHash<QString, QString> errors;
    while (!pending.isEmpty()) {
        QList<SchemaScripts::Routine> failed;
        for (const SchemaScripts::Routine &routine : pending) {
            try {
                // The routine and its checksum together, or neither.
                Transaction transaction(m_connection);
                for (const QString &statement : SqlScriptSplitter::split(routine.text))
                    m_connection.executeDefinition(statement);
                m_connection.execute(
                    QStringLiteral("UPDATE OR INSERT INTO SCHEMA_ROTINAS (NOME, CHECKSUM, DT_APLICACAO) "
                                   "VALUES (?, ?, CURRENT_TIMESTAMP) MATCHING (NOME)"),
                    {routine.name, routine.checksum});
                transaction.commit();
                ++count;
                if (progress)
                    progress(routine.name);
            } catch (const DatabaseError &error) {
                errors.insert(routine.name, error.detail());
                failed << routine;
            }
        }
        if (failed.size() == pending.size()) {
            // Report a routine that failed on its own, not one that only
            // waited for another.
            SchemaScripts::Routine first = failed.constFirst();
            for (const SchemaScripts::Routine &routine : failed) {
                if (!errors.value(routine.name).contains(u"unknown", Qt::CaseInsensitive)) {
                    first = routine;
                    break;
                }
            }
            throw DatabaseError(QStringLiteral("Falha ao aplicar a rotina %1 ao banco de dados.").arg(first.name),
                                DatabaseError::Kind::Schema, errors.value(first.name));
        }
        pending = failed;
    }
    return count;
}

MigrationRunner::Report MigrationRunner::migrate(const Progress &progress)
{
    Report report;
    report.fromVersion = databaseVersion();
    if (report.fromVersion > programVersion())
        ensureCompatible(); // throws: never touch a newer database

    ensureBookkeeping();
    const QSet<int> applied = appliedVersions();
    for (const SchemaScripts::Migration &migration : m_scripts.migrations()) {
        if (applied.contains(migration.version))
            continue;
        if (progress)
            progress(migration.fileName);
        applyMigration(migration);
        ++report.migrationsApplied;
    }
    report.routinesApplied = applyRoutines(progress);
    report.toVersion = databaseVersion();
    return report;
}

} // namespace corvalis
