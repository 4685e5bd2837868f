// The operations on sounds on hand-made parents, their seeds, and the form's rules over many
// random operations, checked against the ranges typed here from the form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "library/child_names.h"
#include "library/likeness.h"
#include "library/parameter_groups.h"
#include "library/sound_operations.h"

namespace library_test {
namespace {

using library::GroupMask;

// The form's ranges, parameter 1 first.
constexpr int kMaximum[38] = {15, 127, 1, 1, 1,  15, 1, 31, 1, 1, 1,  63, 1, 1, 1, 1, 127,
                              63, 127, 1, 1, 1, 127,  63, 15,  127, 63, 15, 1, 1,
                              15, 15, 15, 15,  15, 15, 15, 15};
// "Keyboard Full" and "Keyboard 1/2", parameters 29 and 30.
constexpr int kFull = 28, kHalf = 29;

// The groups by hand: first parameter (from 1) and count.
struct TypedGroup {
  const char* word;
  int first, count;
};
constexpr TypedGroup kGroups[] = {{"poly_mod", 1, 5},      {"lfo", 6, 6},   {"oscillator_a", 12, 6},
                                  {"oscillator_b", 18, 6}, {"mixer", 24, 1}, {"glide", 25, 1},
                                  {"vcf", 26, 5},          {"vcf_envelope", 31, 4},
                                  {"vca_envelope", 35, 4}};

std::string RuleBroken(const ParameterSet& values) {
  for (int k = 0; k < 38; ++k)
    if (values[static_cast<size_t>(k)] > kMaximum[k])
      return "parameter " + std::to_string(k + 1) + " is " + std::to_string(values[static_cast<size_t>(k)]);
  if (values[kFull] != 0 && values[kHalf] != 0) return "both keyboard switches on";
  return "";
}

GroupMask MaskOf(std::initializer_list<const char*> words) {
  GroupMask mask = 0;
  for (const char* word : words) {
    int g = library::GroupIndexOfWord(word);
    EXPECT_GE(g, 0) << word;
    mask |= GroupMask{1} << g;
  }
  return mask;
}

// Each value its own: the parameter's number, held to its range.
ParameterSet Counting(int offset) {
  ParameterSet values{};
  for (int k = 0; k < 38; ++k) values[static_cast<size_t>(k)] = static_cast<uint8_t>((k + offset) % (kMaximum[k] + 1));
  values[kFull] = 1;
  values[kHalf] = 0;
  return values;
}

// Every value at the other end of its range from Counting's nearest end.
ParameterSet Opposite(const ParameterSet& values) {
  ParameterSet opposite{};
  for (int k = 0; k < 38; ++k)
    opposite[static_cast<size_t>(k)] = static_cast<uint8_t>(values[static_cast<size_t>(k)] * 2 > kMaximum[k] ? 0 : kMaximum[k]);
  opposite[kFull] = 0;
  opposite[kHalf] = 1;
  return opposite;
}

TEST(SoundOperationsTest, GroupTableHoldsEachParameterOnce) {
  ASSERT_EQ(library::ParameterGroups().size(), std::size(kGroups));
  for (size_t g = 0; g < std::size(kGroups); ++g) {
    const library::ParameterGroup& group = library::ParameterGroups()[g];
    EXPECT_STREQ(group.word, kGroups[g].word);
    EXPECT_EQ(group.first + 1, kGroups[g].first) << group.word;
    EXPECT_EQ(group.count, kGroups[g].count) << group.word;
  }
  EXPECT_EQ(library::GroupIndexOfWord("vcf_envelope"), 7);
  EXPECT_EQ(library::GroupIndexOfWord("envelope"), -1);
}

TEST(SoundOperationsTest, MutateMovesOnlyWhatTheAmountAndTheKeptGroupsAllow) {
  const ParameterSet parent = Counting(3);
  for (const ParameterSet& child : library::Mutate(parent, 0, 0, 8, 42)) EXPECT_EQ(child, parent);
  EXPECT_EQ(library::Mutate(parent, std::nan(""), 0, 1, 42)[0], parent);

  // At 100 % every parameter outside the kept groups moves; the kept ones stay.
  const GroupMask keep = MaskOf({"lfo", "vcf_envelope"});
  for (const ParameterSet& child : library::Mutate(parent, 100, keep, 20, 7)) {
    for (int k = 0; k < 38; ++k) {
      bool kept = (k >= 5 && k <= 10) || (k >= 30 && k <= 33);
      if (kept) {
        EXPECT_EQ(child[static_cast<size_t>(k)], parent[static_cast<size_t>(k)]) << k + 1;
      } else {
        EXPECT_NE(child[static_cast<size_t>(k)], parent[static_cast<size_t>(k)]) << k + 1;
      }
    }
    EXPECT_EQ(RuleBroken(child), "");
  }

  // A small amount moves a knob by a small step, never past its range.
  int moved = 0;
  for (const ParameterSet& child : library::Mutate(parent, 10, 0, 50, 9)) {
    for (int k = 0; k < 38; ++k) {
      int step = std::abs(child[static_cast<size_t>(k)] - parent[static_cast<size_t>(k)]);
      if (kMaximum[k] > 1) {
        EXPECT_LE(step, std::max(1, kMaximum[k] / 10 + 1)) << k + 1;
      }
      moved += step != 0;
    }
  }
  EXPECT_GT(moved, 50 * 38 / 20);  // about one in ten
  EXPECT_LT(moved, 50 * 38 / 5);
}

TEST(SoundOperationsTest, BlendRunsFromOneParentToTheOther) {
  const ParameterSet a = Counting(0), b = Opposite(a);
  EXPECT_EQ(library::Blend(a, b, 0), a);
  EXPECT_EQ(library::Blend(a, b, 1), b);
  EXPECT_EQ(library::Blend(a, b, std::nan("")), a);
  ParameterSet half = library::Blend(a, b, 0.5), late = library::Blend(a, b, 0.75);
  for (int k = 0; k < 38; ++k) {
    auto at = static_cast<size_t>(k);
    if (kMaximum[k] == 1) {
      EXPECT_EQ(half[at], a[at]) << k + 1;  // the nearer parent: a up to the middle
      EXPECT_EQ(late[at], b[at]) << k + 1;
    } else {
      EXPECT_LE(std::abs(2 * half[at] - (a[at] + b[at])), 1) << k + 1;
    }
  }
  EXPECT_EQ(half[1], 64);  // OSC B amount: 1 to 127, halfway
}

TEST(SoundOperationsTest, CrossTakesWholeGroupsFromOneParent) {
  const ParameterSet a = Counting(0), b = Opposite(a);
  for (const ParameterSet& child : library::Cross(a, b, 40, 11)) {
    int from_a = 0, from_b = 0;
    for (const TypedGroup& group : kGroups) {
      bool all_a = true, all_b = true;
      for (int p = group.first; p < group.first + group.count; ++p) {
        all_a = all_a && child[static_cast<size_t>(p - 1)] == a[static_cast<size_t>(p - 1)];
        all_b = all_b && child[static_cast<size_t>(p - 1)] == b[static_cast<size_t>(p - 1)];
      }
      EXPECT_TRUE(all_a || all_b) << group.word;
      from_a += all_a;
      from_b += all_b;
    }
    EXPECT_GT(from_a, 0);
    EXPECT_GT(from_b, 0);
    EXPECT_EQ(RuleBroken(child), "");
  }
}

TEST(SoundOperationsTest, BreedLandsNearerTheParentsThanTheAvoided) {
  ParameterSet pad = Counting(0), pad2 = pad;
  pad2[25] = 100;  // cutoff
  pad2[34] = 9;    // amplifier attack
  const ParameterSet parents[] = {pad, pad2};
  ParameterSet far = Opposite(pad), near_far = far;
  near_far[25] = 20;
  const ParameterSet avoided[] = {far, near_far};
  std::vector<ParameterSet> children = library::Breed(parents, avoided, 30, 16, 5);
  ASSERT_EQ(children.size(), 16u);
  for (size_t i = 0; i < children.size(); ++i) {
    const ParameterSet& child = children[i];
    double to_parent = std::min(library::Distance(child, pad), library::Distance(child, pad2));
    double to_avoided = std::min(library::Distance(child, far), library::Distance(child, near_far));
    EXPECT_LT(to_parent, to_avoided) << i;
    EXPECT_GT(to_parent, 0) << i;  // no copy of a parent
    EXPECT_EQ(std::count(children.begin(), children.end(), child), 1) << i;
    EXPECT_EQ(RuleBroken(child), "");
  }
  // "Less like this" moves the children: away from a sound between the parents and it.
  ParameterSet middle = library::Blend(pad, far, 0.3);
  const ParameterSet avoid_middle[] = {middle};
  double before = 0, after = 0;
  for (const ParameterSet& child : children) before += library::Distance(child, middle);
  for (const ParameterSet& child : library::Breed(parents, avoid_middle, 30, 16, 5))
    after += library::Distance(child, middle);
  EXPECT_GT(after, before);
}

TEST(SoundOperationsTest, TheSameSeedGivesTheSameChildren) {
  const ParameterSet a = Counting(1), b = Opposite(a);
  const ParameterSet parents[] = {a, b};
  struct Run {
    const char* what;
    std::function<std::vector<ParameterSet>(uint64_t)> make;
  } runs[] = {
      {"mutate", [&](uint64_t seed) { return library::Mutate(a, 40, 0, 6, seed); }},
      {"cross", [&](uint64_t seed) { return library::Cross(a, b, 6, seed); }},
      {"breed", [&](uint64_t seed) { return library::Breed(parents, {}, 40, 6, seed); }},
  };
  for (const Run& run : runs) {
    EXPECT_EQ(run.make(123), run.make(123)) << run.what;
    EXPECT_NE(run.make(123), run.make(124)) << run.what;
  }
  // Pinned: a change of the random numbers changes every library's children, and shows here.
  std::vector<ParameterSet> children = library::Mutate(ParameterSet{}, 50, 0, 1, 1);
  int moved = 0;
  for (uint8_t value : children[0]) moved += value != 0;
  EXPECT_EQ(moved, 22);
}

TEST(SoundOperationsTest, InitAndCopyGroup) {
  ParameterSet init = library::InitSound();
  EXPECT_EQ(RuleBroken(init), "");
  EXPECT_EQ(init[13], 1);    // oscillator A's saw
  EXPECT_EQ(init[25], 127);  // the filter open
  EXPECT_EQ(init[36], 15);   // the amplifier sustains

  const int vcf_env = library::GroupIndexOfWord("vcf_envelope"), vca_env = library::GroupIndexOfWord("vca_envelope");
  ParameterSet sound = Counting(2);
  ParameterSet copied = library::CopyGroup(sound, sound, vcf_env, vca_env);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(copied[static_cast<size_t>(34 + i)], sound[static_cast<size_t>(30 + i)]);
  for (int k = 0; k < 34; ++k) EXPECT_EQ(copied[static_cast<size_t>(k)], sound[static_cast<size_t>(k)]);
  // Between two sounds: the one group of the first, the rest of the second.
  ParameterSet other = Opposite(sound);
  ParameterSet between = library::CopyGroup(other, sound, vca_env, vca_env);
  for (int k = 0; k < 38; ++k)
    EXPECT_EQ(between[static_cast<size_t>(k)], (k >= 34 ? other : sound)[static_cast<size_t>(k)]) << k + 1;
  EXPECT_TRUE(library::GroupsAlike(vcf_env, vca_env));
  EXPECT_FALSE(library::GroupsAlike(library::GroupIndexOfWord("lfo"), library::GroupIndexOfWord("vcf")));
  EXPECT_FALSE(library::GroupsAlike(library::GroupIndexOfWord("mixer"), library::GroupIndexOfWord("glide")));
}

// Parents of every kind the library may hold, rule-breaking ones too (a bank file's record can
// have both keyboard switches on), through every operation: no child breaks a rule.
TEST(SoundOperationsTest, EveryChildOfManyRandomOperationsKeepsTheRules) {
  std::mt19937_64 random(2027);
  auto any_sound = [&] {
    ParameterSet values{};
    for (int k = 0; k < 38; ++k) values[static_cast<size_t>(k)] = static_cast<uint8_t>(random() % (kMaximum[k] + 1));
    if (random() % 4 == 0) values[kFull] = values[kHalf] = 1;
    return values;
  };
  const int groups = static_cast<int>(std::size(kGroups));
  int children = 0;
  for (int n = 0; n < 100'000; ++n) {
    ParameterSet a = any_sound(), b = any_sound();
    uint64_t seed = random();
    double amount = static_cast<double>(random() % 101);
    std::vector<ParameterSet> made;
    switch (n % 6) {
      case 0: made = library::Mutate(a, amount, static_cast<GroupMask>(random() % 512), 1, seed); break;
      case 1: made = {library::Blend(a, b, static_cast<double>(random() % 1001) / 1000)}; break;
      case 2: made = library::Cross(a, b, 1, seed); break;
      case 3: {
        const ParameterSet parents[] = {a, b}, avoided[] = {any_sound()};
        made = library::Breed(parents, avoided, amount, 1, seed);
        break;
      }
      case 4: {
        int group = static_cast<int>(random() % groups);
        made = {library::CopyGroup(a, b, group, group)};
        break;
      }
      default: made = {library::CopyGroup(a, a, 7, 8)}; break;
    }
    for (const ParameterSet& child : made) {
      std::string broken = RuleBroken(child);
      ASSERT_EQ(broken, "") << "operation " << n % 6 << ", run " << n;
      ++children;
    }
  }
  EXPECT_GE(children, 100'000);
}

TEST(ChildNamesTest, ParentsNamesCutToTenPlaces) {
  struct Case {
    std::vector<std::string> parents;
    int number;
    const char* name;
  } cases[] = {
      {{"Brass", "Pad"}, 3, "Br x Pad 3"},
      {{"Bass", "Pad"}, 2, "Ba x Pad 2"},  // the longer, then the first of two alike, gives way
      {{"A", "B"}, 16, "A x B 16"},
      {{"Strings"}, 12, "Strings 12"},
      {{"Big Brass Lead"}, 1, "Big Bras 1"},
      {{"Pad-2!", "Ba$s"}, 0, "Pad x Ba s"},
      {{"Choir", "Organ", "Flute"}, 4, "Ch x Org 4"},
      {{"", "Pad"}, 1, "So x Pad 1"},
      {{}, 0, "Init"},
      {{}, 3, "Init 3"},
  };
  for (const Case& c : cases) EXPECT_EQ(library::ChildName(c.parents, c.number), c.name) << c.name;
}

}  // namespace
}  // namespace library_test
