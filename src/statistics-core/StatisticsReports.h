#pragma once

namespace corvalis {

// Registers the census and statistics reports by their screens' class
// names, for the screens and for corvalis-admin.
class StatisticsReports
{
public:
    static void registerAll();
};

} // namespace corvalis
