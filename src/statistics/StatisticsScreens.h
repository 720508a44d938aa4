#pragma once

namespace corvalis {

// Registers the statistics generation, census and statistics report
// screens (and their reports).
void registerStatisticsScreens();

} // namespace corvalis
