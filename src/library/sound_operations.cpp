#include "library/sound_operations.h"

#include <algorithm>
#include <cmath>

#include "library/form_rules.h"
#include "library/likeness.h"
#include "library/parameter_groups.h"
#include "library/seeded_random.h"

namespace library {

namespace {

int Maximum(size_t k) { return ParameterTable[k].maximum; }

bool Kept(GroupMask keep, size_t k) {
  std::span<const ParameterGroup> groups = ParameterGroups();
  for (size_t g = 0; g < groups.size(); ++g)
    if ((keep >> g & 1) != 0 && static_cast<int>(k) >= groups[g].first &&
        static_cast<int>(k) < groups[g].first + groups[g].count)
      return true;
  return false;
}

// Of two keyboard switches both on, the one the child took from its parent stays.
void KeepRulesAfter(ParameterSet& child, const ParameterSet& parent) {
  int keep_on = parent[kKeyboardHalf] != 0 && parent[kKeyboardFull] == 0 ? kKeyboardHalf : kKeyboardFull;
  KeepFormRules(child, keep_on);
}

ParameterSet MutateOne(const ParameterSet& parent, double amount, GroupMask keep, SeededRandom& random) {
  // A NaN amount moves nothing, as 0 does.
  const double chance = std::isnan(amount) ? 0 : std::clamp(amount, 0.0, 100.0) / 100.0;
  ParameterSet child = parent;
  if (chance <= 0) {
    KeepFormRules(child);
    return child;
  }
  for (size_t k = 0; k < child.size(); ++k) {
    // Every parameter draws its numbers, kept or not, so that keeping a group leaves the others'
    // moves as they were.
    double roll = random.Unit();
    uint64_t bits = random.Next();
    if (Kept(keep, k) || roll >= chance) continue;
    const int maximum = Maximum(k);
    int value = std::min<int>(child[k], maximum);
    if (maximum == 1) {
      value = 1 - value;
    } else {
      int reach = std::max(1, static_cast<int>(std::lround(chance * maximum)));
      int step = 1 + static_cast<int>(bits % static_cast<uint64_t>(reach));
      int moved = (bits >> 32 & 1) != 0 ? value + step : value - step;
      if (moved < 0 || moved > maximum) moved = (bits >> 32 & 1) != 0 ? value - step : value + step;
      value = std::clamp(moved, 0, maximum);
    }
    child[k] = static_cast<uint8_t>(value);
  }
  KeepRulesAfter(child, parent);
  return child;
}

ParameterSet CrossOne(const ParameterSet& a, const ParameterSet& b, SeededRandom& random) {
  std::span<const ParameterGroup> groups = ParameterGroups();
  // Only the groups in which the parents differ make a child differ; of those the child takes
  // some from each parent where there are two or more.
  GroupMask differ = 0;
  std::vector<int> differing;
  for (size_t g = 0; g < groups.size(); ++g) {
    for (int k = groups[g].first; k < groups[g].first + groups[g].count; ++k)
      if (a[static_cast<size_t>(k)] != b[static_cast<size_t>(k)]) differ |= GroupMask{1} << g;
    if ((differ >> g & 1) != 0) differing.push_back(static_cast<int>(g));
  }
  GroupMask from_b = static_cast<GroupMask>(random.Next()) & differ;
  if (differing.size() >= 2 && (from_b == 0 || from_b == differ))
    from_b ^= GroupMask{1} << differing[static_cast<size_t>(random.Below(static_cast<int>(differing.size())))];
  ParameterSet child = a;
  for (size_t g = 0; g < groups.size(); ++g) {
    if ((from_b >> g & 1) == 0) continue;
    for (int k = groups[g].first; k < groups[g].first + groups[g].count; ++k)
      child[static_cast<size_t>(k)] = b[static_cast<size_t>(k)];
  }
  // Both switches lie in one group, so they come from one parent.
  KeepRulesAfter(child, (from_b >> static_cast<unsigned>(GroupIndexOfWord("vcf")) & 1) != 0 ? b : a);
  return child;
}

double Nearest(const ParameterSet& sound, std::span<const ParameterSet> others, const SoundDistance& distance) {
  double nearest = HUGE_VAL;
  for (const ParameterSet& other : others) nearest = std::min(nearest, distance(sound, other));
  return nearest;
}

double Mean(const ParameterSet& sound, std::span<const ParameterSet> others, const SoundDistance& distance) {
  double sum = 0;
  for (const ParameterSet& other : others) sum += distance(sound, other);
  return others.empty() ? 0 : sum / static_cast<double>(others.size());
}

}  // namespace

std::vector<ParameterSet> Mutate(const ParameterSet& parent, double amount, GroupMask keep, int count,
                                 uint64_t seed) {
  std::vector<ParameterSet> children;
  for (int n = 0; n < count; ++n) {
    SeededRandom random(SeededRandom::Derived(seed, static_cast<uint64_t>(n)));
    children.push_back(MutateOne(parent, amount, keep, random));
  }
  return children;
}

ParameterSet Blend(const ParameterSet& a, const ParameterSet& b, double at) {
  at = std::isnan(at) ? 0 : std::clamp(at, 0.0, 1.0);
  ParameterSet child{};
  const ParameterSet& nearer = at <= 0.5 ? a : b;
  for (size_t k = 0; k < child.size(); ++k) {
    int low = std::min<int>(a[k], Maximum(k)), high = std::min<int>(b[k], Maximum(k));
    child[k] = Maximum(k) == 1 ? nearer[k]
                               : static_cast<uint8_t>(std::lround(low + (high - low) * at));
  }
  KeepRulesAfter(child, nearer);
  return child;
}

std::vector<ParameterSet> Cross(const ParameterSet& a, const ParameterSet& b, int count, uint64_t seed) {
  std::vector<ParameterSet> children;
  for (int n = 0; n < count; ++n) {
    SeededRandom random(SeededRandom::Derived(seed, static_cast<uint64_t>(n)));
    children.push_back(CrossOne(a, b, random));
  }
  return children;
}

SoundDistance BreedingDistance() { return Distance; }

std::vector<ParameterSet> Breed(std::span<const ParameterSet> parents, std::span<const ParameterSet> avoid,
                                double amount, int count, uint64_t seed, const SoundDistance& distance) {
  std::vector<ParameterSet> children;
  if (parents.empty() || count <= 0) return children;
  struct Candidate {
    ParameterSet values;
    bool nearer_a_parent;  // than every avoided sound
    double score;          // lower is better
    int order;
  };
  const int tries = std::max(32, count * 8);
  const int parent_count = static_cast<int>(parents.size());
  std::vector<Candidate> candidates;
  for (int n = 0; n < tries; ++n) {
    SeededRandom random(SeededRandom::Derived(seed, static_cast<uint64_t>(n)));
    const int first = random.Below(parent_count);
    ParameterSet start = parents[static_cast<size_t>(first)];
    if (parent_count > 1) {
      int second = random.Below(parent_count - 1);
      if (second >= first) ++second;
      start = CrossOne(start, parents[static_cast<size_t>(second)], random);
    }
    ParameterSet values = MutateOne(start, amount, 0, random);
    double near_parent = Nearest(values, parents, distance);
    double near_avoided = Nearest(values, avoid, distance);
    candidates.push_back({values, near_parent < near_avoided,
                          Mean(values, parents, distance) - Mean(values, avoid, distance), n});
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
    if (x.nearer_a_parent != y.nearer_a_parent) return x.nearer_a_parent;
    return x.score < y.score;
  });
  for (const Candidate& candidate : candidates) {
    if (static_cast<int>(children.size()) == count) break;
    bool copy = std::find(parents.begin(), parents.end(), candidate.values) != parents.end() ||
                std::find(children.begin(), children.end(), candidate.values) != children.end();
    if (!copy) children.push_back(candidate.values);
  }
  // Too little mutation to make enough new sounds: copies of the parents fill the rest, each once.
  for (const Candidate& candidate : candidates) {
    if (static_cast<int>(children.size()) == count) break;
    if (std::find(children.begin(), children.end(), candidate.values) == children.end())
      children.push_back(candidate.values);
  }
  return children;
}

