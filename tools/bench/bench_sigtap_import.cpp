// The import of the real unified procedure table archive (176,606 rows in
// 41 tables), beside the client-API floor of inserting the same parsed rows
// (one prepared statement per table, one transaction, nothing else) and
// beside the statement-text method (each row as SQL text through Qt's
// driver, a commit every 1000 rows). Also the peak memory of the import.
//
//     bench_sigtap_import [ARCHIVE]
//
// The databases live in the temporary folder: TMPDIR=/dev/shm measures the
// engine without the disk (Firebird writes pages synchronously), the
// default folder with it.

#include "FixedWidthFile.h"
#include "LayoutReader.h"
#include "TQXImportaTabelaUnificada.h"
#include "UnifiedTableStructure.h"
#include "ZipExtraction.h"
#include "config/AppPaths.h"
#include "db/BulkInserter.h"
#include "db/Connection.h"
#include "db/DatabaseCreator.h"
#include "db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

using namespace corvalis;

namespace {

struct ParsedTable
{
    TableLayout layout;
    QList<QVariantList> rows;
};

// Processor time of the whole process (the embedded engine's threads
// included), in milliseconds: unlike the wall clock it does not grow when
// other programs take the processors.
double cpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3)
        + (double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
}

double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

DatabaseTarget newDatabase(const QTemporaryDir &dir, const QString &name)
{
    DatabaseTarget t;
    t.path = dir.filePath(name);
    DatabaseCreator::create(t, SchemaScripts::mainDatabase());
    return t;
}

// The archive read the way the import reads it, all rows kept in memory.
QList<ParsedTable> parse(const ZipExtraction &zip)
{
    QList<ParsedTable> tables;
    for (const QString &name : zip.topFiles()) {
        const QString lower = name.toLower();
        if (!lower.endsWith(u".txt") || lower.contains(u"_layout")
            || !(lower.contains(u"tb_") || lower.contains(u"rl_")))
            continue;
        const QString base = name.left(name.size() - 4);
        ParsedTable t;
        t.layout = LayoutReader::readTable(zip.find(base + QStringLiteral("_layout.txt")), name, base.toLower());
        FixedWidthFile file(zip.find(name), name, t.layout);
        QVariantList values;
        while (file.next(values))
            t.rows << values;
        tables << t;
    }
    return tables;
}

// The tables of the archive's layout, empty.
void makeStructure(Connection &c, const ZipExtraction &zip, const QList<ParsedTable> &parsed)
{
    QHash<QString, TableLayout> layouts;
    for (const ParsedTable &t : parsed)
        layouts.insert(t.layout.tableName(), t.layout);
    UnifiedTableStructure structure(c);
    structure.readCatalog();
    const auto plan
        = structure.plan(LayoutReader::readBlocks(zip.find(QStringLiteral("layout.txt")), u"layout.txt"_qs), layouts);
    Transaction t(c);
    for (const QString &statement : plan.statements)
        c.executeDefinition(statement);
    t.commit();
}

