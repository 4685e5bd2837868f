#include "library/parameter_groups.h"

namespace library {

namespace {

constexpr ParameterGroup kGroups[] = {
    {"poly_mod", 0, 5},      {"lfo", 5, 6},      {"oscillator_a", 11, 6},
    {"oscillator_b", 17, 6}, {"mixer", 23, 1},   {"glide", 24, 1},
    {"vcf", 25, 5},          {"vcf_envelope", 30, 4}, {"vca_envelope", 34, 4},
};

}  // namespace

std::span<const ParameterGroup> ParameterGroups() { return kGroups; }

int GroupIndexOfWord(std::string_view word) {
  for (size_t g = 0; g < std::size(kGroups); ++g)
    if (word == kGroups[g].word) return static_cast<int>(g);
  return -1;
}

std::string GroupWordList() {
  std::string list;
  for (const ParameterGroup& group : kGroups) list += (list.empty() ? "" : ", ") + std::string(group.word);
  return list;
}

}  // namespace library
