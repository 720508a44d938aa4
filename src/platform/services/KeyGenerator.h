#pragma once

#include <QString>

namespace corvalis {

class Connection;

// New keys, always from database generators, so that two workstations never
// take the same key.
class KeyGenerator
{
public:
    explicit KeyGenerator(Connection &connection);

    // Next value of a generator.
    qint64 GeraProximoRegistro(const QString &generator);
    // Next key of a table's key column: the table's own generator
    // (GEN_<TABLE>_ID), never the column's highest value plus one.
    qint64 GeraProximoRegistro(const QString &table, const QString &column);

    // Current value of a generator without advancing it.
    qint64 currentValue(const QString &generator);
    // Sets a generator; used by the medical-record sequence.
    void setValue(const QString &generator, qint64 value);

    static QString generatorForTable(const QString &table);

private:
    Connection &m_connection;
};

} // namespace corvalis
