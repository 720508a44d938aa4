#pragma once

#include <QString>

#include <functional>

namespace corvalis {

// What a long import tells whoever runs it (a screen, a terminal) and how it
// learns that the user wants to stop. Every part may be left empty.
struct ImportProgress
{
    std::function<void(const QString &status)> status;
    // Work done out of the total of the current step.
    std::function<void(qint64 done, qint64 total)> progress;
    // Asked between rows: true stops the import, which then changes nothing.
    std::function<bool()> cancelRequested;

    void tell(const QString &text) const
    {
        if (status)
            status(text);
    }
    void advance(qint64 done, qint64 total) const
    {
        if (progress)
            progress(done, total);
    }
    bool cancelled() const { return cancelRequested && cancelRequested(); }
};

} // namespace corvalis
