/*
 * Stores and loads the post-admission form sets in one table, keyed by a kind letter ('E'
 * specialty, 'T' admission type) and a code. A set is two parallel lists, form numbers and copies,
 * kept in step by position.
 */
#include "FormSetStore.h"

#include "db/Connection.h"
#include "db/DatabaseError.h"

namespace corvalis {

FormSetStore::FormSetStore(Connection &connection)
    : m_connection(connection)
{ }

TRelImpressosInternacao FormSetStore::read(const QString &kind, int code)
{
    TRelImpressosInternacao set;
    // ORDEM brings entries back in stored order, and row i fills position i of both lists.
    const RowSet rows = m_connection.select(QStringLiteral("SELECT NR_FORM, QT_COPIAS FROM INT_RELS_POS_INTERNACAO "
                                                           "WHERE TP_CHAVE = ? AND CD_CHAVE = ? ORDER BY ORDEM"),
                                            {kind, code});
    for (const QVariantList &row : rows.rows()) {
        set.impressos << row.at(0).toInt();
        set.copias << row.at(1).toInt();
    }
    return set;
}

void FormSetStore::write(const QString &kind, int code, const TRelImpressosInternacao &set)
{
    // Checked before the transaction opens, so a mismatched set leaves the stored rows untouched.
    if (set.impressos.size() != set.copias.size())
        throw DatabaseError(QStringLiteral("Conjunto de impressos inconsistente: números e cópias diferem."));
    Transaction transaction(m_connection);
    // Deleting first makes this a full replacement: an empty set deletes the rows and inserts
    // none. The delete and the inserts are committed together.
    m_connection.execute(QStringLiteral("DELETE FROM INT_RELS_POS_INTERNACAO WHERE TP_CHAVE = ? AND CD_CHAVE = ?"),
                         {kind, code});
    for (int i = 0; i < set.impressos.size(); ++i) {
        // ORDEM is the position plus one, so a set of numbers {51, 3} with copies {2, 1} is stored
        // as (1, 51, 2) and (2, 3, 1).
        m_connection.execute(QStringLiteral("INSERT INTO INT_RELS_POS_INTERNACAO (TP_CHAVE, CD_CHAVE, ORDEM, NR_FORM, "
                                            "QT_COPIAS) VALUES (?, ?, ?, ?, ?)"),
                             {kind, code, i + 1, set.impressos.at(i), set.copias.at(i)});
    }
    transaction.commit();
}

// 'E' keys the specialty sets, and 'T' the admission-type sets below; both share the one table.
TRelImpressosInternacao FormSetStore::GetRelsPosInternacaoByEspecialidade(int cdEspecialidade)
{
    return read(QStringLiteral("E"), cdEspecialidade);
}

TRelImpressosInternacao FormSetStore::GetRelsPosInternacaoByTPInternamento(int cdTipoInternamento)
{
    return read(QStringLiteral("T"), cdTipoInternamento);
}

void FormSetStore::SetRelsPosInternacaoByEspecialidade(int cdEspecialidade, const TRelImpressosInternacao &set)
{
    write(QStringLiteral("E"), cdEspecialidade, set);
}

void FormSetStore::SetRelsPosInternacaoByTPInternamento(int cdTipoInternamento, const TRelImpressosInternacao &set)
{
    write(QStringLiteral("T"), cdTipoInternamento, set);
}

} // namespace corvalis
