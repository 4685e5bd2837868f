#pragma once
// The collection librarian: every patch a musician owns in one SQLite library. A sound is one
// 32-byte record, named by its content (sound_id.h); each time it is seen in a file, an archive
// member or a receive from the instrument is a sighting. This is the whole interface the
// command-line program and the browser use; every call reports failure as a value.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bank/patch_bank.h"
#include "library/schema.h"
#include "library/sound_id.h"

namespace library {

// One sound as lists show it.
struct SoundRow {
  SoundId id = 0;
  std::string short_id;                     // kShortIdDigits or more, unique in the library
  std::string name;                         // the library's name, the bytes of a name slot
  std::vector<std::string> tags;            // the user's, in order
  std::vector<std::string> suggested_tags;  // from its names, not yet taken or dropped
  int sightings = 0;
  bool favourite = false;
  bool hidden = false;
  PatchRecord record{};
  int64_t added = 0;     // Unix time it first came into the library
  double distance = -1;  // to the like: sound, when the query orders by likeness
  std::string seen_as;   // the name the search's words matched, when not the library's name
};

struct SearchResult {
  std::string error;  // one line naming the problem with the query; empty when it ran
  bool failed = false;  // the library could not be read: `error` is the library's own line
  std::vector<SoundRow> rows;
  // Said once beside the rows: like: ordered some or all of them by their parameters, as they
  // have no fingerprint yet (sound_like_search.cpp).
  std::string notice;
  size_t by_sound = 0;  // the first rows, which like: ordered by sound (distances by sound)
  int64_t total = 0;  // every sound the query matched, however many rows were asked for
  bool ok() const { return error.empty(); }
};

enum class SourceKind { kFile = 0, kArchiveMember = 1, kInstrument = 2 };

struct Sighting {
  SourceKind kind = SourceKind::kFile;
  std::string source;  // the file's path; "ARCHIVE:MEMBER" for a member; "" from the instrument
  std::string name;    // the name it had there
  int program = 0;
  int64_t seen = 0;    // Unix time of the import or the receive
  int snapshot = 0;    // the snapshot it belongs to, 0 for files
};

// What made a sound that an operation on sounds made (sound_operations.h): enough to make it
// again from its parents.
struct Lineage {
  std::string operation;         // "mutate", "blend", "cross", "breed", "init" or "copy-group"
  std::vector<SoundId> parents;  // in the order they were given
  std::vector<SoundId> avoided;  // breed's sounds "less like this"
  double amount = 0;             // mutate and breed: percent; blend: where between the parents
  uint64_t seed = 0;
  std::string detail;            // the kept groups of mutate, the groups of copy-group
  int64_t made = 0;              // Unix time
};

// A sound an operation made, to be added to the library.
struct NewSound {
  PatchRecord record{};
  std::string name;  // a name slot's bytes, up to 10
  Lineage lineage;
  bool hidden = false;  // kept for the lineage of others, out of searches
};

struct AddedSounds {
  std::string error;          // nothing was added
  std::vector<SoundId> ids;   // one per sound given, in order
  bool ok() const { return error.empty(); }
};

// What the user wrote about a sound; both empty for a sound without a note.
struct SoundNote {
  std::string author;
  std::string comment;
};

struct SoundDetail {
  SoundRow sound;
  std::vector<Sighting> sightings;  // in the order they were seen
  SoundNote note;
  std::optional<Lineage> lineage;   // for a sound an operation made
};

// A list the user keeps: a saved search, evaluated whenever it is used, or a fixed list of
// sounds. Either is met in a query as list:NAME.
struct SoundList {
  std::string name;                  // lower case
  std::optional<std::string> query;  // a saved search's text; none for a fixed list
  int sounds = 0;                    // a fixed list's sounds
};

struct ImportSummary {
  int files_read = 0;
  int patches_seen = 0;
  int new_sounds = 0;
  int already_known = 0;   // patches whose sound was in the library before
  int files_skipped = 0;   // already imported (same content)
  int files_refused = 0;
  std::vector<std::string> refusals;  // "PATH: reason", one per refused file or member
  int files_warned = 0;               // read, with warnings
  std::vector<std::string> warnings;  // "PATH: warning", as tulvex-bank words them
  std::string error;  // the import as a whole failed and stored nothing
  bool ok() const { return error.empty(); }
};

// Called with the files handled so far and the number of files found.
using ImportProgress = std::function<void(int done, int total)>;

struct SnapshotInfo {
  int id = 0;
  int64_t taken = 0;  // Unix time
  int programs = 0;
};

struct HistoryEntry {
  int snapshot = 0;
  int64_t taken = 0;
  SoundId id = 0;
  std::string short_id;
  std::string name;  // the sound's library name
};

struct DupeGroup {
  std::vector<SoundRow> sounds;  // the first is the one the others are nearest to
};

struct AnalyseSummary {
  int analysed = 0;  // fingerprints taken (missing, stale or damaged before)
  int current = 0;   // sounds whose fingerprint was up to date
  int suggested = 0; // tags suggested from the sound
  std::string error;
  bool ok() const { return error.empty(); }
};

// Called with the fingerprints taken so far and the number to take.
using AnalyseProgress = std::function<void(int done, int total)>;

struct LibraryStats {
  int64_t sounds = 0, sightings = 0, sources = 0, snapshots = 0, tags = 0;
  int64_t database_bytes = 0;  // the database file with its write-ahead log
  std::string error;           // the library could not be read; the counts are then 0
  bool ok() const { return error.empty(); }
};

// What Library::Check found: nothing when the library is well.
struct CheckReport {
  std::vector<std::string> faults;  // one phrase each: "sightings whose sound is missing: 3"
  int checks = 0;                   // the library's own checks run beside SQLite's integrity_check
  bool ok() const { return faults.empty(); }
};

// Up to 100 sounds placed in a bank: patch n holds sounds[n] under its library name.
struct ExportedBank {
  std::string error;
  bool failed = false;  // the library could not be read, rather than the query refused
  PatchBankData bank{};
  int count = 0;
  bool ok() const { return error.empty(); }
};

// One entry of the journal, as the log lists it.
struct JournalLine {
  int64_t id = 0;
  int64_t time = 0;  // Unix time of the change
  std::string what;  // "untagged 3 sounds: warm"
  int sounds = 0;
  bool undone = false;  // undone, waiting to be redone
};

// What an undo or a redo did: the entries in the order they were taken, or the reason none was.
struct JournalStepResult {
  std::string error;
  std::vector<std::string> whats;
  bool ok() const { return error.empty(); }
};

class Library {
 public:
  // The library at `path` (library_path.h finds the default); null with one line in `error`.
  static std::unique_ptr<Library> Open(const std::string& path, OpenMode mode,
                                       std::string& error);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  const std::string& path() const;

