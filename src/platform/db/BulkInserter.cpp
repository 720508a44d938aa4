/*
 * Writes rows through Firebird's C API on an attachment of its own. open() attaches with the
 * target's user, optional password and the UTF8 character set, then starts one write transaction.
 * prepare() compiles a statement in that transaction, describes its input parameters and gives
 * each a buffer and null flag; execute() converts one row's values into those buffers and runs the
 * statement. commit() and rollback() use the retaining forms, so the transaction handle and the
 * prepared statements stay usable afterwards. Handles and the status vector are shared by every
 * call, and client failures become DatabaseError through fail().
 */
#include "BulkInserter.h"

#include "ConnectionFailure.h"
#include "DatabaseError.h"
#include "FirebirdClient.h"
#include "FirebirdTime.h"

#include <QDateTime>

#include <ibase.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace corvalis {

// A zero handle means not attached or no transaction; the destructor and rollback() check this
// before calling the client library.
struct BulkInserter::Handles
{
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    ISC_STATUS_ARRAY status {};
};

// Each XSQLVAR's sqldata and sqlind point into buffers and nulls, so those vectors must not be
// resized after prepare(). Holding the Statement by shared_ptr keeps its address fixed while the
// list grows.
struct BulkInserter::Statement
{
    isc_stmt_handle handle = 0;
    std::vector<char> xsqlda; // XSQLDA storage
    std::vector<std::vector<char>> buffers;
    std::vector<short> nulls;
    XSQLDA *sqlda() { return reinterpret_cast<XSQLDA *>(xsqlda.data()); }
};

namespace {

std::vector<char> allocateSqlda(short count)
{
    // XSQLDA_LENGTH gives the bytes for the header plus n XSQLVARs; at least one slot is kept so a
    // statement without parameters still has a valid descriptor, and sqln records that capacity.
    std::vector<char> storage(XSQLDA_LENGTH(count > 0 ? count : 1), 0);
    auto *sqlda = reinterpret_cast<XSQLDA *>(storage.data());
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = count > 0 ? count : 1;
    return storage;
}

using FirebirdTime::toDate;
using FirebirdTime::toTimestamp;

} // namespace

BulkInserter::BulkInserter(const DatabaseTarget &target)
    : m_target(target)
    , m_handles(std::make_unique<Handles>())
{ }

BulkInserter::~BulkInserter()
{
    // A local status vector: failures during cleanup are ignored, and nothing here throws.
    ISC_STATUS_ARRAY status {};
    for (const std::shared_ptr<Statement> &s : m_statements) {
        if (s->handle)
            isc_dsql_free_statement(status, &s->handle, DSQL_drop);
    }
    if (m_handles->tr)
        isc_rollback_transaction(status, &m_handles->tr);
    if (m_handles->db)
        isc_detach_database(status, &m_handles->db);
}

void BulkInserter::fail(const QString &what)
{
    const QString detail = FirebirdClient::statusText(m_handles->status);
    throw DatabaseError(what, DatabaseError::Kind::Statement, detail);
}

void BulkInserter::open()
{
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    // Each parameter-block item is a tag byte, a one-byte length and the value bytes.
    auto add = [&dpb](char tag, const QByteArray &value) { dpb.append(tag).append(char(value.size())).append(value); };
    add(char(isc_dpb_user_name), m_target.user.toUtf8());
    if (!m_target.password.isEmpty())
        add(char(isc_dpb_password), m_target.password.toUtf8());
    add(char(isc_dpb_lc_ctype), QByteArrayLiteral("UTF8"));
    const QByteArray name = m_target.connectionString().toUtf8();
    // Attach failures go through ConnectionFailure::classify rather than being reported as
    // statement errors.
    if (isc_attach_database(m_handles->status, short(name.size()), name.constData(), &m_handles->db, short(dpb.size()),
                            dpb.constData())) {
        throw ConnectionFailure::classify(FirebirdClient::statusText(m_handles->status), m_target,
                                          ConnectionFailure::Opening);
    }
    // Write access, concurrency (snapshot) isolation, and waiting on lock conflicts instead of
    // failing at once.
    static char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait};
    if (isc_start_transaction(m_handles->status, &m_handles->tr, 1, &m_handles->db, short(sizeof tpb), tpb))
        fail(QStringLiteral("Não foi possível iniciar a carga."));
}

