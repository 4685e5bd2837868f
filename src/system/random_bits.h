#pragma once
// Bits nobody can guess ahead: for names that must differ between calls and between processes
// (a temporary file's name). Not for anything secret.
#include <cstdint>

namespace sys {

// 64 bits from the system's random source; should that fail, a mix of the process number and the
// monotonic clock, which still differs between calls and between processes.
uint64_t RandomBits();

}  // namespace sys
