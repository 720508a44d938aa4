#pragma once

namespace corvalis {

// Registers the report screens with the screen registry (by the class
// name the menu uses) and the reports with the report registry.
void registerReportScreens();

} // namespace corvalis
