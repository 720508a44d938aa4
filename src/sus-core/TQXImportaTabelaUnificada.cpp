/*
 * Imports a zipped unified procedure table. It extracts the archive, reads the layout.txt blocks
 * and the competence from tb_registro.txt, pairs each tb_/rl_ data file with its _layout.txt, and
 * reads every data file in full to count and check it. Only then does it apply the structure
 * changes the plan needs in one transaction, clear and rewrite the rows through a BulkInserter,
 * and refresh index statistics. Every refusal about the archive's content is raised before the
 * structure transaction. Progress texts and cancel checks go through m_progress throughout.
 */
#include "TQXImportaTabelaUnificada.h"

#include "FixedWidthFile.h"
#include "ImportRefused.h"
#include "LayoutReader.h"
#include "SigtapCompetence.h"
#include "UnifiedTableStructure.h"
#include "ZipExtraction.h"
#include "db/BulkInserter.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "services/ConfigStore.h"
#include "services/SqlIdentifier.h"
#include "services/SystemSettings.h"

#include <QFileInfo>
#include <QHash>

namespace corvalis {

namespace {

// Both the check pass and the write pass report progress and check for cancel every 2000 rows.
constexpr int RowsBetweenReports = 2000;

bool isDataFile(const QString &name)
{
    const QString lower = name.toLower();
    // The match ignores case. For example, "tb_cid.txt" counts as a data file while
    // "tb_cid_layout.txt" does not; tb_registro.txt matches too and is imported like the rest.
    return lower.endsWith(u".txt") && (lower.contains(u"tb_") || lower.contains(u"rl_")) && !lower.contains(u"_layout");
}

QString placeholders(qsizetype count)
{
    // For example, a count of 3 gives "?,?,?" to match the column list of the insert.
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(u',');
}

} // namespace

TQXImportaTabelaUnificada::TQXImportaTabelaUnificada(Connection &connection, ImportProgress progress)
    : m_c(connection)
    , m_progress(std::move(progress))
{ }

void TQXImportaTabelaUnificada::checkCancel() const
{
    // A cancel surfaces as ImportRefused, the same type as a refusal, so callers handle both the
    // same way.
    if (m_progress.cancelled())
        throw ImportRefused::cancelledByUser();
}

TQXImportaTabelaUnificada::Resultado TQXImportaTabelaUnificada::importArchive(const QString &arquivo)
{
    Resultado r;
    if (!QFileInfo(arquivo).isFile())
        throw ImportRefused(QStringLiteral("O arquivo %1 não existe.").arg(arquivo));

    m_progress.tell(QStringLiteral("Carregando metadados."));
    ZipExtraction zip(arquivo);
    zip.extract();
    const QString layoutPath = zip.find(QStringLiteral("layout.txt"));
    if (layoutPath.isEmpty())
        throw ImportRefused(QStringLiteral("O arquivo não traz o layout.txt; nada foi alterado."));
    const QList<TableLayout> blocks = LayoutReader::readBlocks(layoutPath, QStringLiteral("layout.txt"));

    const QString registro = zip.find(QStringLiteral("tb_registro.txt"));
    if (registro.isEmpty()) {
        throw ImportRefused(QStringLiteral("O arquivo não traz o tb_registro.txt, que diz a competência da tabela; "
                                           "nada foi alterado."));
    }
    r.competencia = SigtapCompetence::fromRegistry(registro, QStringLiteral("tb_registro.txt"));
    // The threshold derived from the competence is the cutoff writeData uses to delete older rows.
    r.limite = SigtapCompetence::threshold(r.competencia);

    QList<DataFile> files;
    QHash<QString, TableLayout> tableLayouts;
    for (const QString &name : zip.topFiles()) {
        if (!isDataFile(name))
            continue;
        // Dropping ".txt" gives the base. For example, "tb_cid.txt" needs "tb_cid_layout.txt", and
        // "SUN_tb_cid" must be a valid identifier with no '$', since the name goes into SQL text.
        const QString base = name.left(name.size() - 4);
        const QString layoutName = base + QStringLiteral("_layout.txt");
        const QString layoutFile = zip.find(layoutName);
        if (layoutFile.isEmpty())
            throw ImportRefused::inFile(name, QStringLiteral("falta o arquivo %1.").arg(layoutName));
        if (!SqlIdentifier::isValid(QStringLiteral("SUN_") + base) || base.contains(u'$'))
            throw ImportRefused::inFile(name, QStringLiteral("o nome não serve para uma tabela."));
        // The row count starts at 0 and is filled in by checkAll.
        DataFile f {name, zip.find(name), LayoutReader::readTable(layoutFile, layoutName, base.toLower()), 0};
        // Keyed by table name, so the next loop knows which layout blocks already have a column
        // layout.
        tableLayouts.insert(f.layout.tableName(), f.layout);
        files << f;
    }
    // Layout blocks without a data file of their own still type their added
    // columns by their table's layout file, when the archive has one.
    for (const TableLayout &block : blocks) {
        if (tableLayouts.contains(block.tableName()))
            continue;
        const QString layoutName = block.name + QStringLiteral("_layout.txt");
        const QString layoutFile = zip.find(layoutName);
        if (!layoutFile.isEmpty())
            tableLayouts.insert(block.tableName(), LayoutReader::readTable(layoutFile, layoutName, block.name));
    }

    m_progress.tell(QStringLiteral("Formatando e carregando dados."));
    // Every row of every file is read here, before any change to the database; this fills each
    // file's row count.
    checkAll(files);

    UnifiedTableStructure structure(m_c);
    structure.readCatalog();
    m_progress.tell(QStringLiteral("Executando metadados."));
    const UnifiedTableStructure::Plan plan = structure.plan(blocks, tableLayouts, [this](int number, int count) {
        m_progress.tell(QStringLiteral("Formatando estrutura da tabela %1 de %2").arg(number).arg(count));
    });
    for (const DataFile &f : files) {
        const QString missing = structure.missingColumn(plan, f.layout);
        // "*" means the whole table is missing and not planned; any other non-empty answer names a
        // single missing column.
        if (missing == u"*") {
            throw ImportRefused::inFile(
                f.fileName,
                QStringLiteral("a tabela %1 não existe e o layout.txt não a descreve; nada foi alterado.")
                    .arg(f.layout.tableName()));
        }
        if (!missing.isEmpty()) {
            throw ImportRefused::inFile(
                f.fileName,
                QStringLiteral("a coluna %1 não existe na tabela %2 e o layout.txt não a descreve; "
                               "nada foi alterado.")
                    .arg(missing, f.layout.tableName()));
        }
    }
    checkCancel();
    // The structure statements and the flag are committed together. When the plan has no
    // statements, nothing runs and the flag is not set.
    if (!plan.statements.isEmpty()) {
        Transaction t(m_c);
        for (const QString &statement : plan.statements)
            m_c.executeDefinition(statement);
        ConfigStore(m_c).setFlag(SystemSettings::UnifiedTableStructureRun, true);
        t.commit();
    }
    r.tabelasCriadas = plan.createdTables;
    r.colunasIncluidas = plan.addedColumns;

    // The total row count is the denominator for the write pass's progress.
    qint64 totalRows = 0;
    for (const DataFile &f : files)
        totalRows += f.rows;
    {
        // The row writes are committed only after every file has been written; an exception out of
        // writeData skips the commit.
        BulkInserter out(m_c.target());
        out.open();
        r.semCompetencia = writeData(out, files, r.competencia, r.limite, totalRows);
        out.commit();
    }

    // Statistics cover every layout block's table, plus the data-file tables that have no block,
    // each named once.
    QStringList tables;
    for (const TableLayout &block : blocks)
        tables << block.tableName();
    for (const DataFile &f : files) {
        if (!tables.contains(f.layout.tableName()))
            tables << f.layout.tableName();
        // The counts come from checkAll, so they include rows that writeData skipped for lack of a
        // competence.
        r.porTabela << TableCount {f.layout.tableName(), f.rows};
        r.registros += f.rows;
    }
    m_progress.tell(QStringLiteral("Atualizando índices do banco de dados..."));
    updateStatistics(tables);
    // tabelas counts layout blocks, not data files.
    r.tabelas = int(blocks.size());
    m_progress.tell(QStringLiteral("Importação finalizada."));
    return r;
}

void TQXImportaTabelaUnificada::checkAll(QList<DataFile> &files)
{
    // The check pass reports progress in bytes, while writeData reports it in rows.
    qint64 totalBytes = 0;
    for (const DataFile &f : files)
        totalBytes += QFileInfo(f.path).size();
    qint64 doneBytes = 0;
    for (DataFile &f : files) {
        FixedWidthFile reader(f.path, f.fileName, f.layout);
        f.rows = 0;
        while (reader.checkNext()) {
            if (++f.rows % RowsBetweenReports == 0) {
                m_progress.advance(doneBytes + reader.bytesRead(), totalBytes);
                checkCancel();
            }
        }
        doneBytes += reader.size();
        m_progress.advance(doneBytes, totalBytes);
    }
    checkCancel();
}

qint64 TQXImportaTabelaUnificada::writeData(BulkInserter &out, QList<DataFile> &files, const QString &competence,
                                            const QString &threshold, qint64 totalRows)
{
    m_progress.tell(QStringLiteral("Gravando dados no banco."));
    m_progress.tell(QStringLiteral("Limpando registros..."));
    for (const DataFile &f : files) {
        const QString table = f.layout.tableName();
        // Tables with a competence keep their other competences: rows of the incoming competence
        // are replaced, and stale or unusable ones are dropped.
        if (f.layout.hasCompetence()) {
            out.execute(out.prepare(QStringLiteral("DELETE FROM %1 WHERE DT_COMPETENCIA = ?").arg(table)),
                        {competence});
            // Older than six months, or no competence a reader could use (not
            // six characters): one pass over the rows kept so far.
            out.execute(out.prepare(QStringLiteral("DELETE FROM %1 WHERE DT_COMPETENCIA IS NULL "
                                                   "OR DT_COMPETENCIA < ? OR CHAR_LENGTH(TRIM(DT_COMPETENCIA)) <> 6")
                                        .arg(table)),
                        {threshold});
        } else {
            // Tables without a competence column are emptied entirely before the new rows go in.
            out.execute(out.prepare(QStringLiteral("DELETE FROM %1").arg(table)), {});
        }
    }
    checkCancel();

    m_progress.tell(QStringLiteral("Atualizando registros..."));
    for (const DataFile &f : files) {
        // Existing rows are marked 'F' and the new ones are inserted as 'T', so after the import
        // only this archive's rows carry 'T'.
        out.execute(
            out.prepare(
                QStringLiteral("UPDATE %1 SET FL_STATUS = 'F' WHERE FL_STATUS <> 'F'").arg(f.layout.tableName())),
            {});
    }
    checkCancel();

    m_progress.tell(QStringLiteral("Gravando registros..."));
    qint64 done = 0;
    qint64 skipped = 0;
    QVariantList values;
    for (const DataFile &f : files) {
        QStringList columns;
        for (const TableLayout::Column &c : f.layout.columns)
            columns << c.name;
        // One prepared insert per file, with the columns in layout order followed by FL_STATUS.
        const int insert
            = out.prepare(QStringLiteral("INSERT INTO %1 (%2, FL_STATUS) VALUES (%3, 'T')")
                              .arg(f.layout.tableName(), columns.join(u','), placeholders(columns.size())));
        // A layout without DT_COMPETENCIA gives -1, and then every row is written.
        const int competenceColumn = f.layout.columnIndex(QStringLiteral("DT_COMPETENCIA"));
        FixedWidthFile reader(f.path, f.fileName, f.layout);
        while (reader.next(values)) {
            // A new row without a usable competence would only be cleaned
            // away with the old ones: it is not written.
            if (competenceColumn >= 0 && values.at(competenceColumn).toString().trimmed().size() != 6) {
                ++skipped;
                continue;
            }
            try {
                out.execute(insert, values);
            } catch (const DatabaseError &e) {
                // The error is raised again with the file name and line number added, keeping its
                // kind and detail.
                throw DatabaseError(
                    QStringLiteral("%1, linha %2: %3").arg(f.fileName).arg(reader.lineNumber()).arg(e.message()),
                    e.kind(), e.detail());
            }
            if (++done % RowsBetweenReports == 0) {
                m_progress.advance(done, totalRows);
                checkCancel();
            }
        }
    }
    // A final report covers the last partial batch; the skipped count becomes the result's
    // semCompetencia.
    m_progress.advance(done, totalRows);
    checkCancel();
    return skipped;
}

void TQXImportaTabelaUnificada::updateStatistics(const QStringList &tables)
{
    // Index names go into statement text, so those that are not valid identifiers are skipped.
    // Progress here counts tables done.
    for (int i = 0; i < tables.size(); ++i) {
        const RowSet indexes = m_c.select(
            QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME = ?"), {tables.at(i)});
        for (const QVariantList &index : indexes.rows()) {
            const QString name = index.at(0).toString();
            if (SqlIdentifier::isValid(name))
                m_c.executeDefinition(QStringLiteral("SET STATISTICS INDEX %1").arg(name));
        }
        m_progress.advance(i + 1, tables.size());
    }
}

} // namespace corvalis
