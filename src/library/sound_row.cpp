#include "library/sound_row.h"

#include <algorithm>

namespace library {

SoundRow ReadSoundRow(const Statement& statement, int first) {
  SoundRow row;
  row.id = SoundIdOfRowKey(statement.Int(first));
  std::span<const uint8_t> record = statement.Blob(first + 1);
  std::copy_n(record.begin(), std::min<size_t>(record.size(), kRecordSize), row.record.begin());
  row.name = statement.Text(first + 2);
  row.favourite = statement.Int(first + 3) != 0;
  row.hidden = statement.Int(first + 4) != 0;
  row.sightings = static_cast<int>(statement.Int(first + 5));
  row.added = statement.Int(first + 6);
  return row;
}

std::string_view SoundNames(const Statement& statement, int first) {
  std::span<const uint8_t> bytes = statement.Blob(first + 7);
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace library
