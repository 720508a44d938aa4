#include "BedBoard.h"

namespace corvalis {

namespace {

RowSet filtrar(const RowSet &rows, const QString &column, int value)
{
    const int c = rows.columnIndex(column);
    QList<QVariantList> kept;
    for (const QVariantList &row : rows.rows())
        if (c >= 0 && row.value(c).toInt() == value)
            kept << row;
    return RowSet(rows.columns(), kept);
}

} // namespace

RowSet BedBoard::quartosDoSetor(int setor) const
{
    return filtrar(quartos, QStringLiteral("CD_SETOR"), setor);
}

RowSet BedBoard::leitosDoQuarto(int quarto) const
{
    return filtrar(leitos, QStringLiteral("CD_QUARTO"), quarto);
}

int BedBoard::posicao(const RowSet &rows, const QString &column, const QVariant &value)
{
    const int c = rows.columnIndex(column);
    if (c < 0 || !value.isValid())
        return -1;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows.rows().at(i).value(c) == value)
            return int(i);
    return -1;
}

} // namespace corvalis
