#pragma once

#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace corvalis {

// One XSQLDA of Firebird's client library with the buffers of its columns:
// the parameters a prepared statement takes, or the columns it answers.
// Values go in and come out as Qt's Firebird driver gives them (INTEGER as
// int, BIGINT as qlonglong, scaled numbers as double, CHAR without its
// trailing blanks, BLOBs as bytes, NULL as a null value of the column's type),
// so callers read the same rows whichever path ran the statement.
class ClientSqlda
{
public:
    // Writes the bytes as a new blob and puts its id into `quad` (an ISC_QUAD).
    using BlobWriter = std::function<void(const QByteArray &bytes, void *quad)>;
    // Reads the blob whose id is at `quad`.
    using BlobReader = std::function<QByteArray(const void *quad)>;

    ClientSqlda();
    ClientSqlda(const ClientSqlda &) = delete;
    ClientSqlda &operator=(const ClientSqlda &) = delete;

    // The XSQLDA (XSQLDA *) the client library fills when it describes a
    // statement; when it needs more columns than it has room for, resize()
    // and describe again.
    void *sqlda();
    int count() const;
    int capacity() const;
    void resize(int columns);
    // After describing: a buffer and a null flag for every column.
    void allocate();

    // Column names (alias, else field name), upper case.
    QStringList names() const;

    // Puts the values into the parameters. Throws DatabaseError when their
    // number differs or a value cannot be taken by its parameter.
    void bind(const QVariantList &values, const BlobWriter &writeBlob);
    // The value of a column after a fetch.
    QVariant value(int column, const BlobReader &readBlob) const;

private:
    std::vector<char> m_storage;
    std::vector<std::vector<char>> m_buffers;
    std::vector<short> m_nulls;
};

} // namespace corvalis
