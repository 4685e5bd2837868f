// Keeping order: tags, the library's names, favourites and hidden sounds.
#include <cctype>

#include "library/journal.h"
#include "library/library.h"
#include "library/name_match.h"
#include "library/store.h"

namespace library {

namespace {

constexpr int kTagTaken = 0, kTagDropped = 2;

// A tag is one word of letters, digits, "-" and "_", kept in lower case.
std::string CheckTag(const std::string& tag) {
  if (tag.empty()) return "an empty tag";
  for (char ch : tag) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (!std::isalnum(c) && ch != '-' && ch != '_')
      return "tag \"" + tag + "\": only letters, digits, - and _";
  }
  return "";
}

std::string SoundsText(size_t count) {
  return std::to_string(count) + (count == 1 ? " sound" : " sounds");
}

// The tags joined by commas, or each behind `sign` and joined by blanks.
std::string Joined(const std::vector<std::string>& tags, const std::string& sign) {
  std::string text;
  for (const std::string& tag : tags) {
    if (!text.empty()) text += sign.empty() ? ", " : " ";
    text += sign + LowerCase(tag);
  }
  return text;
}

// "tagged 3 sounds: pad, warm", "untagged 1 sound: old", "retagged 2 sounds: +pad -old".
std::string TagChangeText(size_t sounds, const std::vector<std::string>& add,
                          const std::vector<std::string>& remove) {
  if (remove.empty()) return "tagged " + SoundsText(sounds) + ": " + Joined(add, "");
  if (add.empty()) return "untagged " + SoundsText(sounds) + ": " + Joined(remove, "");
  return "retagged " + SoundsText(sounds) + ": " + Joined(add, "+") + " " + Joined(remove, "-");
}

}  // namespace

std::string Library::Tag(const std::vector<SoundId>& ids, const std::vector<std::string>& add,
                         const std::vector<std::string>& remove) {
  for (const auto* list : {&add, &remove})
    for (const std::string& tag : *list)
      if (std::string problem = CheckTag(tag); !problem.empty()) return problem;
  return JournalChange(*store_, "tag", [&](JournalNote& note) -> std::string {
    note.what = TagChangeText(ids.size(), add, remove);
    note.sounds = static_cast<int>(ids.size());
    Statement exists = store_->Prepare("SELECT 1 FROM sounds WHERE id = ?");
    Statement put = store_->Prepare("INSERT OR REPLACE INTO tags(sound, tag, state) VALUES (?, ?, ?)");
    for (SoundId id : ids) {
      int64_t key = RowKeyOf(id);
      exists.Bind(1, key);
      bool found = exists.Next();
      exists.Reset();
      if (!found) return "no sound " + SoundIdHex(id);
      // A dropped suggestion is remembered, so that importing its names again does not bring it back.
      for (const std::string& tag : remove) {
        put.Bind(1, key).Bind(2, LowerCase(tag)).Bind(3, int64_t{kTagDropped});
        store_->Check(put.Run());
      }
      for (const std::string& tag : add) {
        put.Bind(1, key).Bind(2, LowerCase(tag)).Bind(3, int64_t{kTagTaken});
        store_->Check(put.Run());
      }
    }
    return "";
  });
}

std::string Library::Rename(SoundId id, std::string_view name) {
  // The form's name rule; a blank name is refused besides, as a sound must be found by its name.
  if (std::string refusal = TypedNameRefusal(name); !refusal.empty()) return refusal;
  PatchName typed = TypedName(name);
  if (NameIsBlank(typed)) return "the name is blank";
  std::string padded = typed.data();
  return JournalChange(*store_, "rename", [&](JournalNote& note) -> std::string {
    std::string shown = padded.substr(0, padded.find_last_not_of(' ') + 1);
    note.what = "renamed " + SoundIdHex(id).substr(0, kShortIdDigits) + ": " + shown;
    note.sounds = 1;
    Statement update = store_->Prepare(
        "UPDATE sounds SET name = ?1, renamed = 1, "
        "names = CASE WHEN instr(char(10) || names || char(10), char(10) || ?2 || char(10)) > 0 "
        "THEN names ELSE names || char(10) || ?2 END WHERE id = ?3");
    update.Bind(1, padded).Bind(2, LowerCase(padded)).Bind(3, RowKeyOf(id));
    store_->Check(update.Run());
    if (store_->db.Changes() == 0) return "no sound " + SoundIdHex(id);
    return "";
  });
}

namespace {

// The kind of change is the subcommand's name: favourite, unfavourite, hide, unhide.
std::string SetFlag(Library::Store& store, const char* column, const std::vector<SoundId>& ids,
                    bool value, const char* kind, const char* verb) {
  return JournalChange(store, kind, [&](JournalNote& note) -> std::string {
    note.what = std::string(verb) + " " + SoundsText(ids.size());
    note.sounds = static_cast<int>(ids.size());
    Statement update =
        store.Prepare(std::string("UPDATE sounds SET ") + column + " = ? WHERE id = ?");
    for (SoundId id : ids) {
      update.Bind(1, int64_t{value}).Bind(2, RowKeyOf(id));
      store.Check(update.Run());
      if (store.db.Changes() == 0) return "no sound " + SoundIdHex(id);
    }
    return "";
  });
}

}  // namespace

std::string Library::SetFavourite(const std::vector<SoundId>& ids, bool favourite) {
  return favourite ? SetFlag(*store_, "favourite", ids, true, "favourite", "favourited")
                   : SetFlag(*store_, "favourite", ids, false, "unfavourite", "unfavourited");
}

std::string Library::SetHidden(const std::vector<SoundId>& ids, bool hidden) {
  return hidden ? SetFlag(*store_, "hidden", ids, true, "hide", "hid")
                : SetFlag(*store_, "hidden", ids, false, "unhide", "unhid");
}

}  // namespace library
