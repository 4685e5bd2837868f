#pragma once
// The groups of the 38 parameters as the operations on sounds name them (--keep, cross,
// copy-group): one table, each group its word and the parameters it holds, in table order.
#include <span>
#include <string>
#include <string_view>

namespace library {

struct ParameterGroup {
  const char* word;  // "vcf_envelope"
  int first;         // table index of its first parameter
  int count;         // its parameters are first to first + count - 1
};

// Every group, in the parameters' order; together they hold each parameter once.
std::span<const ParameterGroup> ParameterGroups();
// The group's index in ParameterGroups(), or -1.
int GroupIndexOfWord(std::string_view word);
// The group words joined with ", " (for messages and help).
std::string GroupWordList();

}  // namespace library
