#include "Connection.h"

#include "ConnectionFailure.h"
#include "DatabaseError.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace corvalis {

namespace {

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
{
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
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

void Connection::open()
{
    if (isOpen())
        return;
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
        throw ConnectionFailure::classify(error.databaseText() + u'\n' + error.driverText(), m_target,
                                          ConnectionFailure::Opening);
    }
}

void Connection::close()
{
    QSqlDatabase db = database();
    if (db.isOpen()) {
        if (m_depth > 0)
            db.rollback();
        db.close();
    }
    m_depth = 0;
    m_doomed = false;
}

bool Connection::isOpen() const
{
    return database().isOpen();
}

int Connection::execute(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = prepared(database(), sql, values);
    return query.numRowsAffected();
}

RowSet Connection::select(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = prepared(database(), sql, values);
    return RowSet::fromQuery(query);
}

QVariant Connection::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = prepared(database(), sql, values);
    if (!query.next())
        return {};
    return RowSet::read(query, 0, RowSet::fixedWidthText(query.record()).value(0));
}

void Connection::executeDefinition(const QString &sql)
{
    QSqlQuery query(database());
    if (!query.exec(sql))
        throw DatabaseError::fromSqlError(query.lastError(), sql);
}

void Connection::begin()
{
    if (m_depth == 0) {
        if (!database().transaction())
            throw DatabaseError::fromSqlError(database().lastError());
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
    if (m_doomed) {
        m_doomed = false;
        database().rollback();
        throw DatabaseError(QStringLiteral("A operação foi desfeita por uma falha anterior."));
    }
    QSqlDatabase db = database();
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        db.rollback();
        throw DatabaseError::fromSqlError(error);
    }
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
    database().rollback();
}

bool Connection::isEmbeddedEngine()
{
    const QVariant protocol = scalar(QStringLiteral("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS "
                                                    "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    return protocol.isNull();
}

Transaction::Transaction(Connection &connection)
    : m_connection(connection)
{
    m_connection.begin();
}

Transaction::~Transaction()
{
    if (!m_done)
        m_connection.rollback();
}

void Transaction::commit()
{
    m_done = true;
    m_connection.commit();
}

} // namespace corvalis
