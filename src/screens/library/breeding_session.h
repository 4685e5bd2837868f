#pragma once
// What the browser's breeding view works on, without the screen: generations of children bred
// from the marked sounds, the children kept as the next round's parents and those marked "less
// like this", the mutation amount, a way back to the generation before, and what saving the
// chosen children puts into the library.
#include <cstdint>
#include <vector>

#include "library/breeding.h"
#include "library/library.h"

struct BreedingChild {
  library::NewSound sound;
  bool kept = false;     // a parent of the next generation, and saved by `s`
  bool avoided = false;  // "less like this"
};

struct Generation {
  int number = 1;
  double amount = 0;
  std::vector<library::SoundRow> parents, avoided;  // what it was bred from
  std::vector<BreedingChild> children;
};

class BreedingSession {
 public:
  // The first generation of `count` children from `parents` (one or more); the same seed gives
  // the same generations.
  BreedingSession(std::vector<library::SoundRow> parents, int count, uint64_t seed, int64_t now);

  const Generation& current() const { return generations_.back(); }
  int count() const { return count_; }
  double amount() const { return amount_; }

  void ToggleKept(int child);
  void ToggleAvoided(int child);
  // The next generation: bred from the kept children (or this generation's parents again when
  // none is kept), away from every sound marked "less like this" so far.
  void NextGeneration();
  // The generation before, its marks as they were; false in the first.
  bool Back();
  // The next of the mutation amounts (10, 25, 50, 75, 100, 5 %), for the next generation.
  void NextAmount();

  // The kept children of this generation (or `fallback`, the one under the cursor, when none is
  // kept) with every child of earlier generations they descend from, so that each saved sound's
  // parents are in the library too: those ancestors are saved hidden.
  std::vector<library::NewSound> ChosenWithAncestors(int fallback) const;

 private:
  void Breed();
  std::vector<Generation> generations_;
  std::vector<library::SoundRow> avoided_;  // every sound marked "less like this" so far
  int count_;
  uint64_t seed_;
  int64_t now_;
  double amount_;
};

// A child as a row the actions and the sketches take: its id, record and name.
library::SoundRow RowOfChild(const library::NewSound& sound);
