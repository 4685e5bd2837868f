#pragma once
// The operations on sounds (sound_operations.h) over the library's sounds: the parents as the
// library holds them, the children as new sounds with their names and their lineage, ready for
// Library::AddSounds. What the command line and the browser's breeding view share.
#include <cstdint>
#include <string>
#include <vector>

#include "library/library.h"
#include "library/sound_operations.h"

namespace library {

enum class OperationKind { kMutate, kBlend, kCross, kBreed, kInit, kCopyGroup };

struct OperationRequest {
  OperationKind kind = OperationKind::kMutate;
  std::vector<SoundRow> parents;  // mutate 1, blend and cross 2, breed 1 or more, copy-group 2
  std::vector<SoundRow> avoided;  // breed
  double amount = 25;             // mutate and breed: percent
  GroupMask keep = 0;             // mutate
  double at = 0.5;                // blend
  int count = 1;                  // mutate, cross and breed
  uint64_t seed = 0;
  int group = 0, onto = 0;        // copy-group: from the first parent's group onto the second's
};

// "mutate", "blend", "cross", "breed", "init", "copy-group".
const char* OperationWord(OperationKind kind);
// The children, named from their parents (numbered when there are several), each with its
// lineage made at `now`.
std::vector<NewSound> MakeChildren(const OperationRequest& request, int64_t now);
// The groups of a mask as "lfo,vcf" (the lineage's detail of mutate's kept groups).
std::string GroupWords(GroupMask mask);
// A list of group words ("lfo,vcf_envelope", commas or blanks between) as a mask; false with the
// word at fault in `error`.
bool ParseGroupWords(const std::string& words, GroupMask& mask, std::string& error);

}  // namespace library
