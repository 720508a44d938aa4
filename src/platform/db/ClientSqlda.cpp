/*
 * Keeps a Firebird XSQLDA and the buffers its columns point into, converting between the client
 * library's raw layouts and QVariant. The caller passes sqlda() to the library to describe a
 * statement and compares count() with capacity(). When there was too little room, the caller calls
 * resize() and describes again, then calls allocate(). Only after that may bind() fill parameters
 * or value() read a fetched row. Blob contents go through writer and reader callbacks supplied by
 * the caller, which receive the location of the blob id; copying is disabled because every XSQLVAR
 * points into this object's own buffers.
 */
#include "ClientSqlda.h"

#include "DatabaseError.h"
#include "FirebirdTime.h"

#include <QDateTime>

#include <ibase.h>

#include <cmath>
#include <cstring>

namespace corvalis {

namespace {

// Views the storage as an XSQLDA; the pointer is valid only until resize() reassigns the storage.
XSQLDA *da(std::vector<char> &storage)
{
    return reinterpret_cast<XSQLDA *>(storage.data());
}

const XSQLDA *da(const std::vector<char> &storage)
{
    return reinterpret_cast<const XSQLDA *>(storage.data());
}

using FirebirdTime::toDate;
using FirebirdTime::toTime;
using FirebirdTime::toTimestamp;

// struct tm counts years from 1900 and months from 0, hence the offsets.
QDate fromDate(ISC_DATE value)
{
    struct tm t
    {
    };
    isc_decode_sql_date(&value, &t);
    return QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

// ISC_TIME counts ten-thousandths of a second; the remainder is the sub-second part, divided by 10
// for milliseconds. A remainder of 1234 gives 123 ms, and the last digit is dropped.
QTime fromTime(ISC_TIME value)
{
    struct tm t
    {
    };
    isc_decode_sql_time(&value, &t);
    return QTime(t.tm_hour, t.tm_min, t.tm_sec, int(value % 10000) / 10);
}

// Integers at scale 0 are taken as 64-bit directly, so values beyond a double's 53-bit precision
// stay exact; anything else goes through a double, so 2.5 at scale -1 gives 25.
qint64 scaled(const QVariant &value, short scale)
{
    if (scale == 0 && (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int))
        return value.toLongLong();
    return std::llround(value.toDouble() * std::pow(10.0, -scale));
}

// Inverse of scaled(): raw 1235 at scale -2 gives 12.35 as a double. At scale 0, BIGINT becomes
// qlonglong and smaller integers become int.
QVariant unscaled(qint64 raw, short scale, bool bigint)
{
    if (scale != 0)
        return double(raw) / std::pow(10.0, -scale);
    return bigint ? QVariant(qlonglong(raw)) : QVariant(int(raw));
}

// The type Qt's driver gives a column, for null values of that column.
QMetaType metaTypeOf(const XSQLVAR &var)
{
    // Scale decides between an integer type and Double; any type without a case, such as CHAR and
    // VARCHAR, maps to QString.
    switch (var.sqltype & ~1) {
    case SQL_SHORT:
    case SQL_LONG:
        return var.sqlscale == 0 ? QMetaType(QMetaType::Int) : QMetaType(QMetaType::Double);
    case SQL_INT64:
        return var.sqlscale == 0 ? QMetaType(QMetaType::LongLong) : QMetaType(QMetaType::Double);
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return QMetaType(QMetaType::Double);
    case SQL_TIMESTAMP:
        return QMetaType(QMetaType::QDateTime);
    case SQL_TYPE_DATE:
        return QMetaType(QMetaType::QDate);
    case SQL_TYPE_TIME:
        return QMetaType(QMetaType::QTime);
    case SQL_BOOLEAN:
        return QMetaType(QMetaType::Bool);
    case SQL_BLOB:
        return QMetaType(QMetaType::QByteArray);
    default:
        return QMetaType(QMetaType::QString);
    }
}

// Compared with the low byte of sqlsubtype, which holds a text column's character set; such
// columns are answered as raw bytes, not decoded as UTF-8.
constexpr short OctetsCharset = 1;

} // namespace

ClientSqlda::ClientSqlda()
{
    // One slot from the start, so sqlda() is valid before the first describe.
    resize(1);
}

void *ClientSqlda::sqlda()
{
    return da(m_storage);
}

int ClientSqlda::count() const
{
    return da(m_storage)->sqld;
}

int ClientSqlda::capacity() const
{
    return da(m_storage)->sqln;
}

void ClientSqlda::resize(int columns)
{
    // At least one slot. The storage is zeroed, so sqld reads 0 until the library describes into
    // it again.
    const short n = short(qMax(1, columns));
    m_storage.assign(XSQLDA_LENGTH(n), 0);
    da(m_storage)->version = SQLDA_VERSION1;
    da(m_storage)->sqln = n;
}

void ClientSqlda::allocate()
{
    XSQLDA *d = da(m_storage);
    // Earlier buffers are discarded, so this must follow the final describe; any sqldata pointers
    // set before are replaced.
    m_buffers.assign(size_t(d->sqld), {});
    m_nulls.assign(size_t(d->sqld), 0);
    for (short i = 0; i < d->sqld; ++i) {
        XSQLVAR &var = d->sqlvar[i];
        var.sqltype = short(var.sqltype | 1); // every column may be null
        const short type = short(var.sqltype & ~1);
        size_t size = size_t(var.sqllen);
        // VARYING adds two bytes for its length prefix; an SQL_NULL parameter, as in "? IS NULL",
        // gets one byte, and every buffer has at least one byte so data() points into real
        // storage.
        if (type == SQL_VARYING)
            size += 2;
        else if (type == SQL_NULL)
            size = 1;
        m_buffers[size_t(i)].assign(qMax<size_t>(size, 1), 0);
        var.sqldata = m_buffers[size_t(i)].data();
        var.sqlind = &m_nulls[size_t(i)];
    }
}

QStringList ClientSqlda::names() const
{
    QStringList names;
    const XSQLDA *d = da(m_storage);
    for (short i = 0; i < d->sqld; ++i) {
        const XSQLVAR &var = d->sqlvar[i];
        const QByteArray alias(var.aliasname, var.aliasname_length);
        const QByteArray name(var.sqlname, var.sqlname_length);
        // The alias wins over the field name, so an expression named with AS is found by that
        // name.
        names << QString::fromUtf8(alias.isEmpty() ? name : alias).trimmed().toUpper();
    }
    return names;
}

void ClientSqlda::bind(const QVariantList &values, const BlobWriter &writeBlob)
{
    XSQLDA *d = da(m_storage);
    // The number of values must match the described parameter count exactly.
    if (values.size() != d->sqld)
        throw DatabaseError(
            QStringLiteral("O comando recebeu %1 valores para %2 parâmetros.").arg(values.size()).arg(d->sqld));
    for (short i = 0; i < d->sqld; ++i) {
        XSQLVAR &var = d->sqlvar[i];
        const QVariant &value = values.at(i);
        // Null or invalid values set the indicator to -1; the buffer is left as it is.
        if (value.isNull() || !value.isValid()) {
            *var.sqlind = -1;
            continue;
        }
        *var.sqlind = 0;
        char *data = var.sqldata;
        switch (var.sqltype & ~1) {
        case SQL_SHORT: {
            // memcpy writes the value without requiring the buffer to be aligned for its type.
            const auto v = short(scaled(value, var.sqlscale));
            std::memcpy(data, &v, sizeof v);
            break;
        }
        case SQL_LONG: {
            const auto v = ISC_LONG(scaled(value, var.sqlscale));
            std::memcpy(data, &v, sizeof v);
            break;
        }
        case SQL_INT64: {
            const auto v = ISC_INT64(scaled(value, var.sqlscale));
            std::memcpy(data, &v, sizeof v);
            break;
        }
        case SQL_DOUBLE: {
            const double v = value.toDouble();
            std::memcpy(data, &v, sizeof v);
            break;
        }
        case SQL_FLOAT: {
            const auto v = float(value.toDouble());
            std::memcpy(data, &v, sizeof v);
            break;
        }
        case SQL_TIMESTAMP: {
            const ISC_TIMESTAMP v = toTimestamp(value.toDateTime());
            std::memcpy(data, &v, sizeof v);
            break;
        }
        case SQL_TYPE_DATE: {
            const ISC_DATE v = toDate(value.toDate());
            std::memcpy(data, &v, sizeof v);
            break;
        }
        case SQL_TYPE_TIME: {
            const ISC_TIME v = toTime(value.toTime());
            std::memcpy(data, &v, sizeof v);
            break;
        }
        case SQL_BOOLEAN:
            *reinterpret_cast<FB_BOOLEAN *>(data) = value.toBool() ? FB_TRUE : FB_FALSE;
            break;
        case SQL_BLOB:
            // The writer stores the bytes as a new blob and leaves its id in the parameter buffer;
            // non-byte values are written as UTF-8 text.
            writeBlob(value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8(), data);
            break;
        case SQL_NULL:
            break; // "? IS NULL": only the null flag counts
        case SQL_VARYING:
        case SQL_TEXT: {
            const QByteArray bytes
                = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
            // Checked on the UTF-8 bytes against the parameter's declared length.
            if (bytes.size() > var.sqllen)
                throw DatabaseError(QStringLiteral("O banco de dados recusou a operação."),
                                    DatabaseError::Kind::Statement,
                                    QStringLiteral("string right truncation: \"%1\" is longer than %2 bytes")
                                        .arg(value.toString())
                                        .arg(var.sqllen));
            if ((var.sqltype & ~1) == SQL_VARYING) {
                const auto length = short(bytes.size());
                std::memcpy(data, &length, sizeof length);
                std::memcpy(data + 2, bytes.constData(), size_t(bytes.size()));
            } else {
                std::memset(data, ' ', size_t(var.sqllen));
                std::memcpy(data, bytes.constData(), size_t(bytes.size()));
            }
            break;
        }
        default:
            throw DatabaseError(QStringLiteral("Tipo de parâmetro sem suporte (%1).").arg(var.sqltype & ~1));
        }
    }
}

QVariant ClientSqlda::value(int column, const BlobReader &readBlob) const
{
    const XSQLVAR &var = da(m_storage)->sqlvar[column];
    // A null comes back typed, so a null BIGINT column reads as a null qlonglong QVariant,
    // matching Qt's driver.
    if ((var.sqltype & 1) && *var.sqlind < 0)
        return QVariant(metaTypeOf(var));
    const char *data = var.sqldata;
    switch (var.sqltype & ~1) {
    case SQL_SHORT: {
        short v = 0;
        std::memcpy(&v, data, sizeof v);
        return unscaled(v, var.sqlscale, false);
    }
    case SQL_LONG: {
        ISC_LONG v = 0;
        std::memcpy(&v, data, sizeof v);
        return unscaled(v, var.sqlscale, false);
    }
    case SQL_INT64: {
        ISC_INT64 v = 0;
        std::memcpy(&v, data, sizeof v);
        return unscaled(v, var.sqlscale, true);
    }
    case SQL_DOUBLE: {
        double v = 0;
        std::memcpy(&v, data, sizeof v);
        return v;
    }
    case SQL_FLOAT: {
        float v = 0;
        std::memcpy(&v, data, sizeof v);
        return double(v);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP v {};
        std::memcpy(&v, data, sizeof v);
        // The date and time halves are decoded separately and joined.
        return QDateTime(fromDate(v.timestamp_date), fromTime(v.timestamp_time));
    }
    case SQL_TYPE_DATE: {
        ISC_DATE v = 0;
        std::memcpy(&v, data, sizeof v);
        return fromDate(v);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME v = 0;
        std::memcpy(&v, data, sizeof v);
        return fromTime(v);
    }
    case SQL_BOOLEAN:
        // Any stored value other than FB_FALSE reads as true.
        return *reinterpret_cast<const FB_BOOLEAN *>(data) != FB_FALSE;
    case SQL_BLOB:
        return readBlob(data);
    case SQL_VARYING: {
        short length = 0;
        std::memcpy(&length, data, sizeof length);
        // The first two bytes hold the length; only that many bytes of text follow.
        const QByteArray bytes(data + 2, length);
        if ((var.sqlsubtype & 0xFF) == OctetsCharset)
            return bytes;
        return QString::fromUtf8(bytes);
    }
    case SQL_TEXT: {
        const QByteArray bytes(data, var.sqllen);
        if ((var.sqlsubtype & 0xFF) == OctetsCharset)
            return bytes;
        // CHAR comes padded with blanks that carry no meaning in SQL.
        QString text = QString::fromUtf8(bytes);
        qsizetype end = text.size();
        // Only spaces at the end are stripped: "AB  " becomes "AB", while leading blanks stay.
        while (end > 0 && text.at(end - 1) == u' ')
            --end;
        text.truncate(end);
        return text;
    }
    default:
        // A type without a case answers an invalid QVariant.
        return {};
    }
}

} // namespace corvalis
