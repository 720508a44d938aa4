#include "ClientTransaction.h"

#include "ClientSqlda.h"
#include "DatabaseError.h"
#include "FirebirdClient.h"
#include "PositionalStatement.h"
#include "PreparedStatement.h"
#include "StatementCache.h"

#include <QSqlDriver>

#include <ibase.h>

#include <memory>

namespace corvalis {

namespace {

// Firebird 3 ends a wait for a row that has outlived the lock timeout with
// the same update conflict it reports when the other transaction committed
// meanwhile. The other transaction's number comes with it: still running, it
// holds the row yet (a timeout); ended, running again will see its work.
qint64 concurrentTransaction(const ISC_STATUS *status)
{
    bool conflict = false;
    for (const ISC_STATUS *s = status; s[0] == isc_arg_gds && s[1] != 0;) {
        const ISC_STATUS code = s[1];
        conflict = conflict || code == isc_update_conflict || code == isc_deadlock || code == isc_lock_conflict;
        s += 2;
        if (code == isc_concurrent_transaction && s[0] == isc_arg_number)
            return conflict ? qint64(s[1]) : 0;
        // Numbers past 32 bits come as text.
        if (code == isc_concurrent_transaction && s[0] == isc_arg_string)
            return conflict ? QByteArray(reinterpret_cast<const char *>(s[1])).toLongLong() : 0;
        while (s[0] != isc_arg_end && s[0] != isc_arg_gds)
            s += s[0] == isc_arg_cstring ? 3 : 2;
    }
    return 0;
}

[[noreturn]] void fail(const ISC_STATUS *status, const QString &sql = {}, bool timedOut = false)
{
    QString detail = FirebirdClient::statusText(status);
    if (timedOut)
        detail = QStringLiteral("lock time-out: ") + detail;
    if (!sql.isEmpty())
        detail += u"\n\n" + sql.simplified();
    DatabaseError error(QStringLiteral("O banco de dados recusou a operação."), DatabaseError::Kind::Statement, detail);
    if (error.isLockTimeout())
        throw DatabaseError(QStringLiteral("O leito ou a internação está em uso em outra estação de trabalho. Nada "
                                           "foi gravado; tente novamente em instantes."),
                            DatabaseError::Kind::Statement, detail);
    throw error;
}

int statementType(isc_stmt_handle *statement, const QString &sql)
{
    ISC_STATUS_ARRAY status {};
    const char items[] = {isc_info_sql_stmt_type};
    char buffer[16] {};
    if (isc_dsql_sql_info(status, statement, sizeof items, items, sizeof buffer, buffer))
        fail(status, sql);
    if (buffer[0] != isc_info_sql_stmt_type)
        return 0;
    const short length = short(isc_vax_integer(buffer + 1, 2));
    return int(isc_vax_integer(buffer + 3, length));
}

int rowsAffected(isc_stmt_handle *statement, const QString &sql)
{
    ISC_STATUS_ARRAY status {};
    const char items[] = {isc_info_sql_records};
    char buffer[64] {};
    if (isc_dsql_sql_info(status, statement, sizeof items, items, sizeof buffer, buffer))
        fail(status, sql);
    if (buffer[0] != isc_info_sql_records)
        return 0;
    int count = 0;
    const char *p = buffer + 3;
    while (p < buffer + sizeof buffer && *p != isc_info_end) {
        const char item = *p;
        const short length = short(isc_vax_integer(p + 1, 2));
        const int value = int(isc_vax_integer(p + 3, length));
        if (item == isc_info_req_insert_count || item == isc_info_req_update_count || item == isc_info_req_delete_count)
            count += value;
        p += 3 + length;
    }
    return count;
}

void describe(isc_stmt_handle *statement, ClientSqlda &sqlda, bool input, const QString &sql)
{
    ISC_STATUS_ARRAY status {};
    auto run = [&] {
        auto *da = static_cast<XSQLDA *>(sqlda.sqlda());
        return input ? isc_dsql_describe_bind(status, statement, SQL_DIALECT_V6, da)
                     : isc_dsql_describe(status, statement, SQL_DIALECT_V6, da);
    };
    if (run())
        fail(status, sql);
    if (sqlda.count() > sqlda.capacity()) {
        sqlda.resize(sqlda.count());
        if (run())
            fail(status, sql);
    }
    sqlda.allocate();
}

} // namespace

struct ClientTransaction::Handles
{
    QSqlDatabase database;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // The attachment's cache, if given; `chosen` is the one this transaction
    // runs through, settled by its first statement.
    StatementCache *shared = nullptr;
    StatementCache local;
    StatementCache *chosen = nullptr;
};

namespace {

// Statements whose handle can be run again as it stands, by any later
// transaction of the attachment (a query's cursor is closed after its rows).
bool reusable(int type)
{
    return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd
        || type == isc_info_sql_stmt_insert || type == isc_info_sql_stmt_update || type == isc_info_sql_stmt_delete
        || type == isc_info_sql_stmt_exec_procedure;
}

// What a statement prepared before the tables or routines it names changed
// may answer when run again: it is prepared again, once.
bool staleStatement(const ISC_STATUS *status)
{
    for (const ISC_STATUS *s = status; s[0] == isc_arg_gds && s[1] != 0;) {
        const ISC_STATUS code = s[1];
        if (code == isc_bad_stmt_handle || code == isc_req_sync || code == isc_obsolete_metadata
            || code == isc_no_meta_update || code == isc_dsql_cursor_open_err)
            return true;
        s += 2;
        while (s[0] != isc_arg_end && s[0] != isc_arg_gds)
            s += s[0] == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

// The schema's change count: every definition statement moves it.
const QString SchemaStampSql = QStringLiteral("SELECT NR_ALTERACOES FROM INT_ESQUEMA_VERSAO");

} // namespace

ClientTransaction::ClientTransaction(const QSqlDatabase &database, int lockTimeoutSeconds, StatementCache *statements)
    : m_handles(std::make_unique<Handles>())
{
    m_handles->shared = statements;
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    if (!database.isOpen() || !handle.canConvert<uint>())
        throw DatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."),
                            DatabaseError::Kind::Connection);
    m_handles->database = database;
    m_handles->db = isc_db_handle(handle.toUInt());

    QByteArray tpb;
    tpb.append(char(isc_tpb_version3)).append(char(isc_tpb_write)).append(char(isc_tpb_concurrency));
    if (lockTimeoutSeconds > 0) {
        tpb.append(char(isc_tpb_wait)).append(char(isc_tpb_lock_timeout)).append(char(4));
        for (int shift = 0; shift < 32; shift += 8)
            tpb.append(char((lockTimeoutSeconds >> shift) & 0xFF));
    } else {
        tpb.append(char(isc_tpb_nowait));
    }
    ISC_STATUS_ARRAY status {};
    if (isc_start_transaction(status, &m_handles->tr, 1, &m_handles->db, short(tpb.size()), tpb.constData()))
        fail(status);
}

ClientTransaction::~ClientTransaction()
{
    if (m_handles->tr) {
        ISC_STATUS_ARRAY status {};
        isc_rollback_transaction(status, &m_handles->tr);
    }
}

void ClientTransaction::commit()
{
    ISC_STATUS_ARRAY status {};
    if (isc_commit_transaction(status, &m_handles->tr)) {
        // Nothing of it stays: a transaction that cannot commit is undone.
        ISC_STATUS_ARRAY ignored {};
        isc_rollback_transaction(ignored, &m_handles->tr);
        m_handles->tr = 0;
        fail(status);
    }
    m_handles->tr = 0;
}

void ClientTransaction::rollback()
{
    if (!m_handles->tr)
        return;
    // Never fails: a transaction the engine cannot roll back now (the
    // connection is gone) is undone by the engine itself, and nothing of it
    // was ever committed.
    ISC_STATUS_ARRAY status {};
    isc_rollback_transaction(status, &m_handles->tr);
    m_handles->tr = 0;
}

int ClientTransaction::execute(const QString &sql, const QVariantList &values)
{
    int affected = 0;
    run(sql, values, &affected);
    return affected;
}

RowSet ClientTransaction::select(const QString &sql, const QVariantList &values)
{
    return run(sql, values, nullptr);
}

void ClientTransaction::executeImmediate(const QString &sql)
{
    // A statement kept prepared holds the tables it names: the attachment's
    // own definition statement must not find them in use.
    if (m_handles->shared && m_handles->shared->attachment() == unsigned(m_handles->db))
        m_handles->shared->clear();
    m_handles->local.clear();
    const QByteArray text = sql.toUtf8();
    ISC_STATUS_ARRAY status {};
    if (isc_dsql_execute_immediate(status, &m_handles->db, &m_handles->tr, 0, text.constData(), SQL_DIALECT_V6,
                                   nullptr))
        fail(status, sql);
}

bool ClientTransaction::stillRunning(const QSqlDatabase &database, qint64 transaction)
{
    try {
        ClientTransaction look(database, 0);
        return look.select(QStringLiteral("SELECT 1 FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = ?"), {transaction})
                   .size()
            > 0;
    } catch (const DatabaseError &) {
        return false;
    }
}

StatementCache &ClientTransaction::cache()
{
    Handles &h = *m_handles;
    if (h.chosen)
        return *h.chosen;
    h.chosen = &h.local;
    if (!h.shared)
        return *h.chosen;
    StatementCache &shared = *h.shared;
    if (shared.attachment() != unsigned(h.db)) {
        // The connection was opened again: the old statements went with the
        // old attachment.
        shared.abandon();
        shared.setAttachment(unsigned(h.db));
    }
    qint64 stamp = -1;
    try {
        stamp = runOn(shared, SchemaStampSql, {}, nullptr).value(0, 0).toLongLong();
    } catch (const DatabaseError &) {
        // A database whose schema predates the change count: nothing kept
        // past this transaction.
        shared.clear();
        return *h.chosen;
    }
    if (shared.schemaStamp() != stamp) {
        // The count's own table never changes: its statement stays.
        shared.clear(SchemaStampSql);
        shared.setSchemaStamp(stamp);
    }
    h.chosen = &shared;
    return shared;
}

RowSet ClientTransaction::run(const QString &sql, const QVariantList &values, int *affected)
{
    return runOn(cache(), sql, values, affected);
}

RowSet ClientTransaction::runOn(StatementCache &cache, const QString &givenSql, const QVariantList &givenValues,
                                int *affected)
{
    const PositionalStatement positional = PositionalStatement::from(givenSql, givenValues);
    const QString &sql = positional.sql;
    const QVariantList &values = positional.values;
    Handles &h = *m_handles;
    ISC_STATUS_ARRAY status {};

    // A statement of the cache runs again as it is; anything else is
    // prepared here, and kept when it may run again.
    std::unique_ptr<PreparedStatement> fresh;
    const auto prepare = [&]() -> PreparedStatement * {
        auto statement = std::make_unique<PreparedStatement>();
        if (isc_dsql_allocate_statement(status, &h.db, &statement->handle))
            fail(status, sql);
        const QByteArray text = sql.toUtf8();
        if (isc_dsql_prepare(status, &h.tr, &statement->handle, 0, text.constData(), SQL_DIALECT_V6,
                             static_cast<XSQLDA *>(statement->out.sqlda())))
            fail(status, sql);
        describe(&statement->handle, statement->out, false, sql);
        describe(&statement->handle, statement->in, true, sql);
        statement->type = statementType(&statement->handle, sql);
        cache.countPrepare();
        if (reusable(statement->type))
            return cache.keep(sql, std::move(statement));
        fresh = std::move(statement);
        return fresh.get();
    };
    PreparedStatement *prepared = cache.find(sql);
    bool kept = prepared != nullptr;
    if (!prepared)
        prepared = prepare();

    const auto writeBlob = [&](const QByteArray &bytes, void *quad) {
        ISC_STATUS_ARRAY s {};
        isc_blob_handle blob = 0;
        auto *id = static_cast<ISC_QUAD *>(quad);
        if (isc_create_blob2(s, &h.db, &h.tr, &blob, id, 0, nullptr))
            fail(s, sql);
        for (qsizetype at = 0; at < bytes.size(); at += 32000) {
            const auto length = static_cast<unsigned short>(qMin<qsizetype>(32000, bytes.size() - at));
            if (isc_put_segment(s, &blob, length, bytes.constData() + at))
                fail(s, sql);
        }
        if (isc_close_blob(s, &blob))
            fail(s, sql);
    };
    const ClientSqlda::BlobReader readBlob = [&](const void *quad) {
        ISC_STATUS_ARRAY s {};
        isc_blob_handle blob = 0;
        ISC_QUAD id = *static_cast<const ISC_QUAD *>(quad);
        if (isc_open_blob2(s, &h.db, &h.tr, &blob, &id, 0, nullptr))
            fail(s, sql);
        QByteArray bytes;
        char chunk[8192];
        for (;;) {
            unsigned short got = 0;
            const ISC_STATUS rc = isc_get_segment(s, &blob, &got, sizeof chunk, chunk);
            if (rc != 0 && rc != isc_segment)
                break;
            bytes.append(chunk, got);
        }
        if (s[1] != 0 && s[1] != isc_segstr_eof && s[1] != isc_segment)
            fail(s, sql);
        ISC_STATUS_ARRAY closing {};
        isc_close_blob(closing, &blob);
        return bytes;
    };

    QList<QVariantList> rows;
    int counted = -1;
    // Runs the statement; false (with `status`) when the engine refused it.
    const auto attempt = [&](PreparedStatement &p) {
        rows.clear();
        p.in.bind(values, writeBlob);
        auto *input = static_cast<XSQLDA *>(p.in.sqlda());
        auto *output = static_cast<XSQLDA *>(p.out.sqlda());
        const auto readRow = [&] {
            QVariantList row;
            row.reserve(p.out.count());
            for (int i = 0; i < p.out.count(); ++i)
                row << p.out.value(i, readBlob);
            rows << std::move(row);
        };
        if (p.type == isc_info_sql_stmt_select || p.type == isc_info_sql_stmt_select_for_upd) {
            if (isc_dsql_execute(status, &h.tr, &p.handle, SQL_DIALECT_V6, input))
                return false;
            // The cursor is closed on every way out, so that the statement
            // can run again in this transaction or a later one.
            struct Cursor
            {
                isc_stmt_handle *handle;
                ~Cursor()
                {
                    ISC_STATUS_ARRAY ignored {};
                    isc_dsql_free_statement(ignored, handle, DSQL_close);
                }
            } cursor {&p.handle};
            ISC_STATUS rc = 0;
            while ((rc = isc_dsql_fetch(status, &p.handle, SQL_DIALECT_V6, output)) == 0)
                readRow();
            if (rc != 100)
                return false;
            if (affected)
                counted = rowsAffected(&p.handle, sql);
            return true;
        }
        if (p.out.count() > 0) {
            // EXECUTE PROCEDURE, INSERT ... RETURNING: one row at most.
            if (isc_dsql_execute2(status, &h.tr, &p.handle, SQL_DIALECT_V6, input, output))
                return false;
            readRow();
            return true;
        }
        return isc_dsql_execute(status, &h.tr, &p.handle, SQL_DIALECT_V6, input) == 0;
    };
    bool ran = attempt(*prepared);
    if (!ran && kept && staleStatement(status)) {
        // A failed statement leaves nothing written: prepared again, it runs
        // once more.
        cache.evict(sql);
        kept = false;
        prepared = prepare();
        ran = attempt(*prepared);
    }
    if (!ran) {
        const qint64 other = concurrentTransaction(status);
        fail(status, sql, other > 0 && stillRunning(h.database, other));
    }
    if (affected)
        *affected = counted >= 0 ? counted : rowsAffected(&prepared->handle, sql);
    return RowSet(prepared->out.names(), std::move(rows));
}

} // namespace corvalis