void BulkInserter::commit()
{
    // The retaining commit keeps the transaction context, so statements prepared in it keep
    // executing without another open().
    if (isc_commit_retaining(m_handles->status, &m_handles->tr))
        fail(QStringLiteral("Não foi possível gravar a carga."));
}

void BulkInserter::rollback()
{
    // Before open() there is no transaction, and this does nothing.
    if (m_handles->tr && isc_rollback_retaining(m_handles->status, &m_handles->tr))
        fail(QStringLiteral("Não foi possível desfazer a carga."));
}

int BulkInserter::prepare(const QString &sql)
{
    auto s = std::make_shared<Statement>();
    if (isc_dsql_allocate_statement(m_handles->status, &m_handles->db, &s->handle))
        fail(QStringLiteral("Não foi possível preparar a carga."));
    const QByteArray text = sql.toUtf8();
    if (isc_dsql_prepare(m_handles->status, &m_handles->tr, &s->handle, 0, text.constData(), SQL_DIALECT_V6, nullptr))
        fail(QStringLiteral("Comando de carga inválido: %1").arg(sql));
    // The statement is described first with one slot; sqld then gives the real count. With 5
    // parameters sqld is 5, above sqln 1, so the descriptor is reallocated for 5 and described
    // again.
    s->xsqlda = allocateSqlda(1);
    if (isc_dsql_describe_bind(m_handles->status, &s->handle, SQL_DIALECT_V6, s->sqlda()))
        fail(QStringLiteral("Não foi possível descrever a carga."));
    const short count = s->sqlda()->sqld;
    if (count > s->sqlda()->sqln) {
        s->xsqlda = allocateSqlda(count);
        if (isc_dsql_describe_bind(m_handles->status, &s->handle, SQL_DIALECT_V6, s->sqlda()))
            fail(QStringLiteral("Não foi possível descrever a carga."));
    }
    s->buffers.resize(size_t(count));
    s->nulls.assign(size_t(count), 0);
    for (short i = 0; i < count; ++i) {
        XSQLVAR &var = s->sqlda()->sqlvar[i];
        // Setting the low bit makes the library read each parameter's null flag.
        var.sqltype = short(var.sqltype | 1); // every parameter may be null
        const short type = short(var.sqltype & ~1);
        // VARYING buffers get two extra bytes for the length that precedes the text.
        const size_t size = type == SQL_VARYING ? size_t(var.sqllen) + 2 : size_t(var.sqllen);
        s->buffers[size_t(i)].assign(size, 0);
        var.sqldata = s->buffers[size_t(i)].data();
        var.sqlind = &s->nulls[size_t(i)];
    }
    m_statements << s;
    // The handle is an index into m_statements, which only grows, so it stays valid for the
    // inserter's lifetime.
    return int(m_statements.size()) - 1;
}

