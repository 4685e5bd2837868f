// Any text as a library query: parsed or refused with one line naming the problem, every
// parameter range inside its parameter's range, and the search over a small library answers
// without a fault, its error (if any) the parser's one line. The library keeps lists that name
// lists and notes, so that list:, author: and comment: meet something.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bank/parameter_table.h"
#include "library/library.h"
#include "library/query.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

library::Library& SmallLibrary() {
  static std::unique_ptr<library::Library> library = [] {
    std::string path = "/tmp/tulvex-query-fuzz-" + std::to_string(getpid()) + ".sqlite";
    std::string error;
    auto opened = library::Library::Open(path, library::OpenMode::kCreate, error);
    PatchBankData bank{};
    const char* names[] = {"Slow Pad", "Brass 1", "Bass 2", "Strings"};
    for (int n = 0; n < 4; ++n) {
      for (int i = 0; i < 10 && names[n][i]; ++i) bank.names[static_cast<size_t>(n)][static_cast<size_t>(i)] = names[n][i];
      bank.records[static_cast<size_t>(n)].fill(static_cast<uint8_t>(n * 3 + 1));
    }
    opened->AddSnapshot(bank, 1, error);
    std::vector<library::SoundId> ids;
    for (const library::SoundRow& row : opened->Search("", 0).rows) ids.push_back(row.id);
    opened->AddToList("a", {ids.at(0), ids.at(2)});
    opened->SaveSearch("b", "list:a , pad");
    opened->SaveSearch("c", "list:b -brass");
    opened->SetNote({ids.at(1)}, "Jo", "warm");
    return opened;
  }();
  return *library;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  library::ParsedQuery parsed = library::ParseQuery(text);
  Check(parsed.error.find('\n') == std::string::npos);
  if (parsed.ok()) {
    for (const auto& terms : parsed.query.alternatives)
      for (const library::Term& term : terms) {
        if (term.kind != library::TermKind::kParameter) continue;
        Check(term.parameter >= 0 && term.parameter < kParameterCount);
        Check(term.low >= 0 && term.low <= term.high &&
              term.high <= ParameterTable[static_cast<size_t>(term.parameter)].maximum);
      }
  }
  library::SearchResult result = SmallLibrary().Search(text, 10);
  Check(result.error.find('\n') == std::string::npos);
  if (!parsed.ok()) Check(result.error == parsed.error);
  Check(result.rows.size() <= 10);
  return 0;
}
