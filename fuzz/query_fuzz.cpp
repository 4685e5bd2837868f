// Any text as a library query: parsed or refused with one line naming the problem, every
// parameter range inside its parameter's range, and the search over a small library answers
// without a fault, its error (if any) the parser's one line.

#include <cstddef>
#include <cstdint>
#include <string>

#include "bank/parameter_table.h"
#include "library/library.h"
#include "library/query.h"
#include "small_library.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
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
  library::SearchResult result = SmallLibrary("query").Search(text, 10);
  Check(result.error.find('\n') == std::string::npos);
  if (!parsed.ok()) Check(result.error == parsed.error);
  Check(result.rows.size() <= 10);
  return 0;
}
