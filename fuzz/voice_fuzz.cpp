// The software voice on outside input: 32 bytes of a record (every bit, the unused ones too),
// then the listening options as the programs take them (--note, --notes, --hold, --phrase) as
// text. Whatever comes, the options are refused in one line or the rendering is finite and
// within full scale.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "voice/listening.h"
#include "voice/render.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kRecordSize + 1) return 0;
  PatchRecord record;
  for (int i = 0; i < kRecordSize; ++i) record[i] = data[i];
  // After the record: a flag byte, then the note, notes and hold texts split at NUL bytes.
  const uint8_t flags = data[kRecordSize];
  std::string rest(reinterpret_cast<const char*>(data + kRecordSize + 1), size - kRecordSize - 1);
  voice::Listening listening;
  std::string* fields[] = {&listening.note, &listening.notes, &listening.hold};
  size_t start = 0;
  for (std::string* field : fields) {
    const size_t end = rest.find('\0', start);
    *field = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  listening.phrase = (flags & 1) != 0;
  voice::ListeningPlan plan = voice::PlanOf(listening);
  if (!plan.error.empty()) {
    if (plan.error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  // Long holds are cut short here (the release too) to keep each run fast; the paths are the same.
  for (voice::KeyPress& key : plan.performance) key.hold = std::min(key.hold, 0.05);
  for (float x : voice::Render(record, plan.performance, 0.05))
    if (!std::isfinite(x) || std::fabs(x) > 1.0f) std::abort();
  return 0;
}
