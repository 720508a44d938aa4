#include "ClientTransaction.h"

#include "ClientSqlda.h"
#include "DatabaseError.h"
#include "FirebirdClient.h"
#include "PositionalStatement.h"

#include <QSqlDriver>

#include <ibase.h>

#include <memory>
#include <unordered_map>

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

// A statement handle freed on every path.
class StatementHandle
{
public:
    explicit StatementHandle(isc_db_handle *db)
    {
        ISC_STATUS_ARRAY status {};
        if (isc_dsql_allocate_statement(status, db, &m_handle))
            fail(status);
    }
    ~StatementHandle()
    {
        ISC_STATUS_ARRAY status {};
        isc_dsql_free_statement(status, &m_handle, DSQL_drop);
    }
    StatementHandle(const StatementHandle &) = delete;
    StatementHandle &operator=(const StatementHandle &) = delete;
    isc_stmt_handle *get() { return &m_handle; }

private:
    isc_stmt_handle m_handle = 0;
};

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

// A statement that writes, prepared once in the transaction and run again
// for every row written with it (a month of statistics, a cascade of
// interdictions), its parameters rebound each time.
struct PreparedWrite
{
    explicit PreparedWrite(isc_db_handle *db)
        : statement(db)
    { }
    StatementHandle statement;
    ClientSqlda in;
    ClientSqlda out;
    int type = 0;
};

struct ClientTransaction::Handles
{
    QSqlDatabase database;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // By the statement's text; a transaction runs a handful of them.
    std::unordered_map<QString, std::unique_ptr<PreparedWrite>> writes;
};

namespace {

// Statements whose handle can be run again as it stands: no cursor to close,
// nothing the engine changes when it runs them.
bool reusable(int type)
{
    return type == isc_info_sql_stmt_insert || type == isc_info_sql_stmt_update || type == isc_info_sql_stmt_delete
        || type == isc_info_sql_stmt_exec_procedure;
}

constexpr std::size_t MaxPreparedWrites = 64;

} // namespace

ClientTransaction::ClientTransaction(const QSqlDatabase &database, int lockTimeoutSeconds)
    : m_handles(std::make_unique<Handles>())
{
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

RowSet ClientTransaction::run(const QString &givenSql, const QVariantList &givenValues, int *affected)
{
    const PositionalStatement positional = PositionalStatement::from(givenSql, givenValues);
    const QString &sql = positional.sql;
    const QVariantList &values = positional.values;
    Handles &h = *m_handles;
    ISC_STATUS_ARRAY status {};
    // A write prepared earlier in this transaction runs again as it is;
    // anything else is prepared here, and kept only when it may be reused.
    std::unique_ptr<PreparedWrite> fresh;
    PreparedWrite *prepared = nullptr;
    if (const auto found = h.writes.find(sql); found != h.writes.end()) {
        prepared = found->second.get();
    } else {
        fresh = std::make_unique<PreparedWrite>(&h.db);
        const QByteArray text = sql.toUtf8();
        if (isc_dsql_prepare(status, &h.tr, fresh->statement.get(), 0, text.constData(), SQL_DIALECT_V6,
                             static_cast<XSQLDA *>(fresh->out.sqlda())))
            fail(status, sql);
        describe(fresh->statement.get(), fresh->out, false, sql);
        describe(fresh->statement.get(), fresh->in, true, sql);
        fresh->type = statementType(fresh->statement.get(), sql);
        prepared = fresh.get();
    }
    isc_stmt_handle *statement = prepared->statement.get();
    ClientSqlda &in = prepared->in;
    ClientSqlda &out = prepared->out;
    const int type = prepared->type;
    in.bind(values, [&](const QByteArray &bytes, void *quad) {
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
    });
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

    auto *input = static_cast<XSQLDA *>(in.sqlda());
    auto *output = static_cast<XSQLDA *>(out.sqlda());
    QList<QVariantList> rows;
    auto readRow = [&] {
        QVariantList row;
        row.reserve(out.count());
        for (int i = 0; i < out.count(); ++i)
            row << out.value(i, readBlob);
        rows << std::move(row);
    };
    const auto failed = [&] {
        const qint64 other = concurrentTransaction(status);
        fail(status, sql, other > 0 && stillRunning(h.database, other));
    };
    if (type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd) {
        if (isc_dsql_execute(status, &h.tr, statement, SQL_DIALECT_V6, input))
            failed();
        ISC_STATUS rc = 0;
        while ((rc = isc_dsql_fetch(status, statement, SQL_DIALECT_V6, output)) == 0)
            readRow();
        if (rc != 100)
            failed();
    } else if (out.count() > 0) {
        // EXECUTE PROCEDURE, INSERT ... RETURNING: one row at most.
        if (isc_dsql_execute2(status, &h.tr, statement, SQL_DIALECT_V6, input, output))
            failed();
        readRow();
    } else if (isc_dsql_execute(status, &h.tr, statement, SQL_DIALECT_V6, input)) {
        failed();
    }
    if (affected)
        *affected = rowsAffected(statement, sql);
    if (fresh && reusable(type) && h.writes.size() < MaxPreparedWrites)
        h.writes.emplace(sql, std::move(fresh));
    return RowSet(out.names(), std::move(rows));
}

} // namespace corvalis