  // Bank files of every format, folders (recursively) and .zip, .tar, .tar.gz archives, in one
  // transaction: all of it lands, or (on a failure of the store) none of it.
  ImportSummary Import(const std::vector<std::string>& paths, const ImportProgress& progress = {});
  // A bank received from the instrument, all 100 programs, as snapshot `taken`; its id, or 0
  // with the reason in `error`.
  int AddSnapshot(const PatchBankData& bank, int64_t taken, std::string& error);

  // The query language of query.h; at most `limit` rows (0: all), best first. `from_end`: the
  // last `limit` rows of that order instead, still in that order (a list's End).
  SearchResult Search(std::string_view query, int limit, bool from_end = false);
  // The one sound a prefix of 4 or more hex digits names, or none with the reason.
  std::optional<SoundId> Resolve(std::string_view prefix, std::string& error);
  // The sound, or none: when there is no such sound `error` stays empty, when the library
  // cannot be read it holds the reason.
  std::optional<SoundRow> Row(SoundId id, std::string& error);
  std::optional<SoundRow> Row(SoundId id);
  std::optional<SoundDetail> Show(SoundId id, std::string& error);

  // Each returns "" or the reason in one line. A change of many sounds is one transaction: all
  // of them change, or (a sound missing, the store failing) none.
  std::string Tag(const std::vector<SoundId>& ids, const std::vector<std::string>& add,
                  const std::vector<std::string>& remove);
  std::string Tag(SoundId id, const std::vector<std::string>& add,
                  const std::vector<std::string>& remove) {
    return Tag(std::vector<SoundId>{id}, add, remove);
  }
  // The form's name rules: up to 10 letters, digits and blanks.
  std::string Rename(SoundId id, std::string_view name);
  std::string SetFavourite(const std::vector<SoundId>& ids, bool favourite);
  std::string SetHidden(const std::vector<SoundId>& ids, bool hidden);
  std::string SetFavourite(SoundId id, bool favourite) { return SetFavourite(std::vector<SoundId>{id}, favourite); }
  std::string SetHidden(SoundId id, bool hidden) { return SetHidden(std::vector<SoundId>{id}, hidden); }

