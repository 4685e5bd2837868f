// Library::Dupes: near duplicates, sounds within a distance of each other, joined as chains
// (single linkage: two sounds are in one group when a chain of sounds, each within the distance
// of the next, leads from one to the other).
//
// The distance is counted here in whole units: every parameter's range divides kUnit, so each
// difference is a whole number of units and no sum rounds. The 16 switches each add kUnit when
// they differ, so sounds are kept by their switches, and a pair of switch settings `flips` apart
// leaves the knobs `within - flips` to spend; the knob sums' difference can only be smaller than
// the knobs' distance, so within each switch setting only sounds whose knob sums lie close enough
// are compared. A group grows outward from one sound, and each sound leaves the sounds still to
// be placed once it is in a group, so a large group is found in one pass rather than pair by pair.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <unordered_map>
#include <utility>

#include "bank/field_conversion.h"
#include "bank/parameter_table.h"
#include "library/library.h"
#include "library/likeness.h"
#include "library/sound_row.h"
#include "library/store.h"

namespace library {

namespace {

constexpr double kWidestWithin = 8;
// A multiple of every parameter range (1, 15, 31, 63, 127).
constexpr int64_t kUnit = 9 * 5 * 7 * 31 * 127;
constexpr int kSwitchCount = 16;
constexpr int kKnobCount = kParameterCount - kSwitchCount;

struct Candidate {
  int64_t key;
  ParameterSet values;
  uint32_t switches = 0;
  std::array<int32_t, kKnobCount> knobs{};  // each knob in units
  int64_t knob_sum = 0;
};

// The knobs' sums in eight parts: the parts' differences together are no more than the knobs'
// distance, and cost a third of it to add up.
constexpr int kParts = 8;
using Parts = std::array<int32_t, kParts>;

Parts PartsOf(const Candidate& candidate) {
  Parts parts{};
  for (size_t k = 0; k < static_cast<size_t>(kKnobCount); ++k) parts[k % kParts] += candidate.knobs[k];
  return parts;
}

int64_t PartsApart(const Parts& a, const Parts& b) {
  int64_t sum = 0;
  for (size_t p = 0; p < static_cast<size_t>(kParts); ++p) sum += std::abs(a[p] - b[p]);
  return sum;
}

Candidate CandidateOf(int64_t key, std::span<const uint8_t> record) {
  PatchRecord held{};
  std::copy_n(record.begin(), std::min(record.size(), held.size()), held.begin());
  Candidate candidate{key, UnpackRecord(held)};
  int bit = 0, knob = 0;
  for (int k = 0; k < kParameterCount; ++k) {
    const Parameter& parameter = ParameterTable[static_cast<size_t>(k)];
    int value = candidate.values[static_cast<size_t>(k)];
    if (parameter.maximum == 1) {
      candidate.switches |= static_cast<uint32_t>(value & 1) << bit++;
    } else {
      int32_t units = static_cast<int32_t>(value * (kUnit / parameter.maximum));
      candidate.knobs[static_cast<size_t>(knob++)] = units;
      candidate.knob_sum += units;
    }
  }
  return candidate;
}

int64_t KnobDistance(const Candidate& a, const Candidate& b) {
  int32_t sum = 0;
  for (size_t k = 0; k < static_cast<size_t>(kKnobCount); ++k) sum += std::abs(a.knobs[k] - b.knobs[k]);
  return sum;
}

// The sounds of one switch setting not yet in a group, by knob sum. A placed sound is passed by
// through `next_`: the first position at or after it still unplaced.
class Setting {
 public:
  uint32_t switches = 0;
  std::vector<int> members;
  std::vector<int64_t> sums;  // the members' knob sums, side by side
  std::vector<Parts> parts;

