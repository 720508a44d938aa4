#pragma once

namespace corvalis {

// Registers every screen this build has with the screen registry, by the
// class name the menu uses.
void registerScreens();

} // namespace corvalis
