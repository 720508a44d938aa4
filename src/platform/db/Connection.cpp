/*
 * Wraps one named connection of Qt's QIBASE driver. Reads outside a transaction go through Qt's
 * driver with bound parameters; writes, and every statement inside begin()/commit(), run through a
 * ClientTransaction that carries the lock timeout. begin, commit and rollback count nesting in
 * m_depth: only the outermost call starts or ends the ClientTransaction, and an inner rollback
 * sets m_doomed so the outer commit rolls back and throws instead. The StatementCache is handed to
 * each transaction while reuse is on, and is cleared before a definition statement runs or the
 * attachment closes. Transaction is the scope guard over begin, commit and rollback.
 */
#include "Connection.h"

#include "ClientTransaction.h"
#include "ConnectionFailure.h"
#include "DatabaseError.h"
#include "EventChannel.h"
#include "StatementCache.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace corvalis {

namespace {

// Forward-only because the rows are copied once. Values bind by position, the first to index 0.
// Throws DatabaseError carrying the statement if prepare or exec fails; the query returned has
// already run and stands before its first row.
QSqlQuery prepared(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DatabaseError::fromSqlError(query.lastError(), sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        throw DatabaseError::fromSqlError(query.lastError(), sql);
    return query;
}

} // namespace

Connection::Connection(const QString &connectionName, const DatabaseTarget &target)
    : m_name(connectionName)
    , m_target(target)
    , m_statements(std::make_unique<StatementCache>())
{
    // Only registers the connection under m_name; open() attaches. Host and port are set only for
    // a server target, so an embedded target attaches by path alone.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
    db.setDatabaseName(m_target.path);
    if (!m_target.isEmbedded()) {
        db.setHostName(m_target.host);
        db.setPort(m_target.port);
    }
    db.setUserName(m_target.user);
    db.setPassword(m_target.password);
}

Connection::~Connection()
{
    close();
    // After close, so that the name is free to be registered again.
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Connection::database() const
{
    // false: looking the connection up does not open it.
    return QSqlDatabase::database(m_name, false);
}

void Connection::open()
{
    if (isOpen())
        return;
    // Checked before the engine is asked, so the user's message names the missing path.
    if (m_target.isEmbedded() && !QFileInfo::exists(m_target.path)) {
        throw DatabaseError(QStringLiteral("O banco de dados %1 não existe.").arg(m_target.path),
                            DatabaseError::Kind::Connection);
    }
    QSqlDatabase db = database();
    if (!db.isValid()) {
        throw DatabaseError(QStringLiteral("O driver Firebird do Qt (QIBASE) não está instalado."),
                            DatabaseError::Kind::Configuration);
    }
    if (!db.open()) {
        const QSqlError error = db.lastError();
        // Both texts are joined so that classify can match phrases from either.
        throw ConnectionFailure::classify(error.databaseText() + u'\n' + error.driverText(), m_target,
                                          ConnectionFailure::Opening);
    }
}

bool Connection::answers()
{
    try {
        scalar(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
        return true;
    } catch (const DatabaseError &) {
        return false;
    }
}

void Connection::close()
{
    // The order matters: the open transaction is rolled back while the attachment still exists.
    // Depth and doom are reset so the next begin starts afresh.
    m_events.reset();
    m_transaction.reset(); // rolls back what was not committed
    QSqlDatabase db = database();
    // The prepared statements go before their attachment does.
    if (db.isOpen())
        m_statements->clear();
    m_statements->abandon();
    if (db.isOpen())
        db.close();
    m_depth = 0;
    m_doomed = false;
}

bool Connection::isOpen() const
{
    return database().isOpen();
}

int Connection::execute(const QString &sql, const QVariantList &values)
{
    // Inside a transaction the write joins it and is committed only with it.
    if (m_transaction)
        return m_transaction->execute(sql, values);
    // A write of its own: in a transaction of its own, with the lock timeout.
    Transaction transaction(*this);
    const int affected = m_transaction->execute(sql, values);
    transaction.commit();
    return affected;
}

RowSet Connection::select(const QString &sql, const QVariantList &values)
{
    // A read outside a transaction goes through Qt's driver: it takes neither the lock timeout nor
    // the statement cache.
    if (m_transaction)
        return m_transaction->select(sql, values);
    QSqlQuery query = prepared(database(), sql, values);
    return RowSet::fromQuery(query);
}

QVariant Connection::scalar(const QString &sql, const QVariantList &values)
{
    if (m_transaction)
        return m_transaction->select(sql, values).value(0, 0);
    QSqlQuery query = prepared(database(), sql, values);
    // No row is either a fetch error, thrown, or an empty result, answered as a null value.
    if (!query.next()) {
        if (query.lastError().isValid())
            throw DatabaseError::fromSqlError(query.lastError(), sql);
        return {};
    }
    return RowSet::read(query, 0, RowSet::fixedWidthText(query.record()).value(0));
}

void Connection::executeDefinition(const QString &sql)
{
    if (m_transaction) {
        // executeImmediate clears the statement caches itself before running.
        m_transaction->executeImmediate(sql);
        return;
    }
    // Statements kept prepared hold the tables they name.
    if (isOpen())
        m_statements->clear();
    // exec with the text alone binds nothing.
    QSqlQuery query(database());
    if (!query.exec(sql))
        throw DatabaseError::fromSqlError(query.lastError(), sql);
}

void Connection::begin()
{
    // Only the outermost begin starts a transaction; the lock timeout and reuse setting are read
    // here, so changes take effect from the next one. Example: begin, begin, rollback (depth 1,
    // doomed), commit (depth 0, rolled back, throws).
    if (m_depth == 0) {
        if (!isOpen())
            throw DatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."),
                                DatabaseError::Kind::Connection);
        m_transaction = std::make_unique<ClientTransaction>(database(), m_lockTimeout,
                                                            m_reuseStatements ? m_statements.get() : nullptr);
        m_doomed = false;
    }
    ++m_depth;
}

void Connection::commit()
{
    if (m_depth <= 0)
        return;
    if (m_depth > 1) {
        --m_depth;
        return;
    }
    m_depth = 0;
    // Moved out first, so m_transaction is empty whether the commit succeeds or throws.
    const std::unique_ptr<ClientTransaction> transaction = std::move(m_transaction);
    if (m_doomed) {
        m_doomed = false;
        transaction->rollback();
        throw DatabaseError(QStringLiteral("A operação foi desfeita por uma falha anterior."));
    }
    transaction->commit();
}

void Connection::rollback()
{
    if (m_depth <= 0)
        return;
    if (m_depth > 1) {
        // An inner step failed: the whole transaction must not commit.
        --m_depth;
        m_doomed = true;
        return;
    }
    m_depth = 0;
    m_doomed = false;
    const std::unique_ptr<ClientTransaction> transaction = std::move(m_transaction);
    if (transaction)
        transaction->rollback();
}

EventChannel &Connection::events()
{
    if (!m_events) {
        if (!isOpen())
            throw DatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."),
                                DatabaseError::Kind::Connection);
        // Created at the first call on an attachment of its own and kept until close resets it.
        m_events = std::make_unique<EventChannel>(m_target);
    }
    return *m_events;
}

int Connection::statementsPrepared() const
{
    return m_statements->prepareCount();
}

void Connection::setStatementReuse(bool on)
{
    m_reuseStatements = on;
    // Turning reuse off frees the statements kept now; turning it on acts from the next begin.
    if (!on && isOpen())
        m_statements->clear();
}

bool Connection::isEmbeddedEngine()
{
    const QVariant protocol = scalar(QStringLiteral("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS "
                                                    "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    // A null protocol means the attachment used no network protocol: the engine runs in this
    // process.
    return protocol.isNull();
}

Transaction::Transaction(Connection &connection)
    : m_connection(connection)
{
    // Inside an outer transaction this only deepens the nesting.
    m_connection.begin();
}

Transaction::~Transaction()
{
    // Nested, this rollback dooms the outer transaction instead of ending it.
    if (!m_done)
        m_connection.rollback();
}

void Transaction::commit()
{
    // Set first: a commit that throws has already ended the transaction, so the destructor must
    // not roll back again.
    m_done = true;
    m_connection.commit();
}

} // namespace corvalis
