#pragma once
// The instrument's System Exclusive messages, built and parsed byte by byte over MidiPort.
#include <array>
#include <cstdint>
#include <span>

#include "bank/program_message.h"

// Asks the instrument to send program pp.
void DumpRequest(int program);
// Stores a 32-byte record into the instrument's program pp; no answer is awaited.
void ProgramWrite(int program, std::span<const uint8_t, 32> record);
// The same message, but it stops at the first byte the interface does not take: 0 when all 37
// bytes went out, 1 otherwise.
int CheckedProgramWrite(int program, std::span<const uint8_t, 32> record);

enum class DumpCheck { kIgnoreProgram, kRequireProgramZero };
// How a program dump read ended.
enum class DumpOutcome {
  kComplete,
  kNoAnswer,      // no first byte came
  kNotSysEx,      // the first byte was not 0xF0
  kWrongProgram,  // the program number byte was not 0 where 0 was required
  kTooLong,       // more than 32 payload bytes
};
// Reads a program dump into `destination`. Payload bytes land as they arrive; a dump shorter than
// 32 bytes leaves the rest of the destination as it was.
DumpOutcome ReadProgramDump(std::span<uint8_t, 32> destination, DumpCheck check);
