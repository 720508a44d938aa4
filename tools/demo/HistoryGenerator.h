#pragma once

#include "db/DatabaseTarget.h"

#include <QDateTime>

namespace corvalis {

// Years of realistic admission history for the beds already registered, for
// benchmarks and load tests: admissions arriving at random, stays of a few
// days, some transfers between beds and changes of physician, discharges of
// every kind (deaths and transfers to other institutions among them), and
// readmissions of earlier patients. Beds are never shared: a stay only
// starts in a bed free from then on. The rows are the ones the admission
// operations write, loaded in bulk.
class HistoryGenerator
{
public:
    struct Summary
    {
        qint64 admissions = 0;
        qint64 movements = 0;
        qint64 discharges = 0;
        qint64 patients = 0;
        qint64 rows = 0;
    };

    explicit HistoryGenerator(const DatabaseTarget &target);

    // History from `years` before `until` up to it, with the hospital about
    // `occupancy` full on average. Deterministic for a seed.
    Summary generate(double years, const QDateTime &until, double occupancy = 0.8, quint32 seed = 1);

private:
    DatabaseTarget m_target;
};

} // namespace corvalis
