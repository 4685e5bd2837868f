#pragma once
// The bank's exchanges with the instrument, apart from any screen: receive programs into a bank,
// upload patches into programs. Each takes what it needs and says what happened; the Receive and
// Upload screens draw around them, and tulvex-bank calls the same functions.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "bank/patch_bank.h"
#include "midi/backends/device_error.h"
#include "midi/sysex_messages.h"

enum class TransferFailure {
  kNone,
  kNoAnswer,      // the instrument did not answer a request
  kNotSysEx,      // the answer did not start with 0xF0
  kWrongProgram,  // the answer was for another program than the one required
  kTooLong,       // the answer carried more than 32 payload bytes
  kNotTaken,      // the interface did not take a byte
  kNotSent,       // the device did not send what it was given within its time
  kNoSuchProgram, // a patch or program number outside 0 to 99
};

struct TransferResult {
  TransferFailure failure = TransferFailure::kNone;
  int program = -1;  // the program being moved when it failed; -1 on success
  DeviceError device;  // what the device layer said about the failure, if anything
  bool Succeeded() const { return failure == TransferFailure::kNone; }
};

// A few words for a failure ("no answer from the instrument"), for messages and logs.
const char* TransferFailureText(TransferFailure failure);
// One line for a failed result: "program 40: no answer from the instrument", followed by what the
// device said, if anything ("; write error: No space left on device"); "" on success.
std::string DescribeTransferFailure(const TransferResult& result);

// The result of a dump read for `program` (success for a complete dump).
TransferResult DumpReadResult(DumpOutcome outcome, int program);

// Called with the program number at each step of a transfer.
using TransferProgress = std::function<void(int program)>;

// The generated name of patch n: "Patch ", n right-aligned in three columns, a blank.
void SetGeneratedName(PatchBankData& bank, int n);

// For each program 0 to 99 in turn: `progress` (before anything is sent), the generated name,
// a drain, the dump request and the dump read into the record (program number byte ignored).
// Stops at the first read error; the records and names before it are new, the name of the failed
// program is already the generated one and its record holds the payload that came.
TransferResult ReceivePrograms(PatchBankData& bank, const TransferProgress& progress);

// How long an upload waits at its end for the device to send what it holds: more than the wire
// time of a full interface buffer.
constexpr int kUploadSendTimeoutMicroseconds = 3'000'000;

// One patch of a bank going into one of the instrument's programs (both 0 to 99).
struct ProgramSlot {
  int patch = 0;
  int program = 0;
};
// Every patch into its own program, 0 to 99.
std::vector<ProgramSlot> AllPrograms();

// One drain, then a program write of each slot's patch into its program, in order, and
// `progress` with the program after each write. Stops at the first byte the interface does not
// take (that program is named in the result; its progress call has been made). Done only once
// the device has sent every byte (within kUploadSendTimeoutMicroseconds); else the last program
// fails as not sent.
TransferResult UploadPrograms(const PatchBankData& bank, std::span<const ProgramSlot> slots,
                              const TransferProgress& progress);
