#pragma once

#include "HistoryGenerator.h"
#include "HospitalGenerator.h"
#include "db/Connection.h"
#include "db/DatabaseCreator.h"
#include "db/FirebirdClient.h"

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
        // Years of history are generated without a disk sync at every
        // commit (what is measured afterwards only reads); on again after.
        FirebirdClient::setForcedWrites(h.target, false);
        {
            Connection c(QStringLiteral("cadastros"), h.target);
            c.open();
            HospitalGenerator(c).generateRegisters(beds);
        }
        QElapsedTimer clock;
        clock.start();
        h.history = HistoryGenerator(h.target).generate(years, until, 0.8, seed);
        h.seconds = double(clock.nsecsElapsed()) / 1e9;
        FirebirdClient::setForcedWrites(h.target, true);
        return h;
    }
};

} // namespace corvalis::bench
