/*
 * Helpers shared by the report tests. They build a report of the catalogue on a test database and
 * then either render it as text or return its validation refusal. They also turn "NAME=VALUE"
 * texts into report values, format dates as day/month/year, and read an exported .xlsx back as
 * text lines through a python3 process. Both report helpers use the same context and then take the
 * report's defaults with the given values merged in, so a test names only the values it cares
 * about.
 */
#pragma once

#include "ReportCatalog.h"
#include "ReportDocument.h"
#include "ReportRegistry.h"
#include "ReportText.h"
#include "ReportType.h"

#include <QDateTime>
#include <QProcess>

namespace corvalis::test {

// A report of the catalogue made on a test database, as the text rendering.
inline QString renderReport(Connection &connection, const ReportType &reportType, const ReportValues &given,
                            const QDateTime &now = QDateTime::currentDateTime(), bool superUser = true)
{
    ReportContext context = ReportContext::of(connection, 1, QStringLiteral("admin"), superUser, now);
    ReportValues values = reportType.defaults(context);
    values.merge(given);
    // The report is built from the merged values, loaded on the same connection and rendered by
    // ReportText, in that order. The document needs the connection to fetch its rows.
    return ReportText::render(ReportDocument::load(connection, reportType.build(values, context)));
}

// Same context and value steps as renderReport, but it stops at validate, so a test can see why a
// report is refused without building or loading anything.
inline std::optional<ReportRefusal> refusalOf(Connection &connection, const ReportType &reportType,
                                              const ReportValues &given,
                                              const QDateTime &now = QDateTime::currentDateTime(),
                                              bool superUser = true)
{
    const ReportContext context = ReportContext::of(connection, 1, QStringLiteral("admin"), superUser, now);
    ReportValues values = reportType.defaults(context);
    values.merge(given);
    return reportType.validate(values, context);
}

// A report of the catalogue by its screen's class name.
inline std::unique_ptr<ReportType> report(const QString &screen)
{
    // Registration happens here on every call, so a test can ask for a report without any setup of
    // its own.
    ReportCatalog::registerAll();
    auto reportType = ReportRegistry::instance().create(screen);
    // qFatal stops the whole run on an unknown screen name, so a misspelt class fails at once
    // instead of dereferencing null.
    if (!reportType)
        qFatal("no report %s", qPrintable(screen));
    return reportType;
}

// Values from "NAME=VALUE" texts.
inline ReportValues valuesOf(const QStringList &assignments)
{
    ReportValues values;
    for (const QString &a : assignments)
        values.set(a.section(u'=', 0, 0), a.section(u'=', 1));
    return values;
}

inline QString dmy(const QDate &date)
{
    // For example, 2 April 2025 gives "02/04/2025".
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// The cells of an .xlsx workbook as text, read back by python3's zip and
// XML readers: one line per row, "sheet name: cell | cell | ...", shared
// strings resolved and numbers as written. Empty when python3 is missing.
inline QStringList spreadsheetRows(const QString &path)
{
    static const QString script = QStringLiteral(
        "import re,sys,zipfile\n"
        "import xml.etree.ElementTree as E\n"
        "n='{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'\n"
        "r='{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id'\n"
        "z=zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None\n"
        "shared=[]\n"
        "if 'xl/sharedStrings.xml' in z.namelist():\n"
        "    shared=[''.join(t.text or '' for t in si.iter(n+'t'))\n"
        "            for si in E.fromstring(z.read('xl/sharedStrings.xml')).iter(n+'si')]\n"
        "rels={x.get('Id'):x.get('Target') for x in E.fromstring(z.read('xl/_rels/workbook.xml.rels'))}\n"
        "for sheet in E.fromstring(z.read('xl/workbook.xml')).iter(n+'sheet'):\n"
        "    target='xl/'+rels[sheet.get(r)].lstrip('/').replace('xl/','',1)\n"
        "    for row in E.fromstring(z.read(target)).iter(n+'row'):\n"
        "        cells=[]\n"
        "        for c in row.iter(n+'c'):\n"
        "            v=c.find(n+'v')\n"
        "            t='' if v is None else v.text\n"
        "            cells.append(shared[int(t)] if c.get('t')=='s' else t)\n"
        "        print(sheet.get('name')+': '+' | '.join(cells))\n");
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path});
    // A missing python3, a start failure, a run over 60 seconds or a non-zero exit all give an
    // empty list. A non-zero exit includes the zip check failing. Callers tell a missing
    // interpreter apart by looking for it themselves.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    // SkipEmptyParts drops the empty piece after the final newline, so the list holds only printed
    // rows.
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace corvalis::test
