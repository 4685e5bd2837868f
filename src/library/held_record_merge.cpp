#include "library/held_record_merge.h"

#include <algorithm>
#include <vector>

#include "library/sound_id.h"

namespace library {

namespace {

struct Move {
  int64_t from, to;
  PatchRecord held;
};

}  // namespace

bool MergeSoundsByHeldRecord(Database& db, std::string& error) {
  std::vector<Move> moves;
  try {
    Statement all(db, "SELECT id, record FROM sounds");
    if (!all.ok()) {
      error = db.Message();
      return false;
    }
    while (all.Next()) {
      std::span<const uint8_t> stored = all.Blob(1);
      PatchRecord record{};
      std::copy_n(stored.begin(), std::min(stored.size(), record.size()), record.begin());
      PatchRecord held = HeldRecord(record);
      int64_t key = RowKeyOf(SoundIdOf(held));
      if (key != all.Int(0) || !std::equal(stored.begin(), stored.end(), held.begin(), held.end()))
        moves.push_back({all.Int(0), key, held});
    }
  } catch (const SqliteFailure& failure) {
    error = failure.what();
    return false;
  }
  if (moves.empty()) return true;
  // The first sound to reach an id is moved there; each later one is merged into it.
  const char* steps[] = {
      // 1: move ?1 to the free id ?2 with record ?3
      "INSERT INTO sounds(id, record, name, names, sightings, renamed, favourite, hidden, added) "
      "SELECT ?2, ?3, name, names, sightings, renamed, favourite, hidden, added FROM sounds "
      "WHERE id = ?1 AND NOT EXISTS (SELECT 1 FROM sounds WHERE id = ?2)",
      // 2: or merge ?1 into ?2 (a no-op after step 1 made ?2 from ?1, apart from the names)
      "UPDATE sounds SET "
      "sightings = sightings + (SELECT s.sightings FROM sounds s WHERE s.id = ?1), "
      "names = names || char(10) || (SELECT s.names FROM sounds s WHERE s.id = ?1), "
      "favourite = max(favourite, (SELECT s.favourite FROM sounds s WHERE s.id = ?1)), "
      "hidden = min(hidden, (SELECT s.hidden FROM sounds s WHERE s.id = ?1)), "
      "renamed = max(renamed, (SELECT s.renamed FROM sounds s WHERE s.id = ?1)), "
      "name = CASE WHEN renamed = 0 AND (SELECT s.renamed FROM sounds s WHERE s.id = ?1) = 1 "
      "THEN (SELECT s.name FROM sounds s WHERE s.id = ?1) ELSE name END, "
      "added = min(added, (SELECT s.added FROM sounds s WHERE s.id = ?1)) "
      "WHERE id = ?2 AND ?4 = 0",
      "UPDATE OR IGNORE sightings SET sound = ?2 WHERE sound = ?1",
      "DELETE FROM sightings WHERE sound = ?1",
      // a tag the user gave (state 0) outweighs the same tag suggested (state 1)
      "UPDATE tags SET state = 0 WHERE sound = ?2 AND tag IN (SELECT tag FROM tags WHERE sound = ?1 AND state = 0)",
      "UPDATE OR IGNORE tags SET sound = ?2 WHERE sound = ?1",
      "DELETE FROM tags WHERE sound = ?1",
      "UPDATE snapshot_programs SET sound = ?2 WHERE sound = ?1",
      "DELETE FROM sounds WHERE id = ?1",
  };
  std::vector<Statement> statements;
  for (const char* sql : steps) {
    statements.emplace_back(db, sql);
    if (!statements.back().ok()) {
      error = db.Message();
      return false;
    }
  }
  for (const Move& move : moves) {
    // Step 1 makes the new row when the id is free; step 2 merges only into a row that was there.
    Statement exists(db, "SELECT 1 FROM sounds WHERE id = ?");
    exists.Bind(1, move.to);
    int64_t made;
    try {
      made = exists.Next() ? 0 : 1;
    } catch (const SqliteFailure& failure) {
      error = failure.what();
      return false;
    }
    for (size_t i = 0; i < statements.size(); ++i) {
      Statement& statement = statements[i];
      statement.Bind(1, move.from).Bind(2, move.to);
      if (i == 0) statement.BindBlob(3, move.held);
      if (i == 1) statement.Bind(4, made);
      if (statement.Run() != SQLITE_DONE) {
        error = db.Message();
        return false;
      }
    }
  }
  // Ids changed: the library works out its short ids again when it is opened.
  Statement digits(db, "DELETE FROM settings WHERE key = 'short_id_digits'");
  if (digits.Run() != SQLITE_DONE) {
    error = db.Message();
    return false;
  }
  return true;
}

}  // namespace library
