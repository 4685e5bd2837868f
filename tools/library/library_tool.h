#pragma once
// What every tulvex-library subcommand shares: the exit statuses, the one-line messages, the
// library opened from --library, TULVEX_LIBRARY or the default place.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "library/library.h"

namespace library_tool {

constexpr int kExitSuccess = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Writes "tulvex-library: <line>" to `err` and gives `status`.
int Report(std::ostream& err, const std::string& line, int status = kExitFailed);

// The library the options name; null after the one failure line.
std::unique_ptr<library::Library> OpenLibrary(const std::string& option, library::OpenMode mode,
                                              std::ostream& err);
// The one sound a prefix names; none after the failure line.
std::optional<library::SoundId> ResolveSound(library::Library& library, const std::string& prefix,
                                             std::ostream& err);

// A name slot's bytes as exactly 10 cells.
std::string NameCells(const std::string& name);
// Local time as "2026-12-20 19:30".
std::string DateText(int64_t unix_time);

}  // namespace library_tool