QString literal(const QVariant &value, bool number)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    if (number)
        return QString::number(value.toDouble(), 'g', 17);
    QString text = value.toString();
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    FirebirdEnvironment::prepare(AppPaths::dataDir());
    const QString archive = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                     : QDir(QStringLiteral(CORVALIS_SOURCE_DIR))
                                           .filePath(QStringLiteral("tools/demo/data/TabelaUnificada_202012.zip"));
    if (!QFileInfo::exists(archive)) {
        std::fprintf(stderr, "no archive at %s\n", qPrintable(archive));
        return 1;
    }
    QTemporaryDir dir;
    std::printf("Unified procedure table import: %s (embedded, %s)\n", qPrintable(QFileInfo(archive).fileName()),
                qPrintable(dir.path()));

    ZipExtraction zip(archive);
    zip.extract();
    QElapsedTimer clock;
    QList<ParsedTable> parsed; // read after the first imports, so that their peak memory is their own
    double parseMs = 0;

    // Rounds of: the import on a new database, the same import again on it,
    // and the floor on another new database; the best of each is compared.
    const int rounds = 3;
    QList<double> news;
    QList<double> agains;
    QList<double> floors;
    QList<double> newsCpu;
    QList<double> againsCpu;
    QList<double> floorsCpu;
    double cpu = 0;
    QList<std::pair<QString, double>> steps;
    double before = 0;
    double peak = 0;
    double firstRunMs = 0;
    for (int round = 0; round < rounds; ++round) {
        const DatabaseTarget importTarget = newDatabase(dir, QStringLiteral("importacao%1.fdb").arg(round));
        Connection importing(QStringLiteral("importacao%1").arg(round), importTarget);
        importing.open();
        // Where the time of the first import goes, step by step.
        ImportProgress progress;
        progress.status = [&](const QString &status) {
            if (round == 0 && !status.startsWith(u"Formatando estrutura"))
                steps << std::pair {status, double(clock.nsecsElapsed()) / 1e6};
        };
        if (round == 0)
            before = peakMegabytes();
        clock.restart();
        cpu = cpuMs();
        TQXImportaTabelaUnificada(importing, progress).importArchive(archive);
        news << double(clock.nsecsElapsed()) / 1e6;
        newsCpu << cpuMs() - cpu;
        if (round == 0)
            firstRunMs = news.last();
        clock.restart();
        cpu = cpuMs();
        TQXImportaTabelaUnificada(importing).importArchive(archive);
        agains << double(clock.nsecsElapsed()) / 1e6;
        againsCpu << cpuMs() - cpu;
        if (round == 0) {
            peak = peakMegabytes();
            clock.restart();
            parsed = parse(zip);
            parseMs = double(clock.nsecsElapsed()) / 1e6;
        }

        const DatabaseTarget floorTarget = newDatabase(dir, QStringLiteral("piso%1.fdb").arg(round));
        {
            Connection c(QStringLiteral("piso%1").arg(round), floorTarget);
            c.open();
            makeStructure(c, zip, parsed);
        }
        clock.restart();
        cpu = cpuMs();
        {
            BulkInserter out(floorTarget);
            out.open();
            for (const ParsedTable &t : parsed) {
                QStringList columns;
                QStringList marks;
                for (const TableLayout::Column &c : t.layout.columns) {
                    columns << c.name;
                    marks << QStringLiteral("?");
                }
                const int insert = out.prepare(QStringLiteral("INSERT INTO %1 (%2, FL_STATUS) VALUES (%3, 'T')")
                                                   .arg(t.layout.tableName(), columns.join(u','), marks.join(u',')));
                for (const QVariantList &row : t.rows)
                    out.execute(insert, row);
            }
            out.commit();
        }
        floors << double(clock.nsecsElapsed()) / 1e6;
        floorsCpu << cpuMs() - cpu;
    }
    for (QList<double> *times : {&news, &agains, &floors, &newsCpu, &againsCpu, &floorsCpu})
        std::sort(times->begin(), times->end());
    auto line = [&](const char *label, const QList<double> &times, const QList<double> &cpus) {
        std::printf("%-62s best %9.1f ms   median %9.1f ms   processor best %9.1f ms   (%d runs)\n", label,
                    times.first(), times.at(times.size() / 2), cpus.first(), int(times.size()));
    };
    std::printf("%d rows in 41 tables\n", [&] {
        int n = 0;
        for (const ParsedTable &t : parsed)
            n += int(t.rows.size());
        return n;
    }());
    line("import into a new database (38 tables created)", news, newsCpu);
    for (int i = 0; i < steps.size(); ++i) {
        const double end = i + 1 < steps.size() ? steps.at(i + 1).second : firstRunMs;
        std::printf("    %-58s %9.1f ms   (first run)\n", qPrintable(steps.at(i).first), end - steps.at(i).second);
    }
    line("import again (its competence replaced: every row deleted)", agains, againsCpu);
    line("floor: the same parsed rows through the client API", floors, floorsCpu);
    std::printf("%-62s %9.1f ms\n", "(parsing the archive into memory for the floor)", parseMs);
    std::printf("%-62s %9.1f MB   (%.1f MB before them)\n",
                "peak resident memory of the process after the first imports", peak, before);

    // Each row as statement text through Qt's driver, a commit every 1000.
    const DatabaseTarget textTarget = newDatabase(dir, QStringLiteral("texto.fdb"));
    Connection text(QStringLiteral("texto"), textTarget);
    text.open();
    makeStructure(text, zip, parsed);
    clock.restart();
    int pending = 0;
    text.begin();
    for (const ParsedTable &t : parsed) {
        QStringList columns;
        for (const TableLayout::Column &c : t.layout.columns)
            columns << c.name;
        const QString head
            = QStringLiteral("INSERT INTO %1(%2,FL_STATUS) VALUES(").arg(t.layout.tableName(), columns.join(u','));
        for (const QVariantList &row : t.rows) {
            QStringList values;
            for (int i = 0; i < row.size(); ++i)
                values << literal(row.at(i), t.layout.columns.at(i).isNumber());
            text.executeDefinition(head + values.join(u',') + QStringLiteral(",'T')"));
            if (++pending == 1000) {
                text.commit();
                text.begin();
                pending = 0;
            }
        }
    }
    text.commit();
    const double textMs = double(clock.nsecsElapsed()) / 1e6;
    std::printf("%-62s %9.1f ms\n", "statement text, a commit every 1000 rows", textMs);

    std::printf("\nnew database / floor: %.2f (goal: at most 1.3)   import again / floor: %.2f\n",
                news.first() / floors.first(), agains.first() / floors.first());
    std::printf("by processor time: new database / floor: %.2f   import again / floor: %.2f\n",
                newsCpu.first() / floorsCpu.first(), againsCpu.first() / floorsCpu.first());
    std::printf("statement text / import into a new database: %.1f (goal: at least 5)\n", textMs / news.first());
    return 0;
}
