#pragma once
// What every tulvex-library subcommand shares: the exit statuses, the one-line messages, the
// library opened from --library, TULVEX_LIBRARY or the default place, the MIDI interface.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "library/library.h"
#include "midi/pacing_delay.h"
#include "system/date_text.h"
#include "system/option_conventions.h"

namespace library_tool {

constexpr int kExitSuccess = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = sys::kUsageErrorStatus;

struct MidiOptions {
  std::string device;  // "" for the default choice, as tulvex's --midi
  int delay = kDefaultPacingDelay;  // the pacing wait after each byte, in microseconds
};

// Writes "tulvex-library: <line>" to `err` and gives `status`; a usage error (kExitUsage) is
// followed by the line that points to --help (sys::UsageError).
int Report(std::ostream& err, const std::string& line, int status = kExitFailed);

// The library the options name; null after the one failure line. A library made here (kCreate)
// is said on `err` when `say_when_made` (receive: import makes one by its nature).
std::unique_ptr<library::Library> OpenLibrary(const std::string& option, library::OpenMode mode,
                                              std::ostream& err, bool say_when_made = false);
// The one sound a prefix names; none after the failure line.
std::optional<library::SoundId> ResolveSound(library::Library& library, const std::string& prefix,
                                             std::ostream& err);

// The interface named by --midi, opened and put into UART mode as tulvex's start-up does. False
// after the one line that names the device and the reason.
bool StartInterface(const MidiOptions& midi, std::ostream& err);

// A name slot's bytes as exactly 10 cells.
std::string NameCells(const std::string& name);
// Local time as "2026-12-20 19:30".
using sys::DateText;

}  // namespace library_tool
