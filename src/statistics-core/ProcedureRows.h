#pragma once

#include "db/RowSet.h"

#include <QString>

namespace corvalis {

// The rows one statistics procedure answered, read by column name. A reader
// looks each column it needs up once per answer and reads the rows through
// the positions found; a column the answer lacks is refused at the lookup,
// naming the column and the procedure, whether or not the answer has rows.
// A procedure and its reader out of step would otherwise write zeros as the
// month's figures.
class ProcedureRows
{
public:
    ProcedureRows(QString procedure, RowSet rows);

    const QString &procedure() const { return m_procedure; }
    qsizetype size() const { return m_rows.size(); }

    // The position of a column (case-insensitive). Throws a DatabaseError
    // naming the column and the procedure when the answer lacks it.
    int column(const QString &name) const;

    // A code, 0 for null.
    int code(qsizetype row, int column) const;
    // A name without surrounding blanks, empty for null.
    QString text(qsizetype row, int column) const;
    // A figure, 0 for null.
    double number(qsizetype row, int column) const;

private:
    QString m_procedure;
    RowSet m_rows;
};

} // namespace corvalis
