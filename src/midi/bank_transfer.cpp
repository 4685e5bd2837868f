#include "midi/bank_transfer.h"

#include <cstdio>

#include "midi/midi_interface.h"
#include "midi/midi_port.h"
#include "midi/sysex_messages.h"

namespace {

TransferFailure FailureOf(DumpOutcome outcome) {
  switch (outcome) {
    case DumpOutcome::kComplete: return TransferFailure::kNone;
    case DumpOutcome::kNoAnswer: return TransferFailure::kNoAnswer;
    case DumpOutcome::kNotSysEx: return TransferFailure::kNotSysEx;
    case DumpOutcome::kWrongProgram: return TransferFailure::kWrongProgram;
    case DumpOutcome::kTooLong: return TransferFailure::kTooLong;
  }
  return TransferFailure::kNotSysEx;
}

}  // namespace

TransferResult DumpReadResult(DumpOutcome outcome, int program) {
  if (outcome == DumpOutcome::kComplete) return {};
  return {FailureOf(outcome), program, LastDeviceError()};
}

const char* TransferFailureText(TransferFailure failure) {
  switch (failure) {
    case TransferFailure::kNone: return "done";
    case TransferFailure::kNoAnswer: return "no answer from the instrument";
    case TransferFailure::kNotSysEx: return "the answer is not a System Exclusive message";
    case TransferFailure::kWrongProgram: return "the answer is for another program";
    case TransferFailure::kTooLong: return "the answer holds more than 32 data bytes";
    case TransferFailure::kNotTaken: return "the MIDI interface did not take a byte";
    case TransferFailure::kNotSent: return "the MIDI device did not send its bytes in time";
    case TransferFailure::kNoSuchProgram: return "no such patch or program";
  }
  return "unknown failure";
}

std::string DescribeTransferFailure(const TransferResult& result) {
  if (result.Succeeded()) return "";
  if (NoMidiDeviceFound())
    return "no MIDI device was found, so none was used, which answers nothing; --midi names one "
           "(a device path, hw:C,D, or sim for the simulated instrument)";
  std::string line = "program " + std::to_string(result.program) + ": " +
                     TransferFailureText(result.failure);
  std::string device = DeviceErrorText(result.device);
  if (!device.empty()) line += "; " + device;
  return line;
}

TransferResult ReceivePrograms(PatchBankData& bank, const TransferProgress& progress) {
  ClearDeviceError();
  for (int pp = 0; pp < kPatchCount; ++pp) {
    if (progress) progress(pp);
    SetGeneratedName(bank, pp);
    DrainInput();
    DumpRequest(pp);
    TransferResult result =
        DumpReadResult(ReadProgramDump(bank.records[pp], DumpCheck::kIgnoreProgram), pp);
    if (!result.Succeeded()) return result;
  }
  return {};
}

std::vector<ProgramSlot> AllPrograms() {
  std::vector<ProgramSlot> slots;
  for (int pp = 0; pp < kPatchCount; ++pp) slots.push_back({pp, pp});
  return slots;
}

TransferResult UploadPrograms(const PatchBankData& bank, std::span<const ProgramSlot> slots,
                              const TransferProgress& progress) {
  ClearDeviceError();
  DrainInput();
  int last = -1;
  for (const ProgramSlot& slot : slots) {
    if (slot.patch < 0 || slot.patch >= kPatchCount || slot.program < 0 ||
        slot.program >= kPatchCount)
      return {TransferFailure::kNoSuchProgram, slot.program, {}};
    int refused = CheckedProgramWrite(slot.program, bank.records[slot.patch]);
    if (progress) progress(slot.program);
    if (refused != 0) return {TransferFailure::kNotTaken, slot.program, LastDeviceError()};
    last = slot.program;
  }
  if (last >= 0 && !WaitUntilSent(kUploadSendTimeoutMicroseconds))
    return {TransferFailure::kNotSent, last, LastDeviceError()};
  return {};
}
