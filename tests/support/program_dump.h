#pragma once
// A program dump read as the tests check it: 0 when the dump came complete, 1 on a read error.
#include <cstdint>
#include <span>

#include "midi/sysex_messages.h"

inline int ProgramDump(std::span<uint8_t, 32> destination, DumpCheck check) {
  return ReadProgramDump(destination, check) == DumpOutcome::kComplete ? 0 : 1;
}
