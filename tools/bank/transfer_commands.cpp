// receive and upload: the Receive and Upload screens' exchanges (midi/bank_transfer.h), with a
// progress meter around them instead of a screen.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "app/command_line.h"
#include "bank_tool.h"
#include "commands.h"
#include "interchange/sysex_reader.h"
#include "interchange/syx_format.h"
#include "midi/bank_transfer.h"
#include "midi/midi_interface.h"
#include "patch_numbers.h"
#include "progress_meter.h"

namespace bank_tool {

namespace {

// The interface named by --midi, chosen and opened as tulvex does, and put into UART mode as
// tulvex's start-up does. False after the one line that names the device and the reason.
bool StartInterface(const MidiOptions& midi, std::ostream& err) {
  if (std::string failure = ConnectMidiInterface(midi.device); !failure.empty()) {
    Report(err, failure);
    return false;
  }
  StartMidiInterface(ParsePacingDelay(midi.delay.empty() ? nullptr : midi.delay.c_str()));
  return true;
}

int TransferFailed(std::ostream& err, const TransferResult& result) {
  return Report(err, DescribeTransferFailure(result));
}

bool Terminal(std::ostream& err) { return &err == &std::cerr && isatty(STDERR_FILENO); }

}  // namespace

int RunReceive(const MidiOptions& midi, const std::string& out, const std::string& names_from,
               std::ostream& err) {
  if (int status = CheckExtension(err, out)) return status;
  PatchBankData names{};
  if (!names_from.empty()) {
    if (int status = CheckExtension(err, names_from)) return status;
    if (!LoadBank(err, names_from, names)) return kExitFailed;
  }
  if (!StartInterface(midi, err)) return kExitFailed;

  PatchBankData bank{};
  ProgressMeter meter(err, Terminal(err), "receiving", kPatchCount);
  TransferResult result = ReceivePrograms(bank, [&](int program) { meter.Update(program + 1); });
  StopMidiInterface();
  if (!result.Succeeded()) {
    meter.Finish("");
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
  if (!SaveBank(err, out, bank)) {
    meter.Finish("");
    return kExitFailed;
  }
  meter.Finish("received 100 programs into " + out);
  return kExitSuccess;
}

int RunUpload(const MidiOptions& midi, const std::string& in, const std::string& programs, int to,
              bool dry_run, std::ostream& out, std::ostream& err) {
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
  std::vector<ProgramSlot> slots;
  if (patches) {
    for (int n : *patches) slots.push_back({n, to >= 0 ? to : n});
  } else {
    // The whole bank, as the Upload screen sends it, which refuses a bank whose patch 0 has no
    // name; a .syx or .mid file sends the programs it holds.
    if (held.all() && NameIsBlank(bank.names[0]))
      return Report(err, in + ": Empty Data Set! (patch 0 has no name); nothing sent");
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
  ProgressMeter meter(err, Terminal(err), "uploading", static_cast<int>(slots.size()));
  int sent = 0;
  TransferResult result = UploadPrograms(bank, slots, [&](int) { meter.Update(++sent); });
  StopMidiInterface();
  if (!result.Succeeded()) {
    meter.Finish("");
    return TransferFailed(err, result);
  }
  meter.Finish("uploaded " + std::to_string(slots.size()) + " program" +
               (slots.size() == 1 ? "" : "s") + " from " + in);
  return kExitSuccess;
}

}  // namespace bank_tool
