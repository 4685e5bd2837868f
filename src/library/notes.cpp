// Notes on a sound: who made it and what the user says of it.
#include "library/journal.h"
#include "library/library.h"
#include "library/store.h"

namespace library {

namespace {

// Longer than any note typed by hand; a longer one is refused rather than cut.
constexpr size_t kLongestNote = 4096;

std::string CheckNoteText(const char* what, const std::optional<std::string>& text) {
  if (!text) return "";
  if (text->size() > kLongestNote)
    return std::string("the ") + what + " is longer than " + std::to_string(kLongestNote) + " bytes";
  for (char ch : *text)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
      return std::string("the ") + what + " holds a control character";
  return "";
}

}  // namespace

std::string Library::SetNote(const std::vector<SoundId>& ids, const std::optional<std::string>& author,
                             const std::optional<std::string>& comment) {
  if (std::string problem = CheckNoteText("author", author); !problem.empty()) return problem;
  if (std::string problem = CheckNoteText("comment", comment); !problem.empty()) return problem;
  if (!author && !comment) return "";
  // One change for every sound, one entry of the journal.
  return JournalChange(*store_, "note", [&](JournalNote& note) -> std::string {
    note.what = std::string(author && comment ? "noted " : author ? "noted the author of " : "noted the comment of ") +
                std::to_string(ids.size()) + (ids.size() == 1 ? " sound" : " sounds");
    note.sounds = static_cast<int>(ids.size());
    Statement exists = store_->Prepare("SELECT 1 FROM sounds WHERE id = ?");
    // A text not given keeps what the note held; a note left with neither is no row.
    Statement put = store_->Prepare(
        "INSERT INTO notes(sound, author, comment) VALUES (?1, coalesce(?2, ''), coalesce(?3, '')) "
        "ON CONFLICT(sound) DO UPDATE SET author = coalesce(?2, author), comment = coalesce(?3, comment)");
    Statement empty = store_->Prepare("DELETE FROM notes WHERE sound = ? AND author = '' AND comment = ''");
    for (SoundId id : ids) {
      const int64_t key = RowKeyOf(id);
      exists.Bind(1, key);
      bool found = exists.Next();
      exists.Reset();
      if (!found) return "no sound " + SoundIdHex(id);
      put.Bind(1, key);
      if (author) put.Bind(2, *author);
      else put.BindNull(2);
      if (comment) put.Bind(3, *comment);
      else put.BindNull(3);
      store_->Check(put.Run());
      empty.Bind(1, key);
      store_->Check(empty.Run());
    }
    return "";
  });
}

}  // namespace library
