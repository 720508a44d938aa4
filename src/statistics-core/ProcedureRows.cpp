/*
 * Wraps one stored procedure's answer together with the procedure's name, so a missing column
 * fails with both in the message. Values are read with null turned into 0 or an empty name.
 */
#include "ProcedureRows.h"

#include "db/DatabaseError.h"

namespace corvalis {

ProcedureRows::ProcedureRows(QString procedure, RowSet rows)
    : m_procedure(std::move(procedure))
    , m_rows(std::move(rows))
{ }

int ProcedureRows::column(const QString &name) const
{
    const int index = m_rows.columnIndex(name);
    // The detail lists every column the answer did return, to compare against the name asked for.
    if (index < 0)
        throw DatabaseError(
            QStringLiteral("O procedimento armazenado %1 não devolveu a coluna %2.").arg(m_procedure, name),
            DatabaseError::Kind::Schema,
            QStringLiteral("Colunas devolvidas por %1: %2")
                .arg(m_procedure, m_rows.columns().join(QStringLiteral(", "))));
    return index;
}

int ProcedureRows::code(qsizetype row, int column) const
{
    const QVariant v = m_rows.value(row, column);
    return v.isNull() ? 0 : v.toInt();
}

QString ProcedureRows::text(qsizetype row, int column) const
{
    const QVariant v = m_rows.value(row, column);
    return v.isNull() ? QString() : v.toString().trimmed();
}

double ProcedureRows::number(qsizetype row, int column) const
{
    return m_rows.value(row, column).toDouble();
}

} // namespace corvalis
