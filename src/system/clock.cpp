#include "system/clock.h"

namespace sys {

namespace {
Clock* installed_clock = nullptr;
}

Clock& CurrentClock() { return installed_clock != nullptr ? *installed_clock : SystemClock(); }

void InstallClock(Clock* clock) { installed_clock = clock; }

}  // namespace sys
