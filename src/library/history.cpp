// The instrument's history: the snapshots received, what a program held in each, and a snapshot
// as a bank again.
#include <algorithm>

#include "bank/name_text.h"
#include "library/library.h"
#include "library/sound_row.h"
#include "library/store.h"

namespace library {

std::vector<SnapshotInfo> Library::Snapshots(std::string& error) {
  std::vector<SnapshotInfo> snapshots;
  try {
    Statement list = store_->Prepare(
        "SELECT n.id, n.taken, (SELECT count(*) FROM snapshot_programs p WHERE p.snapshot = n.id) "
        "FROM snapshots n ORDER BY n.id");
    while (list.Next())
      snapshots.push_back({static_cast<int>(list.Int(0)), list.Int(1), static_cast<int>(list.Int(2))});
  } catch (const StoreFailure& failure) {
    error = failure.what();
    return {};
  }
  return snapshots;
}

std::vector<HistoryEntry> Library::History(int program, std::string& error) {
  std::vector<HistoryEntry> history;
  ReadTransaction reading(store_->db);
  try {
    Statement list = store_->Prepare(
        std::string("SELECT n.id, n.taken, ") + kSoundColumns + " FROM snapshots n "
        "JOIN snapshot_programs p ON p.snapshot = n.id AND p.program = ? "
        "JOIN sounds s ON s.id = p.sound ORDER BY n.id");
    list.Bind(1, int64_t{program});
    std::vector<SoundRow> rows;
    while (list.Next()) {
      HistoryEntry entry;
      entry.snapshot = static_cast<int>(list.Int(0));
      entry.taken = list.Int(1);
      SoundRow row = ReadSoundRow(list, 2);
      entry.id = row.id;
      entry.name = row.name;
      history.push_back(entry);
      rows.push_back(std::move(row));
    }
    store_->FillShortIds(rows);
    for (size_t i = 0; i < history.size(); ++i) history[i].short_id = rows[i].short_id;
  } catch (const StoreFailure& failure) {
    error = failure.what();
    return {};
  }
  return history;
}

std::optional<PatchBankData> Library::SnapshotBank(int snapshot, std::string& error) {
  ReadTransaction reading(store_->db);
  try {
    Statement find = store_->Prepare("SELECT source FROM snapshots WHERE id = ?");
    find.Bind(1, int64_t{snapshot});
    if (!find.Next()) {
      error = "no snapshot " + std::to_string(snapshot);
      return std::nullopt;
    }
    int64_t source = find.Int(0);
    Statement read = store_->Prepare(
        "SELECT p.program, g.name, s.record FROM snapshot_programs p "
        "JOIN sounds s ON s.id = p.sound "
        "JOIN sightings g ON g.sound = p.sound AND g.source = ?2 AND g.program = p.program "
        "WHERE p.snapshot = ?1");
    read.Bind(1, int64_t{snapshot}).Bind(2, source);
    PatchBankData bank{};
    while (read.Next()) {
      auto n = static_cast<size_t>(read.Int(0));
      if (n >= static_cast<size_t>(kPatchCount)) continue;
      bank.names[n] = NameSlotOf(read.Text(1));
      std::span<const uint8_t> record = read.Blob(2);
      std::copy_n(record.begin(), std::min<size_t>(record.size(), kRecordSize), bank.records[n].begin());
    }
    return bank;
  } catch (const StoreFailure& failure) {
    error = failure.what();
    return std::nullopt;
  }
}

}  // namespace library