void BulkInserter::execute(int statement, const QVariantList &values)
{
    Statement &s = *m_statements.at(statement);
    XSQLDA *sqlda = s.sqlda();
    if (values.size() != sqlda->sqld)
        throw DatabaseError(
            QStringLiteral("A carga recebeu %1 valores para %2 parâmetros.").arg(values.size()).arg(sqlda->sqld));
    for (short i = 0; i < sqlda->sqld; ++i) {
        XSQLVAR &var = sqlda->sqlvar[i];
        const QVariant &value = values.at(i);
        // Null or invalid values only set the indicator to -1; the buffer keeps whatever it held.
        if (value.isNull() || !value.isValid()) {
            *var.sqlind = -1;
            continue;
        }
        *var.sqlind = 0;
        const short type = short(var.sqltype & ~1);
        switch (type) {
        // Scaled numerics are stored as integers times ten to the minus scale: 3.14159 for a
        // parameter with scale -2 becomes 314.159, rounded to 314.
        case SQL_SHORT:
            *reinterpret_cast<short *>(var.sqldata)
                = short(std::llround(value.toDouble() * std::pow(10.0, -var.sqlscale)));
            break;
        case SQL_LONG:
            *reinterpret_cast<ISC_LONG *>(var.sqldata)
                = ISC_LONG(std::llround(value.toDouble() * std::pow(10.0, -var.sqlscale)));
            break;
        case SQL_INT64:
            *reinterpret_cast<ISC_INT64 *>(var.sqldata)
                = ISC_INT64(std::llround(value.toDouble() * std::pow(10.0, -var.sqlscale)));
            break;
        case SQL_DOUBLE:
            *reinterpret_cast<double *>(var.sqldata) = value.toDouble();
            break;
        case SQL_FLOAT:
            *reinterpret_cast<float *>(var.sqldata) = float(value.toDouble());
            break;
        case SQL_TIMESTAMP:
            *reinterpret_cast<ISC_TIMESTAMP *>(var.sqldata) = toTimestamp(value.toDateTime());
            break;
        case SQL_TYPE_DATE:
            *reinterpret_cast<ISC_DATE *>(var.sqldata) = toDate(value.toDate());
            break;
        case SQL_VARYING:
        case SQL_TEXT: {
            // Bytes are taken as UTF-8 text already (imports read them so).
            const QByteArray bytes
                = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
            // The limit is the parameter's declared byte length, checked on the UTF-8 bytes.
            if (bytes.size() > var.sqllen)
                throw DatabaseError(QStringLiteral("Texto longo demais para a carga: %1").arg(value.toString()));
            // VARYING takes a two-byte length followed by the bytes; CHAR is blank-filled to its
            // full length before the bytes are copied in.
            if (type == SQL_VARYING) {
                const auto length = short(bytes.size());
                std::memcpy(var.sqldata, &length, sizeof length);
                std::memcpy(var.sqldata + 2, bytes.constData(), size_t(bytes.size()));
            } else {
                std::memset(var.sqldata, ' ', size_t(var.sqllen));
                std::memcpy(var.sqldata, bytes.constData(), size_t(bytes.size()));
            }
            break;
        }
        // Types without a case here, such as TIME, BOOLEAN and BLOB, are refused before anything
        // is sent.
        default:
            throw DatabaseError(QStringLiteral("Tipo de coluna sem suporte na carga (%1).").arg(type));
        }
    }
    if (isc_dsql_execute(m_handles->status, &m_handles->tr, &s.handle, SQL_DIALECT_V6, sqlda))
        fail(QStringLiteral("A carga foi recusada pelo banco de dados."));
    // Counts successful executes, not the rows the engine reports as changed.
    ++m_rows;
}

qint64 BulkInserter::affectedRows(int statement)
{
    Statement &s = *m_statements.at(statement);
    // Asks the engine for the record counts of the statement's last execution.
    static const char items[] = {isc_info_sql_records};
    char buffer[64] {};
    if (isc_dsql_sql_info(m_handles->status, &s.handle, sizeof items, items, sizeof buffer, buffer))
        fail(QStringLiteral("Não foi possível contar os registros da carga."));
    // An answer that does not start with the requested item gives 0.
    if (buffer[0] != isc_info_sql_records)
        return 0;
    qint64 total = 0;
    // isc_info_sql_records, its length, then one counter per kind of change.
    const char *p = buffer + 3;
    const char *end = buffer + sizeof buffer;
    // Each entry is a kind byte, a two-byte length and an integer of that length. Only insert,
    // update and delete counts are summed, so the select count is left out; an execute that
    // inserted one row adds 1.
    while (p < end && *p != isc_info_end) {
        const char kind = *p++;
        const auto length = short(isc_vax_integer(p, 2));
        p += 2;
        const qint64 value = isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(p), length);
        p += length;
        if (kind == isc_info_req_insert_count || kind == isc_info_req_update_count || kind == isc_info_req_delete_count)
            total += value;
    }
    return total;
}

} // namespace corvalis
