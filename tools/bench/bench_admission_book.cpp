// The yearly admission book of a 500-bed hospital with a generated year of
// history (about 30,000 admissions) to PDF: time and peak memory, beside
// the report engine's plain listing of the same rows (the book's procedure
// read by a one-section listing) in the same run. Each measurement runs in
// a process of its own so that its peak memory is its own.
//
//     build/tools/bench/bench_admission_book [beds]

#include "AdmissionBookReport.h"
#include "BenchHospital.h"
#include "ReportDocument.h"
#include "ReportPdf.h"
#include "config/AppPaths.h"
#include "db/FirebirdEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace corvalis;

namespace {

qint64 peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

int measure(const QString &what, const QString &path, int year, const QString &pdf)
{
    DatabaseTarget target;
    target.path = path;
    Connection c(QStringLiteral("livro"), target);
    c.open();
    const qint64 before = peakKb();
    QElapsedTimer clock;
    clock.start();
    ReportContext context = ReportContext::of(c, 1, QStringLiteral("bench"), true);
    ReportDefinition definition;
    if (what == u"--book") {
        ReportValues values;
        values.set(QStringLiteral("ANO"), QString::number(year));
        definition = AdmissionBookReport().build(values, context);
    } else {
        // The same rows as a plain listing: one column per field the book prints.
        definition.title = QStringLiteral("Internações do ano");
        definition.printedAt = context.now;
        definition.setLandscape(true);
        ReportSection &s = definition.addSection();
        s.sql = QStringLiteral("SELECT * FROM PP_INT_LIVRAO_DETALHE(?)");
        s.values = {year};
        s.detailStyle = ReportStyle::normal(6);
        for (const char *column :
             {"CD_INTERNAMENTO", "CD_PRONTUARIO", "NM_PACIENTE", "DT_NASCIMENTO", "IDADE_INTERNAMENTO", "SEXO",
              "ESTADO_CIVIL", "CD_PROFISSAO", "CD_CONVENIO", "CD_MEDICO", "CD_ESPECIALIDADE", "DT_INTERNAMENTO",
              "CD_QUARTO", "CD_LEITO", "DT_ALTA", "CD_TP_ALTA", "QT_DIAS_INTERNAMENTO", "ENDERECO", "CD_CIDADE"})
            s.columns.append({QString::fromLatin1(column), ReportCell::column(QString::fromLatin1(column)), 5});
        s.summary << ReportCell::count().prefixed(QStringLiteral("Total: "));
    }
    const auto document = ReportDocument::load(c, std::move(definition));
    const double read = double(clock.nsecsElapsed()) / 1e9;
    const int pages = ReportPdf::write(document, pdf);
    const double total = double(clock.nsecsElapsed()) / 1e9;
    std::printf("%-14s %6lld rows: %5d pages; rows read in %6.2f s, PDF written after %6.2f s (%6.1f pages/s); "
                "peak memory %7lld KB (+%lld KB over the connected process); PDF %lld KB\n",
                what == u"--book" ? "Admission book" : "Plain listing", static_cast<long long>(document->rowCount()),
                pages, read, total, pages / total, static_cast<long long>(peakKb()),
                static_cast<long long>(peakKb() - before), static_cast<long long>(QFileInfo(pdf).size() / 1024));
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    FirebirdEnvironment::prepare(AppPaths::dataDir());
    if (args.size() >= 5 && (args.at(1) == u"--book" || args.at(1) == u"--listing"))
        return measure(args.at(1), args.at(2), args.at(3).toInt(), args.at(4));

    const int beds = args.size() > 1 ? args.at(1).toInt() : 500;
    QTemporaryDir dir;
    // A whole year of history: the last one that has ended.
    const int year = QDate::currentDate().year() - 1;
    const bench::BenchHospital hospital = bench::BenchHospital::create(
        dir.filePath(QStringLiteral("livro.fdb")), beds, 1.0, QDateTime(QDate(year, 12, 31), QTime(23, 0)), 11);
    std::printf("%d beds, the year %d: %lld admissions (%.1f s to generate)\n\n", beds, year,
                static_cast<long long>(hospital.history.admissions), hospital.seconds);
    std::fflush(stdout);
    for (const char *what : {"--book", "--listing"}) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(what), hospital.target.path, QString::number(year),
                 dir.filePath(QString::fromLatin1(what).mid(2) + QStringLiteral(".pdf"))});
        p.waitForFinished(-1);
    }
    return 0;
}
