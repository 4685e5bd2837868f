// Library::Export: the first matches of a query as the patches of a new bank.
#include <algorithm>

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
    std::copy_n(row.name.begin(), std::min<size_t>(row.name.size(), kNameLength),
                exported.bank.names[n].begin());
  }
  return exported;
}

}  // namespace library
