/*
 * Reads the whole price-list file, then writes it through one BulkInserter in four stages. For
 * each stage, load() reduces the entries to one row per key and writes the rows with that stage's
 * prepared statement. refresh() then copies the new prices into the hospital's marked tables, and
 * a single commit at the end makes everything visible. Progress is reported, and cancellation
 * checked, every EntriesBetweenReports entries.
 */
#include "BrasindiceImport.h"

#include "ImportRefused.h"
#include "db/BulkInserter.h"
#include "db/Connection.h"

#include <QHash>

namespace corvalis {

namespace {

// Spacing of the progress reports and cancellation checks, counted in entries while reading and in
// rows while writing.
constexpr int EntriesBetweenReports = 500;

using Entrada = TImportaBrasindice::Entrada;

} // namespace

// One of the four tables: what identifies a row, what it holds, and the
// texts of its stage.
struct BrasindiceImport::Stage
{
    QString tag;
    // The parameter order must match the list that row returns; its first keyColumns values form
    // the key used to drop repeated codes.
    QString sql; // UPDATE OR INSERT, key columns first
    int keyColumns;
    QString what; // "o laboratório", for the report of repeated codes
    QString finished;
    std::function<QVariantList(const Entrada &)> row;
};

BrasindiceImport::BrasindiceImport(Connection &connection, ImportProgress progress)
    : m_c(connection)
    , m_progress(std::move(progress))
{ }

BrasindiceImport::Resultado BrasindiceImport::importFile(const QString &arquivo)
{
    TImportaBrasindice reader;
    // A missing file is refused before anything is opened on the database.
    if (!reader.setFilePath(arquivo))
        throw ImportRefused(QStringLiteral("O arquivo %1 não existe.").arg(arquivo));
    reader.decodeFile();
    const QList<Entrada> &entradas = reader.entradas();

    Resultado r;
    r.linhas = int(entradas.size());
    r.ignoradas = reader.linhasIgnoradas();
    // Only counted for the result; these entries are still loaded.
    for (const Entrada &e : entradas) {
        if (!e.precoNumerico)
            ++r.precosNaoNumericos;
    }

    // Stage order matters twice: the counts array below is matched by position, and LIA comes last
    // so that refresh() sees its prices.
    const QList<Stage> stages = {
        {QStringLiteral("[ APR ]"),
         QStringLiteral("UPDATE OR INSERT INTO FAT_BR_APRESENTACAO (CD_BR_APRESENTACAO, NM_BR_APRESENTACAO, "
                        "DV_BR_APRESENTACAO) VALUES (?, ?, ?) MATCHING (CD_BR_APRESENTACAO)"),
         1, QStringLiteral("a apresentação"), QStringLiteral("Importação da tabela de apresentações concluído!"),
         [](const Entrada &e) {
             return QVariantList {e.cdApresentacao, e.nmApresentacao, e.dvApresentacao};
         }},
        {QStringLiteral("[ LAB ]"),
         QStringLiteral("UPDATE OR INSERT INTO FAT_BR_LABORATORIO (CD_BR_LABORATORIO, NM_BR_LABORATORIO) "
                        "VALUES (?, ?) MATCHING (CD_BR_LABORATORIO)"),
         1, QStringLiteral("o laboratório"), QStringLiteral("Importação da tabela de laboratórios concluído!"),
         [](const Entrada &e) {
             return QVariantList {e.cdLaboratorio, e.nmLaboratorio};
         }},
        {QStringLiteral("[ MMS ]"),
         QStringLiteral("UPDATE OR INSERT INTO FAT_BR_ITEM (CD_BR_ITEM, NM_BR_ITEM) VALUES (?, ?) "
                        "MATCHING (CD_BR_ITEM)"),
         1, QStringLiteral("o item"), QStringLiteral("Importação da tabela de mat./med./sol. concluído!"),
         [](const Entrada &e) {
             return QVariantList {e.cdItem, e.nmItem};
         }},
        {QStringLiteral("[ LIA ]"),
         QStringLiteral("UPDATE OR INSERT INTO FAT_BR_LAB_ITEM_APR (CD_BR_LABORATORIO, CD_BR_ITEM, "
                        "CD_BR_APRESENTACAO, CD_BR_TISS, VL_ITEM) VALUES (?, ?, ?, ?, ?) "
                        "MATCHING (CD_BR_LABORATORIO, CD_BR_ITEM, CD_BR_APRESENTACAO)"),
         3, QStringLiteral("o preço de laboratório/item/apresentação"),
         QStringLiteral("Importação da relação concluída!"),
         [](const Entrada &e) {
             return QVariantList {e.cdLaboratorio, e.cdItem, e.cdApresentacao, e.cdTiss, e.vlItem};
         }},
    };

    // Every statement of the four stages and of the refresh goes through this one inserter, and
    // nothing is committed before the end.
    BulkInserter out(m_c.target());
    out.open();
    // Pointers let load() write each stage's row count into its own field of the result.
    int *counts[] = {&r.apresentacoes, &r.laboratorios, &r.itens, &r.precos};
    for (int i = 0; i < stages.size(); ++i)
        load(out, stages.at(i), entradas, r, *counts[i]);
    // Runs after the LIA stage so that its subqueries read the prices just written.
    refresh(out, r);
    m_progress.tell(QStringLiteral("Gravando alterações..."));
    out.commit();
    m_progress.tell(QStringLiteral("Processo concluído!"));
    return r;
}

void BrasindiceImport::load(BulkInserter &out, const Stage &stage, const QList<Entrada> &entradas, Resultado &r,
                            int &written)
{
    m_progress.tell(stage.tag + QStringLiteral(" Etapa 1 de 3 - Preparando dados..."));
    m_progress.tell(stage.tag + QStringLiteral(" Etapa 2 de 3 - Carregando dados..."));
    // The distinct codes in file order, each with the first line naming it.
    QList<QVariantList> rows;
    // Maps a key to its row's position. lines runs parallel to rows, holding the file line that
    // first named each key.
    QHash<QString, qsizetype> seen; // key -> position in rows
    QList<int> lines;
    const auto total = entradas.size();
    for (qsizetype i = 0; i < total; ++i) {
        const Entrada &e = entradas.at(i);
        const QVariantList row = stage.row(e);
        QStringList keyParts;
        for (int k = 0; k < stage.keyColumns; ++k)
            keyParts << row.at(k).toString();
        // The key columns joined by '/': a LIA entry for laboratory 12, item 345, presentation 6
        // gives "12/345/6".
        const QString key = keyParts.join(u'/');
        const auto found = seen.constFind(key);
        if (found == seen.constEnd()) {
            seen.insert(key, rows.size());
            rows << row;
            lines << e.linha;
        } else if (rows.at(found.value()) != row) {
            r.divergencias << QStringLiteral("Linha %1: %2 %3 já veio diferente na linha %4; ficou o da linha %4.")
                                  .arg(e.linha)
                                  .arg(stage.what, key)
                                  .arg(lines.at(found.value()));
        }
        // Reports at every 500th entry and at the last one: with 1203 entries, at 500, 1000 and
        // 1203.
        if ((i + 1) % EntriesBetweenReports == 0 || i + 1 == total) {
            m_progress.tell(
                stage.tag
                + QStringLiteral(" Etapa 2 de 3 - Carregando dados... (Registro %1 de %2)").arg(i + 1).arg(total));
            m_progress.advance(i + 1, total);
            // Thrown before the commit, so rows written by earlier stages are not committed
            // either.
            if (m_progress.cancelled())
                throw ImportRefused::cancelledByUser();
        }
    }

    m_progress.tell(stage.tag + QStringLiteral(" Etapa 3 de 3 - Gravando dados..."));
    const int statement = out.prepare(stage.sql);
    // Unlike reading, writing reports only at every 500th row and not at the last one.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        out.execute(statement, rows.at(i));
        if ((i + 1) % EntriesBetweenReports == 0) {
            m_progress.advance(i + 1, rows.size());
            if (m_progress.cancelled())
                throw ImportRefused::cancelledByUser();
        }
    }
    // The number of distinct keys written, not the number of file lines.
    written = int(rows.size());
    m_progress.tell(stage.finished);
}

