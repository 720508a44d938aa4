#pragma once

#include "HistoryGenerator.h"
#include "HospitalGenerator.h"
#include "db/Connection.h"
#include "db/DatabaseCreator.h"

#include <QElapsedTimer>

namespace corvalis::bench {

// A new database with the registers of a hospital of `beds` beds and
// `years` of generated history up to `until`; `seconds` is how long the
// history took to generate.
struct BenchHospital
{
    DatabaseTarget target;
    HistoryGenerator::Summary history;
    double seconds = 0;

    static BenchHospital create(const QString &path, int beds, double years, const QDateTime &until, quint32 seed)
    {
        BenchHospital h;
        h.target.path = path;
        DatabaseCreator::create(h.target, SchemaScripts::mainDatabase());
        {
            Connection c(QStringLiteral("cadastros"), h.target);
            c.open();
            HospitalGenerator(c).generateRegisters(beds);
        }
        QElapsedTimer clock;
        clock.start();
        h.history = HistoryGenerator(h.target).generate(years, until, 0.8, seed);
        h.seconds = double(clock.nsecsElapsed()) / 1e9;
        return h;
    }
};

} // namespace corvalis::bench
