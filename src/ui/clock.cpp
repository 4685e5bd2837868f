/*
 * Hands out the installed clock, or the system's while none is installed.
 */
#include "ui/clock.h"

namespace ui {

namespace {
Clock* installed_clock = nullptr;
}

Clock& CurrentClock() { return installed_clock != nullptr ? *installed_clock : SystemClock(); }

void InstallClock(Clock* clock) { installed_clock = clock; }

}  // namespace ui