void BrasindiceImport::refresh(BulkInserter &out, Resultado &r)
{
    // Only the items of the tables marked to follow the list; an item
    // without a divisor, or whose triple has no price, keeps its values.
    const RowSet tables = m_c.select(QStringLiteral("SELECT CD_CONF_TABELA, NM_CONF_TABELA FROM FAT_CONF_TABELAS "
                                                    "WHERE IS_UPDATE_BRASINDICE = 'T' ORDER BY CD_CONF_TABELA"));
    // VL_TOTAL takes the price as is, and VL_UNIT divides it by NR_DIVISOR: a price of 12.50 with
    // divisor 10 gives 1.25. The WHERE clause skips a null or zero divisor, avoiding a division by
    // zero, and skips a triple with no price, whose subquery would yield null.
    const int update = out.prepare(QStringLiteral(
        "UPDATE FAT_CONF_TABELAS_DET_VALOR D SET "
        "VL_TOTAL = (SELECT P.VL_ITEM FROM FAT_BR_LAB_ITEM_APR P WHERE P.CD_BR_LABORATORIO = D.BRAS_LAB "
        "AND P.CD_BR_ITEM = D.BRAS_MED AND P.CD_BR_APRESENTACAO = D.BRAS_APR), "
        "VL_UNIT = (SELECT CAST(P.VL_ITEM AS DOUBLE PRECISION) FROM FAT_BR_LAB_ITEM_APR P "
        "WHERE P.CD_BR_LABORATORIO = D.BRAS_LAB AND P.CD_BR_ITEM = D.BRAS_MED AND P.CD_BR_APRESENTACAO = D.BRAS_APR) "
        "/ D.NR_DIVISOR "
        "WHERE D.CD_TABELA = ? AND COALESCE(D.NR_DIVISOR, 0) > 0 AND EXISTS (SELECT 1 FROM FAT_BR_LAB_ITEM_APR P "
        "WHERE P.CD_BR_LABORATORIO = D.BRAS_LAB AND P.CD_BR_ITEM = D.BRAS_MED AND P.CD_BR_APRESENTACAO = D.BRAS_APR)"));
    // One execution per marked table, in code order, each reported by name.
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const QString name = tables.value(i, QStringLiteral("NM_CONF_TABELA")).toString();
        m_progress.tell(QStringLiteral("Carregando dados - Tabela: %1").arg(name));
        out.execute(update, {tables.value(i, QStringLiteral("CD_CONF_TABELA"))});
        // Summed over all tables, so the result holds the total of rows changed.
        r.itensAtualizados += out.affectedRows(update);
        r.tabelasAtualizadas << name;
        m_progress.advance(i + 1, tables.size());
    }
}

} // namespace corvalis
