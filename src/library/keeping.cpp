// Keeping order: tags, the library's names, favourites and hidden sounds.
#include <cctype>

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

}  // namespace

std::string Library::Tag(const std::vector<SoundId>& ids, const std::vector<std::string>& add,
                         const std::vector<std::string>& remove) {
  for (const auto* list : {&add, &remove})
    for (const std::string& tag : *list)
      if (std::string problem = CheckTag(tag); !problem.empty()) return problem;
  return store_->Change([&]() -> std::string {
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
  try {
    Statement update = store_->Prepare(
        "UPDATE sounds SET name = ?1, renamed = 1, "
        "names = CASE WHEN instr(char(10) || names || char(10), char(10) || ?2 || char(10)) > 0 "
        "THEN names ELSE names || char(10) || ?2 END WHERE id = ?3");
    update.Bind(1, padded).Bind(2, LowerCase(padded)).Bind(3, RowKeyOf(id));
    store_->Check(update.Run());
    if (store_->db.Changes() == 0) return "no sound " + SoundIdHex(id);
  } catch (const StoreFailure& failure) {
    return failure.what();
  }
  return "";
}

namespace {

std::string SetFlag(Library::Store& store, const char* column, const std::vector<SoundId>& ids,
                    bool value) {
  return store.Change([&]() -> std::string {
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
  return SetFlag(*store_, "favourite", ids, favourite);
}

std::string Library::SetHidden(const std::vector<SoundId>& ids, bool hidden) {
  return SetFlag(*store_, "hidden", ids, hidden);
}

}  // namespace library