  // The author, the comment or both (none: left as it is) of every sound given, in one
  // transaction; an empty text takes it away. Control characters are refused.
  std::string SetNote(const std::vector<SoundId>& ids, const std::optional<std::string>& author,
                      const std::optional<std::string>& comment);

  // Lists. A name is one word of letters, digits, - and _, kept in lower case. SaveSearch keeps
  // (or replaces) a saved search; one that would name itself, directly or through other lists,
  // or that names no list there is, is refused. AddToList adds sounds to a fixed list, made when
  // new (a sound already there keeps its place). A list that a saved search names cannot be
  // deleted.
  std::string SaveSearch(std::string_view name, std::string_view query);
  std::string AddToList(std::string_view name, const std::vector<SoundId>& ids);
  std::string DeleteList(std::string_view name);
  // By name; empty with the reason in `error` when the library cannot be read.
  std::vector<SoundList> Lists(std::string& error);

  // The bank file at `path` replaced by `after` (export --into, the caller holding the file's
  // lock), journalled with `before` so that undo can put it back. "" or the reason.
  std::string ReplaceBankFile(const std::string& path, std::span<const uint8_t> before,
                              std::span<const uint8_t> after, const std::string& what, int sounds);

  // The journal: every change above, the import and the receive, one entry each. The newest
  // first, at most `limit` (0: all), undone ones among them; empty with the reason in `error`.
  std::vector<JournalLine> Log(int limit, std::string& error);
  // Undoes the last `count` changes, newest first, or redoes the last `count` undone, oldest
  // first; all of them in one transaction, or (one that can no longer be done, a bank file
  // changed since) none, with the reason. A change after an undo ends what can be redone.
  JournalStepResult Undo(int count);
  JournalStepResult Redo(int count);
  // "" when every journal entry is well formed, else the first fault in one line.
  std::string CheckJournal();

  // Sounds made by operations, in one transaction: all of them, or (the store failing) none. A
  // sound already in the library stays as it is, and takes the lineage when it has none and is
  // not one of its own parents.
  AddedSounds AddSounds(const std::vector<NewSound>& sounds);

  // Groups of sounds within `within` of each other (likeness.h), largest groups first.
  std::vector<DupeGroup> Dupes(double within, std::string& error);
  // The same by how they sound: groups of sounds whose fingerprints lie within `within`
  // (fingerprint.h) of another's; sounds without a current fingerprint take no part.
  std::vector<DupeGroup> SoundDupes(double within, std::string& error);

  // Takes the fingerprint of every sound that has none, or a stale or damaged one, on `threads`
  // threads (0: every core), committing every few hundred, so that an analyse cut short keeps
  // what it did; then suggests tags from the sounds near each analysed one. Only the sounds
  // added at or after `added_since` (Unix time) are looked at: an import's own.
  AnalyseSummary Analyse(int threads, const AnalyseProgress& progress = {}, int64_t added_since = 0);
  // How differently two sounds of the library sound (sound_distance.h), from their stored
  // fingerprints when current, else rendered here; none with the reason in `error`.
  std::optional<double> SoundDistance(SoundId a, SoundId b, std::string& error);

  // Each empty with the reason in `error` when the library cannot be read.
  std::vector<SnapshotInfo> Snapshots(std::string& error);
  std::vector<HistoryEntry> History(int program, std::string& error);
  // The bank a snapshot received, or none with the reason.
  std::optional<PatchBankData> SnapshotBank(int snapshot, std::string& error);

  // The first 100 (or `limit`) matches of the query, in search order.
  ExportedBank Export(std::string_view query, int limit = kPatchCount);
  LibraryStats Stats();

  // A consistent copy of the library at `out` while other programs go on using it (backup.h):
  // "" or the reason in one line, naming `out`.
  std::string Backup(const std::string& out);
  // SQLite's integrity_check and the library's own checks (library_check.cpp).
  CheckReport Check();
  // What opening the library did that its user should hear of once, "" for nothing: the copy
  // kept before it was brought up to a new schema.
  const std::string& notice() const;
  // The number of sounds alone (what a list's status line shows), without the rest of Stats.
  int SoundCount();

  struct Store;

 private:
  explicit Library(std::unique_ptr<Store> store);
  // Sounds near each newly analysed one that users tagged: their common tags suggested.
  int SuggestTagsBySound(const std::vector<int64_t>& keys);
  std::unique_ptr<Store> store_;
};

}  // namespace library
