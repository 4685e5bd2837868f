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
// Most switch settings hold a sound or two, so the cost is in looking at settings: a first look
// reads only each setting's switches and the box of its members' knob sums in four parts (from
// arrays of their own, in one loop without a branch), and only the settings it leaves are read.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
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
// A switch setting with no more members than this is read whole rather than searched.
constexpr int kFewMembers = 8;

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

// The knobs' sums in four parts, for the box of a whole setting.
using Quarters = std::array<int32_t, 4>;

Quarters QuartersOf(const Candidate& candidate) {
  Quarters quarters{};
  for (size_t k = 0; k < static_cast<size_t>(kKnobCount); ++k) quarters[k % quarters.size()] += candidate.knobs[k];
  return quarters;
}

// Marks in `room` each of `count` settings (their switches, and boxes of quarter sums from `low`
// to `high`) that may hold a sound within `reach` of one with `own` switches and `quarters`: a
// setting `flips` apart leaves the knobs reach - flips * kUnit (below 0 beyond the reach), and the
// quarters' distance from the box is no more than any member's knob distance.
void MarkRoom(size_t count, uint32_t own, const Quarters& quarters, int32_t reach,
              const uint32_t* __restrict switches, std::array<const int32_t*, 4> low,
              std::array<const int32_t*, 4> high, int32_t* __restrict room) {
  const int32_t* __restrict low0 = low[0];
  const int32_t* __restrict low1 = low[1];
  const int32_t* __restrict low2 = low[2];
  const int32_t* __restrict low3 = low[3];
  const int32_t* __restrict high0 = high[0];
  const int32_t* __restrict high1 = high[1];
  const int32_t* __restrict high2 = high[2];
  const int32_t* __restrict high3 = high[3];
  const int32_t q0 = quarters[0], q1 = quarters[1], q2 = quarters[2], q3 = quarters[3];
  constexpr int32_t kUnit32 = static_cast<int32_t>(kUnit);
  for (size_t o = 0; o < count; ++o) {
    // The switches' differences counted by pairs, fours, ... (a form that runs over several
    // settings at once).
    uint32_t flips = switches[o] ^ own;
    flips = flips - ((flips >> 1) & 0x5555u);
    flips = (flips & 0x3333u) + ((flips >> 2) & 0x3333u);
    flips = (flips + (flips >> 4)) & 0x0f0fu;
    flips = (flips + (flips >> 8)) & 0x1fu;
    const int32_t gap = std::max(0, std::max(low0[o] - q0, q0 - high0[o])) +
                        std::max(0, std::max(low1[o] - q1, q1 - high1[o])) +
                        std::max(0, std::max(low2[o] - q2, q2 - high2[o])) +
                        std::max(0, std::max(low3[o] - q3, q3 - high3[o]));
    room[o] = gap + static_cast<int32_t>(flips) * kUnit32 <= reach;
  }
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

// The sounds by switch setting and, within a setting, by knob sum, in one array (a setting's
// members lie side by side, so reading a small setting costs a cache line or two). A placed sound
// is passed by through `next`: the first position at or after it still unplaced (which may lie in
// the next setting).
struct Entry {
  int64_t sum = 0;
  Parts parts{};
  int member = 0;
  int next = 0;
};

// One switch setting: its members lie at [begin, end), `left` of them unplaced.
struct Span {
  uint32_t switches = 0;
  int begin = 0, end = 0, left = 0;
};

class Placing {
 public:
  explicit Placing(size_t count) : entries(count + 1) {
    for (size_t i = 0; i < entries.size(); ++i) entries[i].next = static_cast<int>(i);
  }
  std::vector<Entry> entries;  // and one past the last, never placed

  int Unplaced(int at) {
    int found = at;
    while (entries[static_cast<size_t>(found)].next != found) found = entries[static_cast<size_t>(found)].next;
    while (entries[static_cast<size_t>(at)].next != found) at = std::exchange(entries[static_cast<size_t>(at)].next, found);
    return found;
  }
  bool IsUnplaced(int at) const { return entries[static_cast<size_t>(at)].next == at; }
  void Place(int at) { entries[static_cast<size_t>(at)].next = at + 1; }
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

  std::vector<Span> settings;
  std::vector<int> setting_of(sounds.size());
  {
    std::unordered_map<uint32_t, size_t> index;
    for (size_t i = 0; i < sounds.size(); ++i) {
      auto [at, added] = index.try_emplace(sounds[i].switches, settings.size());
      if (added) settings.push_back({sounds[i].switches, 0, 0, 0});
      ++settings[at->second].left;
      setting_of[i] = static_cast<int>(at->second);
    }
  }
  std::vector<int> order(sounds.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    const size_t x = static_cast<size_t>(a), y = static_cast<size_t>(b);
    if (setting_of[x] != setting_of[y]) return setting_of[x] < setting_of[y];
    return sounds[x].knob_sum != sounds[y].knob_sum ? sounds[x].knob_sum < sounds[y].knob_sum : a < b;
  });
  Placing placing(sounds.size());
  std::vector<int> position(sounds.size());
  for (size_t at = 0; at < order.size(); ++at) {
    const size_t member = static_cast<size_t>(order[at]);
    Entry& entry = placing.entries[at];
    entry.sum = sounds[member].knob_sum;
    entry.parts = PartsOf(sounds[member]);
    entry.member = order[at];
    position[member] = static_cast<int>(at);
    Span& span = settings[static_cast<size_t>(setting_of[member])];
    if (span.end == 0) span.begin = static_cast<int>(at);
    span.end = static_cast<int>(at) + 1;
  }
  // The settings that still hold unplaced sounds, where their members lie and how many are left;
  // `open_at` finds a setting in it.
  struct Open {
    uint32_t switches;
    int left;
    int begin, end;
    int setting;
  };
  // Beside each open setting, what the first look reads: its switches and the box of its
  // members' quarter sums, each in an array of its own.
  struct Boxes {
    std::vector<uint32_t> switches;
    std::array<std::vector<int32_t>, 4> low, high;
    void MoveBackTo(size_t o) {
      switches[o] = switches.back();
      switches.pop_back();
      for (size_t q = 0; q < low.size(); ++q) {
        low[q][o] = low[q].back();
        low[q].pop_back();
        high[q][o] = high[q].back();
        high[q].pop_back();
      }
    }
  } boxes;
  std::vector<Open> open;
  std::vector<int> open_at(settings.size());
  for (size_t s = 0; s < settings.size(); ++s) {
    const Span& span = settings[s];
    open_at[s] = static_cast<int>(open.size());
    open.push_back({span.switches, span.left, span.begin, span.end, static_cast<int>(s)});
    Quarters low, high;
    low.fill(std::numeric_limits<int32_t>::max());
    high.fill(std::numeric_limits<int32_t>::min());
    for (int at = span.begin; at < span.end; ++at) {
      const Quarters quarters = QuartersOf(sounds[static_cast<size_t>(placing.entries[static_cast<size_t>(at)].member)]);
      for (size_t q = 0; q < quarters.size(); ++q) {
        low[q] = std::min(low[q], quarters[q]);
        high[q] = std::max(high[q], quarters[q]);
      }
    }
    boxes.switches.push_back(span.switches);
    for (size_t q = 0; q < low.size(); ++q) {
      boxes.low[q].push_back(low[q]);
      boxes.high[q].push_back(high[q]);
    }
  }
  std::array<uint8_t, 1 << kSwitchCount> flips_of{};
  for (size_t m = 1; m < flips_of.size(); ++m) flips_of[m] = static_cast<uint8_t>(flips_of[m >> 1] + (m & 1));
  // What the knobs may spend after so many flips; more flips than the reach allows leave a
  // budget that no window of sums passes.
  std::array<int64_t, kSwitchCount + 1> budget_of{};
  for (int flips = 0; flips <= kSwitchCount; ++flips)
    budget_of[static_cast<size_t>(flips)] = flips > most_flips ? -(int64_t{1} << 50) : reach - flips * kUnit;

  std::vector<std::vector<int>> found;
  std::vector<int> group;
  std::vector<uint32_t> near;
  std::vector<int32_t> room;  // whether each open setting may hold a sound within reach
  for (size_t start = 0; start < sounds.size(); ++start) {
    if (!placing.IsUnplaced(position[start])) continue;
    placing.Place(position[start]);
    --open[static_cast<size_t>(open_at[static_cast<size_t>(setting_of[start])])].left;
    group.assign(1, static_cast<int>(start));
    for (size_t grown = 0; grown < group.size(); ++grown) {
      const Candidate& from = sounds[static_cast<size_t>(group[grown])];
      const Parts from_parts = PartsOf(from);
      const Quarters from_quarters = QuartersOf(from);
      // The open settings whose switches and sums leave room.
      const size_t count = open.size();
      near.resize(count);
      size_t near_count = 0;
      room.resize(count);
      MarkRoom(count, from.switches, from_quarters, static_cast<int32_t>(reach), boxes.switches.data(),
               {boxes.low[0].data(), boxes.low[1].data(), boxes.low[2].data(), boxes.low[3].data()},
               {boxes.high[0].data(), boxes.high[1].data(), boxes.high[2].data(), boxes.high[3].data()}, room.data());
      for (size_t o = 0; o < count; ++o) {
        near[near_count] = static_cast<uint32_t>(o);
        near_count += room[o];
      }
      // From the last one back, so that moving the last open setting into an emptied one's place
      // moves one already seen.
      for (size_t h = near_count; h-- > 0;) {
        const size_t o = near[h];
        // The members of a setting a few steps on are fetched while this one is read.
        constexpr size_t kAhead = 4;
        if (h >= kAhead) __builtin_prefetch(&placing.entries[static_cast<size_t>(open[near[h - kAhead]].begin)]);
        Open& setting = open[o];
        if (setting.left == 0) {
          open_at[static_cast<size_t>(open.back().setting)] = static_cast<int>(o);
          open[o] = open.back();
          open.pop_back();
          boxes.MoveBackTo(o);
          continue;
        }
        const int64_t budget = budget_of[flips_of[(setting.switches ^ from.switches) & 0xffff]];
        const int64_t least = from.knob_sum - budget, most = from.knob_sum + budget;
        const auto try_member = [&](int at) {
          const Entry& entry = placing.entries[static_cast<size_t>(at)];
          if (PartsApart(from_parts, entry.parts) > budget) return;
          if (KnobDistance(from, sounds[static_cast<size_t>(entry.member)]) > budget) return;
          placing.Place(at);
          --setting.left;
          group.push_back(entry.member);
        };
        if (setting.end - setting.begin <= kFewMembers) {
          // A handful of members: read them all rather than search.
          for (int at = setting.begin; at < setting.end; ++at) {
            const int64_t sum = placing.entries[static_cast<size_t>(at)].sum;
            if (placing.IsUnplaced(at) && sum >= least && sum <= most) try_member(at);
          }
          continue;
        }
        const auto first = std::partition_point(
            placing.entries.begin() + setting.begin, placing.entries.begin() + setting.end,
            [&](const Entry& entry) { return entry.sum < least; });
        for (int at = placing.Unplaced(static_cast<int>(first - placing.entries.begin())); at < setting.end;
             at = placing.Unplaced(at + 1)) {
          if (placing.entries[static_cast<size_t>(at)].sum > most) break;
          try_member(at);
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
