#pragma once
// New sounds from old: mutate, blend, cross, breed, the initial sound and a group copied from one
// sound (or group) onto another. Each is a pure function of its inputs and its seed: the same
// seed gives the same children, on any machine. Every child keeps the form's rules
// (form_rules.h), even where a parent did not.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "bank/parameter_table.h"

namespace library {

// One bit per group of ParameterGroups(): bit g for group g.
using GroupMask = uint32_t;

// `count` children of `parent`. Each parameter outside the kept groups moves with the
// probability amount / 100 (0 to 100); a knob by 1 to amount % of its range either way (at an end
// it moves inwards), a switch turns over. At 0 every child is the parent.
std::vector<ParameterSet> Mutate(const ParameterSet& parent, double amount, GroupMask keep, int count,
                                 uint64_t seed);
// Each knob at `at` (0 to 1) between a's value and b's, rounded; every switch from the nearer
// parent (a's up to 0.5). At 0 the child is a, at 1 it is b.
ParameterSet Blend(const ParameterSet& a, const ParameterSet& b, double at);
// `count` children holding each group whole from a or from b; where the parents differ in two
// or more groups, never all of those from one of them.
std::vector<ParameterSet> Cross(const ParameterSet& a, const ParameterSet& b, int count, uint64_t seed);

// How far apart two sounds are, for breeding (0 for the same sound).
using SoundDistance = std::function<double(const ParameterSet&, const ParameterSet&)>;
// The distance breed ranks by: the library's likeness (likeness.h).
SoundDistance BreedingDistance();
// One step of a hill climb: many candidates, each a cross of two parents (or one parent) mutated
// at `amount`, ranked by nearness to the parents less nearness to the avoided sounds; the best
// `count`, none a copy of another child and none a copy of a parent while new sounds are left
// (at most `count`: an amount too small to make that many gives fewer). Candidates nearer some
// parent than every avoided sound come first.
std::vector<ParameterSet> Breed(std::span<const ParameterSet> parents, std::span<const ParameterSet> avoid,
                                double amount, int count, uint64_t seed,
                                const SoundDistance& distance = BreedingDistance());
// The plain starting sound: oscillator A's saw, the filter open, both envelopes an organ's gate.
ParameterSet InitSound();
// `to` with the values of group `group` of `from` put in group `onto`; the two groups are alike
// (GroupsAlike). The same group for both copies a group between sounds; from and to the same
// sound, one envelope onto the other.
ParameterSet CopyGroup(const ParameterSet& from, const ParameterSet& to, int group, int onto);
// Whether group `onto` can take group `group`'s values: as many parameters, the same ranges.
bool GroupsAlike(int group, int onto);

}  // namespace library