  void Ready() { next_.resize(members.size() + 1); for (size_t i = 0; i < next_.size(); ++i) next_[i] = static_cast<int>(i); }
  int Unplaced(int at) {
    int found = at;
    while (next_[static_cast<size_t>(found)] != found) found = next_[static_cast<size_t>(found)];
    while (next_[static_cast<size_t>(at)] != found) at = std::exchange(next_[static_cast<size_t>(at)], found);
    return found;
  }
  void Place(int at) { next_[static_cast<size_t>(at)] = at + 1; --left; }
  int left = 0;

 private:
  std::vector<int> next_;
};

}  // namespace

std::vector<DupeGroup> Library::Dupes(double within, std::string& error) {
  std::vector<DupeGroup> result;
  if (!(within >= 0 && within <= kWidestWithin)) {
    error = "--within takes a distance from 0 to 8";
    return result;
  }
  std::vector<Candidate> sounds;
  try {
    Statement all = store_->Prepare("SELECT id, record FROM sounds WHERE hidden = 0");
    while (all.Next()) sounds.push_back(CandidateOf(all.Int(0), all.Blob(1)));
  } catch (const StoreFailure& failure) {
    error = failure.what();
    return result;
  }
  // A sliver over the distance, so that a pair exactly `within` apart, as typed, is joined.
  const auto reach = static_cast<int64_t>((within + 1e-9) * static_cast<double>(kUnit));
  const int most_flips = static_cast<int>(reach / kUnit);

  std::vector<Setting> settings;
  std::vector<int> setting_of(sounds.size());
  {
    std::unordered_map<uint32_t, size_t> index;
    for (size_t i = 0; i < sounds.size(); ++i) {
      auto [at, added] = index.try_emplace(sounds[i].switches, settings.size());
      if (added) {
        settings.emplace_back();
        settings.back().switches = sounds[i].switches;
      }
      settings[at->second].members.push_back(static_cast<int>(i));
      setting_of[i] = static_cast<int>(at->second);
    }
  }
  for (Setting& setting : settings) {
    std::sort(setting.members.begin(), setting.members.end(), [&](int a, int b) {
      return sounds[static_cast<size_t>(a)].knob_sum < sounds[static_cast<size_t>(b)].knob_sum;
    });
    setting.left = static_cast<int>(setting.members.size());
    for (int member : setting.members) {
      setting.sums.push_back(sounds[static_cast<size_t>(member)].knob_sum);
      setting.parts.push_back(PartsOf(sounds[static_cast<size_t>(member)]));
    }
    setting.Ready();
  }
  std::vector<int> position(sounds.size());
  for (const Setting& setting : settings)
    for (size_t at = 0; at < setting.members.size(); ++at) position[static_cast<size_t>(setting.members[at])] = static_cast<int>(at);
  // The settings that still hold unplaced sounds, with what passes most of them by: their
  // switches and the least and most knob sum of their members.
  struct Open {
    uint32_t switches;
    int setting;
    int64_t least_sum, most_sum;
  };
  std::vector<Open> open;
  for (size_t s = 0; s < settings.size(); ++s)
    open.push_back({settings[s].switches, static_cast<int>(s), settings[s].sums.front(), settings[s].sums.back()});
  std::array<uint8_t, 1 << kSwitchCount> flips_of{};
  for (size_t m = 1; m < flips_of.size(); ++m) flips_of[m] = static_cast<uint8_t>(flips_of[m >> 1] + (m & 1));

  std::vector<std::vector<int>> found;
  std::vector<int> group;
  for (size_t start = 0; start < sounds.size(); ++start) {
    Setting& own = settings[static_cast<size_t>(setting_of[start])];
    if (own.Unplaced(position[start]) != position[start]) continue;
    own.Place(position[start]);
    group.assign(1, static_cast<int>(start));
    for (size_t grown = 0; grown < group.size(); ++grown) {
      const Candidate& from = sounds[static_cast<size_t>(group[grown])];
      const Parts from_parts = PartsOf(from);
      for (size_t o = 0; o < open.size();) {
        const Open& near = open[o];
        const int flips = flips_of[near.switches ^ from.switches];
        const int64_t budget = reach - flips * kUnit;
        if (flips > most_flips || from.knob_sum + budget < near.least_sum || from.knob_sum - budget > near.most_sum) {
          ++o;
          continue;
        }
        Setting& setting = settings[static_cast<size_t>(near.setting)];
        if (setting.left == 0) {
          open[o] = open.back();
          open.pop_back();
          continue;
        }
        ++o;
        auto first = std::lower_bound(setting.sums.begin(), setting.sums.end(), from.knob_sum - budget);
        for (int at = setting.Unplaced(static_cast<int>(first - setting.sums.begin()));
             at < static_cast<int>(setting.members.size()); at = setting.Unplaced(at + 1)) {
          if (setting.sums[static_cast<size_t>(at)] > from.knob_sum + budget) break;
          if (PartsApart(from_parts, setting.parts[static_cast<size_t>(at)]) > budget) continue;
          int other = setting.members[static_cast<size_t>(at)];
          if (KnobDistance(from, sounds[static_cast<size_t>(other)]) > budget) continue;
          setting.Place(at);
          group.push_back(other);
        }
      }
    }
    if (group.size() > 1) found.push_back(group);
  }

  for (std::vector<int>& members : found) {
    // The member nearest to all the others leads its group. Each parameter's share of a member's
    // total is counted from how many members hold each value, so a large group costs no more
    // than its size times the values.
    std::vector<int64_t> total(members.size(), 0);
    for (int k = 0; k < kParameterCount; ++k) {
      const int maximum = ParameterTable[static_cast<size_t>(k)].maximum;
      std::vector<int64_t> count(static_cast<size_t>(maximum) + 1, 0), below(static_cast<size_t>(maximum) + 2, 0),
          below_sum(static_cast<size_t>(maximum) + 2, 0);
      for (int i : members) ++count[sounds[static_cast<size_t>(i)].values[static_cast<size_t>(k)]];
      for (int v = 0; v <= maximum; ++v) {
        below[static_cast<size_t>(v) + 1] = below[static_cast<size_t>(v)] + count[static_cast<size_t>(v)];
        below_sum[static_cast<size_t>(v) + 1] = below_sum[static_cast<size_t>(v)] + count[static_cast<size_t>(v)] * v;
      }
      const int64_t n = static_cast<int64_t>(members.size()), all_sum = below_sum.back();
      for (size_t m = 0; m < members.size(); ++m) {
        const int64_t v = sounds[static_cast<size_t>(members[m])].values[static_cast<size_t>(k)];
        const int64_t lower = below[static_cast<size_t>(v)], lower_sum = below_sum[static_cast<size_t>(v)];
        const int64_t apart = v * lower - lower_sum + (all_sum - lower_sum) - v * (n - lower);
        total[m] += apart * (kUnit / maximum);
      }
    }
    std::vector<size_t> order(members.size());
    for (size_t m = 0; m < order.size(); ++m) order[m] = m;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return total[a] != total[b] ? total[a] < total[b]
                                  : sounds[static_cast<size_t>(members[a])].key < sounds[static_cast<size_t>(members[b])].key;
    });
    std::vector<int> ordered;
    for (size_t m : order) ordered.push_back(members[m]);
    members = std::move(ordered);
  }
  std::sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
    return a.size() != b.size() ? a.size() > b.size() : sounds[static_cast<size_t>(a[0])].key < sounds[static_cast<size_t>(b[0])].key;
  });
  for (const std::vector<int>& members : found) {
    DupeGroup group_out;
    for (int i : members) {
      std::optional<SoundRow> row = Row(SoundIdOfRowKey(sounds[static_cast<size_t>(i)].key), error);
      if (!error.empty()) return {};
      if (!row) continue;
      row->distance = Distance(sounds[static_cast<size_t>(members[0])].values, sounds[static_cast<size_t>(i)].values);
      group_out.sounds.push_back(*row);
    }
    result.push_back(std::move(group_out));
  }
  return result;
}

}  // namespace library
