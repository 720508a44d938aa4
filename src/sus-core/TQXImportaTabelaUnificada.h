#pragma once

#include "ImportProgress.h"
#include "TableLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace corvalis {

class BulkInserter;
class Connection;

// Loads an archive of the SUS unified procedure table into the SUN_ tables.
//
// Nothing is changed until the whole archive has been read and found sound:
// members that would leave the extraction folder, a missing layout or
// tb_registro.txt, a line of the wrong width or a bad number refuse the
// archive (ImportRefused, naming the file and line). Then the structure is
// brought up to the layout (created or widened, never dropped), and the data
// is written in one transaction on Firebird's client API: the archive's own
// competence, those older than six months and those that are no usable
// competence (not six characters) removed (tables with DT_COMPETENCIA; the
// others emptied), the rows kept marked "F", the new ones inserted with "T".
// A failure or a cancel leaves the competences held before untouched. Only
// the tables of this archive are touched.
class TQXImportaTabelaUnificada
{
public:
    struct TableCount
    {
        QString table;
        qint64 rows = 0;
    };

    struct Resultado
    {
        QString competencia; // "yyyymm"
        QString limite; // oldest competence kept
        int tabelas = 0; // tables described by the layout
        qint64 registros = 0; // records read
        qint64 semCompetencia = 0; // of them, left out: no usable competence
        QList<TableCount> porTabela;
        QStringList tabelasCriadas;
        QStringList colunasIncluidas; // "TABLE.COLUMN"
    };

    explicit TQXImportaTabelaUnificada(Connection &connection, ImportProgress progress = {});

    // Throws ImportRefused (nothing changed) or DatabaseError.
    Resultado importArchive(const QString &arquivo);

private:
    struct DataFile
    {
        QString fileName; // as stored in the archive
        QString path;
        TableLayout layout;
        qint64 rows = 0;
    };

    void checkAll(QList<DataFile> &files);
    // Answers the new rows left out for want of a usable competence.
    qint64 writeData(BulkInserter &out, QList<DataFile> &files, const QString &competence, const QString &threshold,
                     qint64 totalRows);
    void updateStatistics(const QStringList &tables);
    void checkCancel() const;

    Connection &m_c;
    ImportProgress m_progress;
};

} // namespace corvalis
