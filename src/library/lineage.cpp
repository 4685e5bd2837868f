// Library::AddSounds and the lineage Show gives: the sounds the operations on sounds made, each
// with the operation, parents and numbers that made it.
#include <algorithm>

#include "library/library.h"
#include "library/journal.h"
#include "library/name_match.h"
#include "library/store.h"

namespace library {

namespace {

void AddLineage(Library::Store& store, int64_t key, const Lineage& lineage) {
  Statement exists = store.Prepare("SELECT 1 FROM lineage WHERE child = ?");
  exists.Bind(1, key);
  if (exists.Next()) return;
  Statement add = store.Prepare(
      "INSERT INTO lineage(child, operation, amount, seed, detail, made) VALUES (?, ?, ?, ?, ?, ?)");
  add.Bind(1, key).Bind(2, lineage.operation).Bind(3, lineage.amount)
      .Bind(4, static_cast<int64_t>(lineage.seed)).Bind(5, lineage.detail).Bind(6, lineage.made);
  store.Check(add.Run());
  Statement parent = store.Prepare(
      "INSERT INTO lineage_parents(child, place, parent, avoided) VALUES (?, ?, ?, ?)");
  int64_t place = 0;
  for (bool avoided : {false, true}) {
    for (SoundId id : avoided ? lineage.avoided : lineage.parents) {
      parent.Bind(1, key).Bind(2, place++).Bind(3, RowKeyOf(id)).Bind(4, int64_t{avoided});
      store.Check(parent.Run());
      parent.Reset();
    }
  }
}

}  // namespace

AddedSounds Library::AddSounds(const std::vector<NewSound>& sounds) {
  AddedSounds added;
  // One change of the library, one entry of the journal: undo takes the sounds out again.
  std::string refusal = JournalChange(*store_, "bred", [&](JournalNote& note) -> std::string {
    const std::string operation = sounds.empty() ? "" : sounds.back().lineage.operation;
    note.what = "made " + std::to_string(sounds.size()) + (sounds.size() == 1 ? " sound" : " sounds") +
                (operation.empty() ? "" : " by " + operation);
    note.sounds = static_cast<int>(sounds.size());
    Statement find = store_->Prepare("SELECT 1 FROM sounds WHERE id = ?");
    Statement insert = store_->Prepare(
        "INSERT INTO sounds(id, record, name, names, sightings, hidden, added) VALUES (?, ?, ?, ?, 0, ?, ?)");
    for (const NewSound& sound : sounds) {
      SoundId id = SoundIdOf(sound.record);
      int64_t key = RowKeyOf(id);
      find.Bind(1, key);
      bool known = find.Next();
      find.Reset();
      if (!known) {
        std::string name = sound.name.substr(0, std::min<size_t>(sound.name.size(), kNameLength));
        const PatchRecord held = HeldRecord(sound.record);
        insert.Bind(1, key).BindBlob(2, held).Bind(3, name).Bind(4, LowerCase(name))
            .Bind(5, int64_t{sound.hidden}).Bind(6, sound.lineage.made);
        store_->Check(insert.Run());
        insert.Reset();
      }
      const std::vector<SoundId>& parents = sound.lineage.parents;
      if (std::find(parents.begin(), parents.end(), id) == parents.end())
        AddLineage(*store_, key, sound.lineage);
      added.ids.push_back(id);
    }
    store_->UpdateShortIdDigits();
    return std::string();
  });
  if (!refusal.empty()) return {.error = refusal + "; the library is as it was", .ids = {}};
  return added;
}

std::optional<Lineage> ReadLineage(Library::Store& store, SoundId id) {
  Statement read = store.Prepare("SELECT operation, amount, seed, detail, made FROM lineage WHERE child = ?");
  read.Bind(1, RowKeyOf(id));
  if (!read.Next()) return std::nullopt;
  Lineage lineage;
  lineage.operation = read.Text(0);
  lineage.amount = read.Real(1);
  lineage.seed = static_cast<uint64_t>(read.Int(2));
  lineage.detail = read.Text(3);
  lineage.made = read.Int(4);
  Statement parents = store.Prepare(
      "SELECT parent, avoided FROM lineage_parents WHERE child = ? ORDER BY place");
  parents.Bind(1, RowKeyOf(id));
  while (parents.Next())
    (parents.Int(1) != 0 ? lineage.avoided : lineage.parents).push_back(SoundIdOfRowKey(parents.Int(0)));
  return lineage;
}

}  // namespace library
