#include "library/breeding.h"

#include <cstdio>

#include "bank/field_conversion.h"
#include "library/child_names.h"
#include "library/parameter_groups.h"

namespace library {

const char* OperationWord(OperationKind kind) {
  switch (kind) {
    case OperationKind::kMutate: return "mutate";
    case OperationKind::kBlend: return "blend";
    case OperationKind::kCross: return "cross";
    case OperationKind::kBreed: return "breed";
    case OperationKind::kInit: return "init";
    case OperationKind::kCopyGroup: return "copy-group";
  }
  return "";
}

std::string GroupWords(GroupMask mask) {
  std::string words;
  std::span<const ParameterGroup> groups = ParameterGroups();
  for (size_t g = 0; g < groups.size(); ++g)
    if ((mask >> g & 1) != 0) words += (words.empty() ? "" : ",") + std::string(groups[g].word);
  return words;
}

bool ParseGroupWords(const std::string& words, GroupMask& mask, std::string& error) {
  std::string word;
  for (size_t i = 0; i <= words.size(); ++i) {
    char ch = i < words.size() ? words[i] : ',';
    if (ch != ',' && ch != ' ') {
      word += ch;
      continue;
    }
    if (word.empty()) continue;
    int g = GroupIndexOfWord(word);
    if (g < 0) {
      error = "\"" + word + "\" is not a group (" + GroupWordList() + ")";
      return false;
    }
    mask |= GroupMask{1} << g;
    word.clear();
  }
  return true;
}

std::vector<NewSound> MakeChildren(const OperationRequest& request, int64_t now) {
  std::vector<ParameterSet> parents, avoided;
  for (const SoundRow& row : request.parents) parents.push_back(UnpackRecord(row.record));
  for (const SoundRow& row : request.avoided) avoided.push_back(UnpackRecord(row.record));
  std::vector<ParameterSet> made;
  Lineage lineage;
  lineage.operation = OperationWord(request.kind);
  lineage.seed = request.seed;
  lineage.made = now;
  switch (request.kind) {
    case OperationKind::kMutate:
      made = Mutate(parents.at(0), request.amount, request.keep, request.count, request.seed);
      lineage.amount = request.amount;
      lineage.detail = GroupWords(request.keep);
      break;
    case OperationKind::kBlend:
      made = {Blend(parents.at(0), parents.at(1), request.at)};
      lineage.amount = request.at;
      lineage.seed = 0;
      break;
    case OperationKind::kCross:
      made = Cross(parents.at(0), parents.at(1), request.count, request.seed);
      break;
    case OperationKind::kBreed:
      made = Breed(parents, avoided, request.amount, request.count, request.seed);
      lineage.amount = request.amount;
      break;
    case OperationKind::kInit:
      made = {InitSound()};
      lineage.seed = 0;
      break;
    case OperationKind::kCopyGroup: {
      made = {CopyGroup(parents.at(0), parents.at(1), request.group, request.onto)};
      lineage.seed = 0;
      std::span<const ParameterGroup> groups = ParameterGroups();
      lineage.detail = std::string(groups[static_cast<size_t>(request.group)].word) + ">" +
                       groups[static_cast<size_t>(request.onto)].word;
      break;
    }
  }
  for (const SoundRow& row : request.parents) lineage.parents.push_back(row.id);
  for (const SoundRow& row : request.avoided) lineage.avoided.push_back(row.id);
  std::vector<std::string> names;
  for (const SoundRow& row : request.parents) names.push_back(row.name);
  // copy-group's child is its second sound with a group of the first: named after it alone.
  if (request.kind == OperationKind::kCopyGroup) names = {request.parents.at(1).name};
  std::vector<NewSound> children;
  for (size_t i = 0; i < made.size(); ++i) {
    int number = made.size() > 1 ? static_cast<int>(i + 1) : 0;
    children.push_back({PackRecord(made[i]), ChildName(names, number), lineage});
  }
  return children;
}

}  // namespace library
