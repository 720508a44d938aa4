// The drug and material price list import on a generated file of the
// editor's layout: first load, and the same file again (every row updated),
// with the refresh of a hospital price table of 5,000 items following it.
//
//     bench_price_import [LINES]     (100,000 by default)

#include "BrasindiceImport.h"
#include "config/AppPaths.h"
#include "db/Connection.h"
#include "db/DatabaseCreator.h"
#include "db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace corvalis;

namespace {

QByteArray field(const QByteArray &text, int width)
{
    return text.left(width).leftJustified(width, ' ');
}

// One priced line as the editor writes it: 300 laboratories, 20,000 items,
// 10,000 presentations, 60,000 priced triples, prices with a decimal point
// or comma.
QByteArray line(int i)
{
    const int lab = i % 300;
    const int item = i % 20000;
    QByteArray out;
    out += field(QByteArray::number(lab).rightJustified(3, '0'), 3);
    out += field("LABORAT\xd3RIO " + QByteArray::number(lab), 40);
    out += field(QByteArray::number(item).rightJustified(5, '0'), 5);
    out += field("MEDICAMENTO GEN\xc9RICO " + QByteArray::number(item), 80);
    out += field(QByteArray::number(i % 10000).rightJustified(4, '0'), 4);
    const int presentation = i % 10000;
    const int triple = i % 60000; // later lines repeat earlier ones, as the real file does
    out += field("APRESENTA\xc7\xc3O " + QByteArray::number(presentation), 150);
    out += field(QByteArray::number(triple % 997) + (triple % 2 ? "." : ",")
                     + QByteArray::number(triple % 100).rightJustified(2, '0'),
                 15);
    out += field(QByteArray::number(1 + presentation % 50), 4);
    out = out.leftJustified(343, ' ') + field(QByteArray::number(90000000 + triple), 10);
    return out.leftJustified(380, ' ') + "\r\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    FirebirdEnvironment::prepare(AppPaths::dataDir());
    const int lines = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("brasindice.txt"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        for (int i = 0; i < lines; ++i)
            out.write(line(i));
    }
    DatabaseTarget target;
    target.path = dir.filePath(QStringLiteral("precos.fdb"));
    DatabaseCreator::create(target, SchemaScripts::mainDatabase());
    Connection c(QStringLiteral("precos"), target);
    c.open();
    {
        Transaction t(c);
        c.execute(QStringLiteral("INSERT INTO FAT_CONF_TABELAS VALUES (1, 'BRASINDICE', 'T')"));
        for (int i = 0; i < 5000; ++i) {
            c.execute(
                QStringLiteral("INSERT INTO FAT_CONF_TABELAS_DET_VALOR (CD_ITEM, CD_TABELA, NM_REDUZIDO, BRAS_LAB, "
                               "BRAS_MED, BRAS_APR, NR_DIVISOR) VALUES (?, 1, ?, ?, ?, ?, 10)"),
                {i + 1, QStringLiteral("ITEM %1").arg(i), QString::number(i % 300).rightJustified(3, u'0'),
                 QString::number(i % 20000).rightJustified(5, u'0'),
                 QString::number(i % 10000).rightJustified(4, u'0')});
        }
        t.commit();
    }
    std::printf("Price list import: %d generated lines (embedded, %s)\n", lines, qPrintable(dir.path()));
    for (const char *label : {"first load (every row inserted)", "the same file again (every row updated)"}) {
        QElapsedTimer clock;
        clock.start();
        const BrasindiceImport::Resultado r = BrasindiceImport(c).importFile(path);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        std::printf("%-45s %9.1f ms   %9.0f lines/s   (%d prices, %d items, %d presentations, %lld refreshed)\n", label,
                    ms, lines * 1000.0 / ms, r.precos, r.itens, r.apresentacoes, r.itensAtualizados);
    }
    return 0;
}
