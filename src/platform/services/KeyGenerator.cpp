/*
 * Hands out new keys from Firebird generators through the connection's scalar query, so a key
 * never comes from reading a table. Every generator or table name is put into the statement text,
 * so it first passes SqlIdentifier::checked, which upper-cases it and throws DatabaseError on
 * anything but a plain identifier. The table form turns the table into its generator name and then
 * takes the next value the same way as the generator form.
 */
#include "KeyGenerator.h"

#include "SqlIdentifier.h"
#include "db/Connection.h"

namespace corvalis {

KeyGenerator::KeyGenerator(Connection &connection)
    : m_connection(connection)
{ }

qint64 KeyGenerator::GeraProximoRegistro(const QString &generator)
{
    const QString name = SqlIdentifier::checked(generator);
    return m_connection.scalar(QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE").arg(name)).toLongLong();
}

qint64 KeyGenerator::GeraProximoRegistro(const QString &table, const QString &column)
{
    Q_UNUSED(column); // one key column per table: its generator is named after the table
    return GeraProximoRegistro(generatorForTable(table));
}

qint64 KeyGenerator::currentValue(const QString &generator)
{
    const QString name = SqlIdentifier::checked(generator);
    // GEN_ID with an increment of 0 reads the generator without moving it.
    return m_connection.scalar(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(name)).toLongLong();
}

void KeyGenerator::setValue(const QString &generator, qint64 value)
{
    const QString name = SqlIdentifier::checked(generator);
    m_connection.executeDefinition(QStringLiteral("SET GENERATOR %1 TO %2").arg(name).arg(value));
}

QString KeyGenerator::generatorForTable(const QString &table)
{
    const QString name = SqlIdentifier::checked(table);
    // Firebird names are at most 31 characters: the longer tables have
    // shortened generator names.
    if (name == u"INT_INTERNACAO_PATENDIMENTO")
        return QStringLiteral("GEN_INT_INTERNACAO_PATEND_ID");
    if (name == u"INT_INTERNAMENTOS_MOV_DUP")
        return QStringLiteral("GEN_INT_MOV_DUP_ID");
    if (name == u"FAT_FATURAMENTO_ITENS_SUS")
        return QStringLiteral("GEN_FAT_ITENS_SUS_ID");
    // The comparisons above run on the upper-cased name, so "clientes" becomes "GEN_CLIENTES_ID"
    // and a lower-case long name still gets its shortened generator.
    return QStringLiteral("GEN_%1_ID").arg(name);
}

} // namespace corvalis
