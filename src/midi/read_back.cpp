#include "midi/read_back.h"

#include "midi/midi_port.h"
#include "midi/sysex_messages.h"

namespace {

// The slots that decide what each program must hold: the last one for each program, in the
// order the programs were first written.
std::vector<ProgramSlot> DecidingSlots(std::span<const ProgramSlot> slots) {
  std::vector<ProgramSlot> deciding;
  for (const ProgramSlot& slot : slots) {
    bool replaced = false;
    for (ProgramSlot& kept : deciding)
      if (kept.program == slot.program) {
        kept = slot;
        replaced = true;
      }
    if (!replaced) deciding.push_back(slot);
  }
  return deciding;
}

}  // namespace

ReadBackResult ReadBackPrograms(const PatchBankData& bank, std::span<const ProgramSlot> slots,
                                const TransferProgress& progress) {
  ReadBackResult result;
  std::vector<ProgramSlot> deciding = DecidingSlots(slots);
  result.programs = static_cast<int>(deciding.size());
  ClearDeviceError();
  for (const ProgramSlot& slot : deciding) {
    if (slot.patch < 0 || slot.patch >= kPatchCount || slot.program < 0 ||
        slot.program >= kPatchCount) {
      result.transfer = {TransferFailure::kNoSuchProgram, slot.program, {}};
      return result;
    }
    const PatchRecord& sent = bank.records[static_cast<size_t>(slot.patch)];
    if (progress) progress(slot.program);
    // A short dump leaves the rest of the record as it was: starting from the complement of what
    // was sent, every byte that does not come differs.
    PatchRecord held;
    for (size_t i = 0; i < held.size(); ++i) held[i] = static_cast<uint8_t>(~sent[i]);
    DrainInput();
    DumpRequest(slot.program);
    result.transfer =
        DumpReadResult(ReadProgramDump(held, DumpCheck::kIgnoreProgram), slot.program);
    if (!result.transfer.Succeeded()) return result;
    ++result.checked;
    if (held != sent) result.differing.push_back(slot.program);
  }
  return result;
}

std::string DescribeReadBack(const ReadBackResult& result) {
  int same = result.checked - static_cast<int>(result.differing.size());
  std::string line =
      "verified " + std::to_string(same) + " of " + std::to_string(result.programs);
  if (!result.differing.empty()) {
    line += result.differing.size() == 1 ? ": program " : ": programs ";
    for (size_t i = 0; i < result.differing.size(); ++i)
      line += (i == 0 ? "" : ", ") + std::to_string(result.differing[i]);
    line += result.differing.size() == 1 ? " differs" : " differ";
  }
  if (!result.transfer.Succeeded()) line += ", then " + DescribeTransferFailure(result.transfer);
  return line;
}
