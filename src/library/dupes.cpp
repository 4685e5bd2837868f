// Library::Dupes: near duplicates, sounds within a distance of each other. The 16 switches each
// add 1 to the distance when they differ, so sounds are grouped by their switches and only
// groups whose switches differ in at most `within` places are compared, and within those only
// sounds whose knob sums lie close enough (the distance is at least the sums' difference).
#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "bank/field_conversion.h"
#include "bank/parameter_table.h"
#include "library/library.h"
#include "library/likeness.h"
#include "library/sound_row.h"
#include "library/store.h"

namespace library {

namespace {

constexpr double kWidestWithin = 8;

struct Candidate {
  int64_t key;
  ParameterSet values;
  double knob_sum;  // the scaled values of the parameters wider than a switch
};

struct Groups {
  std::vector<int> parent;
  int Find(int i) { return parent[static_cast<size_t>(i)] == i ? i : parent[static_cast<size_t>(i)] = Find(parent[static_cast<size_t>(i)]); }
  void Join(int a, int b) { parent[static_cast<size_t>(Find(a))] = Find(b); }
};

uint32_t SwitchMask(const ParameterSet& values) {
  uint32_t mask = 0;
  int bit = 0;
  for (int k = 0; k < kParameterCount; ++k)
    if (ParameterTable[static_cast<size_t>(k)].maximum == 1)
      mask |= static_cast<uint32_t>(values[static_cast<size_t>(k)] & 1) << bit++;
  return mask;
}

void Neighbours(uint32_t mask, int from_bit, int flips_left, std::vector<uint32_t>& out) {
  out.push_back(mask);
  if (flips_left == 0) return;
  for (int bit = from_bit; bit < 16; ++bit) Neighbours(mask ^ (1u << bit), bit + 1, flips_left - 1, out);
}

}  // namespace

std::vector<DupeGroup> Library::Dupes(double within, std::string& error) {
  std::vector<DupeGroup> result;
  if (!(within >= 0 && within <= kWidestWithin)) {
    error = "--within takes a distance from 0 to 8";
    return result;
  }
  std::vector<Candidate> sounds;
  try {
    Statement all = store_->Prepare(std::string("SELECT ") + kSoundColumns + " FROM sounds s WHERE s.hidden = 0");
    while (all.Next()) {
      SoundRow row = ReadSoundRow(all);
      Candidate candidate{RowKeyOf(row.id), UnpackRecord(row.record), 0};
      for (int k = 0; k < kParameterCount; ++k)
        if (ParameterTable[static_cast<size_t>(k)].maximum > 1)
          candidate.knob_sum += candidate.values[static_cast<size_t>(k)] /
                                static_cast<double>(ParameterTable[static_cast<size_t>(k)].maximum);
      sounds.push_back(candidate);
    }
  } catch (const StoreFailure& failure) {
    error = failure.what();
    return result;
  }
  std::unordered_map<uint32_t, std::vector<int>> by_mask;
  for (size_t i = 0; i < sounds.size(); ++i) by_mask[SwitchMask(sounds[i].values)].push_back(static_cast<int>(i));
  for (auto& [mask, members] : by_mask)
    std::sort(members.begin(), members.end(),
              [&](int a, int b) { return sounds[static_cast<size_t>(a)].knob_sum < sounds[static_cast<size_t>(b)].knob_sum; });

  Groups groups;
  groups.parent.resize(sounds.size());
  std::iota(groups.parent.begin(), groups.parent.end(), 0);
  const double slack = 1e-9;
  std::vector<uint32_t> near;
  for (const auto& [mask, members] : by_mask) {
    near.clear();
    Neighbours(mask, 0, static_cast<int>(within + slack), near);
    for (uint32_t other_mask : near) {
      if (other_mask < mask) continue;  // each pair of masks once
      auto other = by_mask.find(other_mask);
      if (other == by_mask.end()) continue;
      for (int a : members) {
        const Candidate& first = sounds[static_cast<size_t>(a)];
        auto from = std::lower_bound(other->second.begin(), other->second.end(), first.knob_sum - within - slack,
                                     [&](int b, double value) { return sounds[static_cast<size_t>(b)].knob_sum < value; });
        for (auto at = from; at != other->second.end(); ++at) {
          const Candidate& second = sounds[static_cast<size_t>(*at)];
          if (second.knob_sum > first.knob_sum + within + slack) break;
          if (*at == a || (other_mask == mask && *at < a)) continue;
          if (Distance(first.values, second.values) <= within + slack) groups.Join(a, *at);
        }
      }
    }
  }

  std::unordered_map<int, std::vector<int>> members_of;
  for (size_t i = 0; i < sounds.size(); ++i) members_of[groups.Find(static_cast<int>(i))].push_back(static_cast<int>(i));
  std::vector<std::vector<int>> found;
  for (auto& [root, members] : members_of)
    if (members.size() > 1) found.push_back(std::move(members));
  for (std::vector<int>& members : found) {
    // The member nearest to all the others leads its group.
    auto total = [&](int a) {
      double sum = 0;
      for (int b : members) sum += Distance(sounds[static_cast<size_t>(a)].values, sounds[static_cast<size_t>(b)].values);
      return sum;
    };
    std::sort(members.begin(), members.end(), [&](int a, int b) {
      double ta = total(a), tb = total(b);
      return ta != tb ? ta < tb : sounds[static_cast<size_t>(a)].key < sounds[static_cast<size_t>(b)].key;
    });
  }
  std::sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
    return a.size() != b.size() ? a.size() > b.size() : sounds[static_cast<size_t>(a[0])].key < sounds[static_cast<size_t>(b[0])].key;
  });
  for (const std::vector<int>& members : found) {
    DupeGroup group;
    for (int i : members) {
      std::optional<SoundRow> row = Row(SoundIdOfRowKey(sounds[static_cast<size_t>(i)].key), error);
      if (!error.empty()) return {};
      if (!row) continue;
      row->distance = Distance(sounds[static_cast<size_t>(members[0])].values, sounds[static_cast<size_t>(i)].values);
      group.sounds.push_back(*row);
    }
    result.push_back(std::move(group));
  }
  return result;
}

}  // namespace library
