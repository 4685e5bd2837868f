// Library::Export: the first matches of a query as the patches of a new bank.
#include <algorithm>

#include "bank/name_text.h"
#include "library/library.h"

namespace library {

ExportedBank Library::Export(std::string_view query, int limit) {
  ExportedBank exported;
  limit = std::clamp(limit, 1, kPatchCount);
  SearchResult found = Search(query, limit);
  if (!found.ok()) {
    exported.error = found.error;
    exported.failed = found.failed;
    return exported;
  }
  if (found.rows.empty()) {
    exported.error = "no sound matches";
    return exported;
  }
  for (const SoundRow& row : found.rows) {
    auto n = static_cast<size_t>(exported.count++);
    exported.bank.records[n] = row.record;
    exported.bank.names[n] = NameSlotOf(row.name);
  }
  return exported;
}

}  // namespace library
