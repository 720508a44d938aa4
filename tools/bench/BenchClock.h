#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace corvalis::bench {

// Runs a step several times and prints its best and median wall time.
inline double measure(const QString &label, int runs, const std::function<void()> &step)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        step();
        times << double(clock.nsecsElapsed()) / 1e6;
    }
    std::sort(times.begin(), times.end());
    const double median = times.at(times.size() / 2);
    std::printf("%-58s best %9.2f ms   median %9.2f ms   (%d runs)\n", qPrintable(label), times.first(), median, runs);
    std::fflush(stdout);
    return median;
}

} // namespace corvalis::bench
