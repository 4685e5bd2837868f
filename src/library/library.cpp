#include "library/library.h"

#include <sys/stat.h>

#include <algorithm>

#include "library/sound_row.h"
#include "library/store.h"

namespace library {

Statement Library::Store::Prepare(std::string_view sql) {
  Statement statement(db, sql);
  if (!statement.ok()) throw StoreFailure(db.Failure());
  return statement;
}

void Library::Store::Check(int code) {
  if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
    throw StoreFailure(db.Failure());
}

void Library::Store::Execute(const char* sql) { Check(db.Execute(sql)); }

std::string Library::Store::Change(const std::function<std::string()>& change) {
  try {
    Execute("BEGIN IMMEDIATE");
    std::string refusal;
    try {
      refusal = change();
      if (refusal.empty()) Execute("COMMIT");
    } catch (...) {
      db.Execute("ROLLBACK");
      throw;
    }
    if (!refusal.empty()) db.Execute("ROLLBACK");
    return refusal;
  } catch (const StoreFailure& failure) {
    return failure.what();
  }
}

void Library::Store::FillTags(std::vector<SoundRow>& rows) {
  if (!tags_of_sound)
    tags_of_sound = Prepare("SELECT tag, state FROM tags WHERE sound = ? AND state < 2 ORDER BY tag");
  Statement& tags = *tags_of_sound;
  for (SoundRow& row : rows) {
    tags.Bind(1, RowKeyOf(row.id));
    while (tags.Next())
      (tags.Int(1) == 0 ? row.tags : row.suggested_tags).push_back(tags.Text(0));
    tags.Reset();
  }
}

namespace {

int CommonDigits(SoundId a, SoundId b) {
  int digits = 0;
  for (int shift = 60; shift >= 0 && ((a >> shift) & 15) == ((b >> shift) & 15); shift -= 4)
    ++digits;
  return digits;
}

}  // namespace

void Library::Store::FillShortIds(std::vector<SoundRow>& rows) {
  int digits = kShortIdDigits;
  Statement read = Prepare("SELECT value FROM settings WHERE key = 'short_id_digits'");
  if (read.Next()) digits = std::clamp(static_cast<int>(read.Int(0)), kShortIdDigits, kFullIdDigits);
  for (SoundRow& row : rows) row.short_id = SoundIdHex(row.id).substr(0, static_cast<size_t>(digits));
}

void Library::Store::UpdateShortIdDigits() {
  // One more digit than any two neighbouring ids share.
  int digits = kShortIdDigits;
  Statement all = Prepare("SELECT id FROM sounds ORDER BY id");
  bool first = true;
  SoundId previous = 0;
  while (all.Next()) {
    SoundId id = SoundIdOfRowKey(all.Int(0));
    if (!first) digits = std::max(digits, CommonDigits(previous, id) + 1);
    previous = id;
    first = false;
  }
  Statement write = Prepare("INSERT OR REPLACE INTO settings(key, value) VALUES ('short_id_digits', ?)");
  write.Bind(1, int64_t{std::min(digits, kFullIdDigits)});
  Check(write.Run());
}

Library::Library(std::unique_ptr<Store> store) : store_(std::move(store)) {}
Library::~Library() = default;

std::unique_ptr<Library> Library::Open(const std::string& path, OpenMode mode,
                                       std::string& error) {
  auto store = std::make_unique<Store>();
  store->path = path;
  if (!OpenStore(path, mode, store->db, error, &store->notice)) return nullptr;
  // A migration that changed ids leaves the short ids to be worked out again (a migrated
  // library is the one that has a notice to give).
  if (!store->notice.empty()) try {
    Statement digits = store->Prepare("SELECT 1 FROM settings WHERE key = 'short_id_digits'");
    if (!digits.Next()) store->UpdateShortIdDigits();
  } catch (const StoreFailure& failure) {
    error = failure.what();
    return nullptr;
  }
  return std::unique_ptr<Library>(new Library(std::move(store)));
}

const std::string& Library::path() const { return store_->path; }
const std::string& Library::notice() const { return store_->notice; }

std::optional<SoundId> Library::Store::Resolve(std::string_view prefix, std::string& error) {
  std::optional<RowKeyRange> range = PrefixRange(prefix);
  if (!range) {
    error = "\"" + std::string(prefix) + "\" is not a sound id (4 to 16 hex digits)";
    return std::nullopt;
  }
  Statement find = Prepare("SELECT id FROM sounds WHERE id BETWEEN ? AND ? LIMIT 2");
  find.Bind(1, range->low).Bind(2, range->high);
  std::vector<int64_t> keys;
  while (find.Next()) keys.push_back(find.Int(0));
  if (keys.empty()) {
    error = "no sound " + std::string(prefix);
    return std::nullopt;
  }
  if (keys.size() > 1) {
    error = std::string(prefix) + " names more than one sound; give more digits";
    return std::nullopt;
  }
  return SoundIdOfRowKey(keys[0]);
}

std::optional<SoundId> Library::Resolve(std::string_view prefix, std::string& error) {
  try {
    return store_->Resolve(prefix, error);
  } catch (const StoreFailure& failure) {
    error = failure.what();
    return std::nullopt;
  }
}

std::optional<SoundRow> Library::Row(SoundId id, std::string& error) {
  try {
    Statement read =
        store_->Prepare(std::string("SELECT ") + kSoundColumns + " FROM sounds s WHERE s.id = ?");
    read.Bind(1, RowKeyOf(id));
    if (!read.Next()) return std::nullopt;
    std::vector<SoundRow> rows{ReadSoundRow(read)};
    store_->FillTags(rows);
    store_->FillShortIds(rows);
    return rows[0];
  } catch (const StoreFailure& failure) {
    error = failure.what();
    return std::nullopt;
  }
}

std::optional<SoundRow> Library::Row(SoundId id) {
  std::string ignored;
  return Row(id, ignored);
}

std::optional<SoundDetail> Library::Show(SoundId id, std::string& error) {
  ReadTransaction reading(store_->db);
  std::optional<SoundRow> row = Row(id, error);
  if (!row) return std::nullopt;
  SoundDetail detail;
  detail.sound = *row;
  try {
    Statement seen = store_->Prepare(
        "SELECT o.kind, o.path, g.name, g.program, o.seen, coalesce(n.id, 0) "
        "FROM sightings g JOIN sources o ON o.id = g.source "
        "LEFT JOIN snapshots n ON n.source = o.id WHERE g.sound = ? ORDER BY o.id, g.program");
    seen.Bind(1, RowKeyOf(id));
    while (seen.Next()) {
      Sighting sighting;
      sighting.kind = static_cast<SourceKind>(seen.Int(0));
      sighting.source = sighting.kind == SourceKind::kInstrument ? "" : seen.Text(1);
      sighting.name = seen.Text(2);
      sighting.program = static_cast<int>(seen.Int(3));
      sighting.seen = seen.Int(4);
      sighting.snapshot = static_cast<int>(seen.Int(5));
      detail.sightings.push_back(std::move(sighting));
    }
  } catch (const StoreFailure& failure) {
    error = failure.what();
    return std::nullopt;
  }
  return detail;
}

namespace {

// The one number a counting statement gives, 0 when it gives none.
int Count(Statement statement) { return statement.Next() ? statement.Int(0) : 0; }

}  // namespace

int Library::SoundCount() {
  try {
    return Count(store_->Prepare("SELECT count(*) FROM sounds"));
  } catch (const StoreFailure&) {
    return 0;
  }
}

LibraryStats Library::Stats() {
  LibraryStats stats;
  try {
    auto count = [&](const char* sql) { return Count(store_->Prepare(sql)); };
    stats.sounds = count("SELECT count(*) FROM sounds");
    stats.sightings = count("SELECT count(*) FROM sightings");
    stats.sources = count("SELECT count(*) FROM sources WHERE kind != 2");
    stats.snapshots = count("SELECT count(*) FROM snapshots");
    stats.tags = count("SELECT count(DISTINCT tag) FROM tags WHERE state = 0");
  } catch (const StoreFailure& failure) {
    return {.error = failure.what()};
  }
  for (const char* suffix : {"", "-wal"}) {
    struct stat status {};
    if (stat((store_->path + suffix).c_str(), &status) == 0) stats.database_bytes += status.st_size;
  }
  return stats;
}

}  // namespace library