ParameterSet InitSound() {
  ParameterSet values{};
  auto set = [&](int parameter, int value) { values[static_cast<size_t>(parameter - 1)] = static_cast<uint8_t>(value); };
  set(12, 24);   // oscillator A's frequency
  set(14, 1);    // its saw
  set(17, 64);   // its pulse width, square
  set(18, 24);   // oscillator B's frequency
  set(23, 64);   // its pulse width
  set(24, 32);   // the mixer, A and B alike (B's waves off)
  set(26, 127);  // cutoff, open
  set(33, 15);   // filter envelope sustain
  set(37, 15);   // amplifier envelope sustain
  return values;
}

bool GroupsAlike(int group, int onto) {
  std::span<const ParameterGroup> groups = ParameterGroups();
  const ParameterGroup& a = groups[static_cast<size_t>(group)];
  const ParameterGroup& b = groups[static_cast<size_t>(onto)];
  if (a.count != b.count) return false;
  for (int i = 0; i < a.count; ++i)
    if (Maximum(static_cast<size_t>(a.first + i)) != Maximum(static_cast<size_t>(b.first + i))) return false;
  return true;
}

ParameterSet CopyGroup(const ParameterSet& from, const ParameterSet& to, int group, int onto) {
  std::span<const ParameterGroup> groups = ParameterGroups();
  ParameterSet child = to;
  const ParameterGroup& source = groups[static_cast<size_t>(group)];
  const ParameterGroup& target = groups[static_cast<size_t>(onto)];
  for (int i = 0; i < source.count && i < target.count; ++i)
    child[static_cast<size_t>(target.first + i)] = from[static_cast<size_t>(source.first + i)];
  KeepRulesAfter(child, onto == GroupIndexOfWord("vcf") ? from : to);
  return child;
}

}  // namespace library
