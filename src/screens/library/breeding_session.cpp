#include "screens/library/breeding_session.h"

#include <algorithm>
#include <set>

#include "library/seeded_random.h"

namespace {

constexpr double kAmounts[] = {5, 10, 25, 50, 75, 100};
constexpr double kFirstAmount = 25;

}  // namespace

library::SoundRow RowOfChild(const library::NewSound& sound) {
  library::SoundRow row;
  row.id = library::SoundIdOf(sound.record);
  row.short_id = library::SoundIdHex(row.id).substr(0, library::kShortIdDigits);
  row.name = sound.name;
  row.record = sound.record;
  return row;
}

BreedingSession::BreedingSession(std::vector<library::SoundRow> parents, int count, uint64_t seed, int64_t now)
    : count_(count), seed_(seed), now_(now), amount_(kFirstAmount) {
  Generation first;
  first.parents = std::move(parents);
  generations_.push_back(std::move(first));
  Breed();
}

void BreedingSession::Breed() {
  Generation& generation = generations_.back();
  generation.amount = amount_;
  generation.avoided = avoided_;
  library::OperationRequest request;
  request.kind = library::OperationKind::kBreed;
  request.parents = generation.parents;
  request.avoided = avoided_;
  request.amount = amount_;
  request.count = count_;
  request.seed = library::SeededRandom::Derived(seed_, static_cast<uint64_t>(generation.number));
  generation.children.clear();
  for (library::NewSound& sound : library::MakeChildren(request, now_))
    generation.children.push_back({std::move(sound), false, false});
}

void BreedingSession::ToggleKept(int child) {
  BreedingChild& it = generations_.back().children.at(static_cast<size_t>(child));
  it.kept = !it.kept;
  if (it.kept) it.avoided = false;
}

void BreedingSession::ToggleAvoided(int child) {
  BreedingChild& it = generations_.back().children.at(static_cast<size_t>(child));
  it.avoided = !it.avoided;
  if (it.avoided) it.kept = false;
}

void BreedingSession::NextGeneration() {
  const Generation& before = generations_.back();
  Generation next;
  next.number = before.number + 1;
  for (const BreedingChild& child : before.children) {
    if (child.kept) next.parents.push_back(RowOfChild(child.sound));
    if (child.avoided) avoided_.push_back(RowOfChild(child.sound));
  }
  if (next.parents.empty()) next.parents = before.parents;
  generations_.push_back(std::move(next));
  Breed();
}

bool BreedingSession::Back() {
  if (generations_.size() < 2) return false;
  generations_.pop_back();
  avoided_ = generations_.back().avoided;
  amount_ = generations_.back().amount;
  return true;
}

void BreedingSession::NextAmount() {
  const double* next = std::upper_bound(std::begin(kAmounts), std::end(kAmounts), amount_);
  amount_ = next == std::end(kAmounts) ? kAmounts[0] : *next;
}

std::vector<library::NewSound> BreedingSession::ChosenWithAncestors(int fallback) const {
  std::vector<library::NewSound> chosen;
  const Generation& now = generations_.back();
  for (const BreedingChild& child : now.children)
    if (child.kept) chosen.push_back(child.sound);
  if (chosen.empty() && fallback >= 0 && fallback < static_cast<int>(now.children.size()))
    chosen.push_back(now.children[static_cast<size_t>(fallback)].sound);
  // Walk back through the generations before this one: a parent that is one of their children
  // goes in too (hidden), and then its own parents are looked for further back.
  std::set<library::SoundId> wanted;
  for (const library::NewSound& sound : chosen)
    wanted.insert(sound.lineage.parents.begin(), sound.lineage.parents.end());
  std::vector<library::NewSound> ancestors;
  for (size_t g = generations_.size() - 1; g-- > 0;) {
    for (const BreedingChild& child : generations_[g].children) {
      library::SoundId id = library::SoundIdOf(child.sound.record);
      if (wanted.count(id) == 0) continue;
      wanted.erase(id);
      library::NewSound ancestor = child.sound;
      ancestor.hidden = true;
      wanted.insert(ancestor.lineage.parents.begin(), ancestor.lineage.parents.end());
      ancestors.push_back(std::move(ancestor));
    }
  }
  // Ancestors first, oldest first, so that each sound's parents are in before it.
  std::reverse(ancestors.begin(), ancestors.end());
  ancestors.insert(ancestors.end(), chosen.begin(), chosen.end());
  return ancestors;
}
