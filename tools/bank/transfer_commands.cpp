// receive and upload: the Receive and Upload screens' exchanges (midi/bank_transfer.h), with a
// progress meter around them instead of a screen.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "bank_tool.h"
#include "commands.h"
#include "interchange/bank_io.h"
#include "interchange/sysex_reader.h"
#include "interchange/syx_format.h"
#include "midi/bank_transfer.h"
#include "midi/midi_interface.h"
#include "midi/pacing_delay.h"
#include "midi/read_back.h"
#include "patch_numbers.h"
#include "system/progress_meter.h"

namespace bank_tool {

namespace {

// The interface named by --midi, chosen and opened as tulvex does, and put into UART mode as
// tulvex's start-up does. False after the one line that names the device and the reason.
bool StartInterface(const MidiOptions& midi, std::ostream& err) {
  std::string failure = ConnectAndStartMidiInterface(midi.device, midi.delay);
  if (!failure.empty()) Report(err, failure);
  return failure.empty();
}

int TransferFailed(std::ostream& err, const TransferResult& result) {
  return Report(err, DescribeTransferFailure(result));
}

// The columns for a progress bar: only on a terminal, and not with --quiet.
int BarColumns(std::ostream& err) {
  return !Settings().quiet && &err == &std::cerr ? sys::TerminalColumns() : 0;
}

// Receives the programs just sent again and compares them: "verified N of N", or the programs
// that differ (or the dump that failed) and status 1.
int VerifyUpload(const PatchBankData& bank, const std::vector<ProgramSlot>& slots,
                 std::ostream& err) {
  ReadBackResult checked;
  {
    sys::ProgressMeter meter(err, BarColumns(err),
                             {"tulvex-bank", "verifying", "program", static_cast<int>(slots.size())});
    int count = 0;
    checked = ReadBackPrograms(bank, slots, [&](int) { meter.Update(++count); });
    StopMidiInterface();
    meter.Finish(checked.Verified(), "");
  }
  if (!checked.Verified()) return Report(err, DescribeReadBack(checked));
  if (!Settings().quiet) Report(err, DescribeReadBack(checked), kExitSuccess);
  return kExitSuccess;
}

}  // namespace

int RunReceive(const MidiOptions& midi, const std::string& out, const std::string& names_from,
               std::ostream& err) {
  if (int status = CheckExtension(err, out)) return status;
  // Before a word goes to the instrument: a bank that cannot be written is found now, not after
  // the 100 programs have been received.
  if (out != kStandardStream) {
    std::string problem = interchange::OutputPathProblem(out);
    if (!problem.empty()) return Report(err, out + ": " + problem + "; nothing received");
  }
  PatchBankData names{};
  if (!names_from.empty()) {
    if (int status = CheckExtension(err, names_from)) return status;
    if (!LoadBank(err, names_from, names)) return kExitFailed;
  }
  if (!StartInterface(midi, err)) return kExitFailed;

  PatchBankData bank{};
  sys::ProgressMeter meter(err, BarColumns(err),
                         {"tulvex-bank", "receiving", "program", kPatchCount});
  TransferResult result = ReceivePrograms(bank, [&](int program) { meter.Update(program + 1); });
  StopMidiInterface();
  if (!result.Succeeded()) {
    meter.Finish(false, "");
    return TransferFailed(err, result);
  }
  if (!names_from.empty()) {
    // A received program takes the name of the first patch whose record is the same.
    for (int n = 0; n < kPatchCount; ++n)
      for (int m = 0; m < kPatchCount; ++m)
        if (PatchHoldsData(names, m) && names.records[m] == bank.records[n]) {
          bank.names[n] = names.names[m];
          break;
        }
  }
  interchange::BankFileLock lock;
  if (!LockBank(err, out, lock) || !SaveBank(err, out, bank)) {
    meter.Finish(false, "");
    return kExitFailed;
  }
  meter.Finish(true, Settings().quiet ? "" : "received 100 programs into " + out);
  return kExitSuccess;
}

int RunUpload(const MidiOptions& midi, const std::string& in, const std::string& programs, int to,
              bool dry_run, bool verify, std::ostream& out, std::ostream& err) {
  if (int status = CheckExtension(err, in)) return status;
  std::optional<std::vector<int>> patches;
  if (programs.empty()) {
    if (to >= 0) return Report(err, "--to needs --programs with a single patch", kExitUsage);
  } else {
    patches = ParsePatchList(programs);
    if (!patches)
      return Report(
          err,
          "--programs " + programs + ": not a list of patches from 0 to 99 (5, 0-9, 3,7,12-15)",
          kExitUsage);
    if (to >= 0 && patches->size() != 1)
      return Report(err, "--to " + std::to_string(to) + " takes a single patch, not " + programs,
                    kExitUsage);
  }

  PatchBankData bank;
  interchange::PatchSet held;
  if (!LoadBank(err, in, bank, &held)) return kExitFailed;
  // Only patches that hold data are sent: an empty one would wipe the program it lands on.
  if (held.none()) return Report(err, in + ": no patch holds data; nothing sent");
  std::vector<ProgramSlot> slots;
  if (patches) {
    std::string empty = EmptyPatchesText(bank, *patches);
    if (!empty.empty())
      return Report(err, in + ": " + empty + "; nothing sent");
    for (int n : *patches) slots.push_back({n, to >= 0 ? to : n});
  } else {
    for (int n = 0; n < kPatchCount; ++n)
      if (held[n]) slots.push_back({n, n});
  }

  if (dry_run) {
    for (const ProgramSlot& slot : slots)
      out << interchange::HexBytes(
                 interchange::ProgramMessage(slot.program, bank.records[slot.patch]), SIZE_MAX)
          << "\n";
    return kExitSuccess;
  }
  if (!StartInterface(midi, err)) return kExitFailed;
  sys::ProgressMeter meter(err, BarColumns(err),
                         {"tulvex-bank", "uploading", "program", static_cast<int>(slots.size())});
  int sent = 0;
  TransferResult result = UploadPrograms(bank, slots, [&](int) { meter.Update(++sent); });
  if (!result.Succeeded()) {
    StopMidiInterface();
    meter.Finish(false, "");
    return TransferFailed(err, result);
  }
  meter.Finish(true, Settings().quiet ? ""
                                      : "uploaded " + std::to_string(slots.size()) + " program" +
                                            (slots.size() == 1 ? "" : "s") + " from " + in);
  if (!verify) {
    StopMidiInterface();
    return kExitSuccess;
  }
  return VerifyUpload(bank, slots, err);
}

}  // namespace bank_tool
