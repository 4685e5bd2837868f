// Likeness on hand-made sounds, near duplicates, export and the instrument's history.
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <random>
#include <set>

#include "bank/parameter_table.h"
#include "library/likeness.h"
#include "library_fixture.h"

namespace library_test {
namespace {

constexpr int kCutoff = 25, kVcaAttack = 34, kSync = 12, kPulseWidth = 16;

TEST(LikenessTest, EachParameterCountsByItsRange) {
  ParameterSet base{};
  struct Case {
    int parameter, value;
    double distance;
  } cases[] = {
      {kSync, 1, 1.0},                // a switch turned over
      {kCutoff, 127, 1.0},            // a knob from end to end
      {kVcaAttack, 3, 3 / 15.0},
      {kPulseWidth, 64, 64 / 127.0},
      {7, 31, 1.0},                   // the one 0-31 value
  };
  for (const Case& c : cases) {
    ParameterSet other = base;
    other[static_cast<size_t>(c.parameter)] = static_cast<uint8_t>(c.value);
    EXPECT_DOUBLE_EQ(library::Distance(base, other), c.distance) << c.parameter;
    EXPECT_DOUBLE_EQ(library::Distance(other, base), c.distance);
  }
  ParameterSet full{};
  for (int k = 0; k < kParameterCount; ++k)
    full[static_cast<size_t>(k)] = static_cast<uint8_t>(ParameterTable[static_cast<size_t>(k)].maximum);
  EXPECT_DOUBLE_EQ(library::Distance(base, full), 38.0);
}

class CollectionTest : public LibraryTest {
 protected:
  // Near one another: Base, Base with cutoff 8 higher, Base with the attack 1 higher; apart:
  // Sync (a switch over) and Far.
  void SetUp() override {
    LibraryTest::SetUp();
    const std::pair<const char*, PatchRecord> sounds[] = {
        {"Base", RecordOf({{kCutoff, 60}, {kVcaAttack, 5}})},
        {"Brighter", RecordOf({{kCutoff, 68}, {kVcaAttack, 5}})},
        {"Slower", RecordOf({{kCutoff, 60}, {kVcaAttack, 6}})},
        {"Sync", RecordOf({{kCutoff, 60}, {kVcaAttack, 5}, {kSync, 1}})},
        {"Far", RecordOf({{kCutoff, 0}, {kVcaAttack, 15}})},
    };
    for (int n = 0; n < 5; ++n) {
      SetName(bank_, n, sounds[n].first);
      bank_.records[static_cast<size_t>(n)] = sounds[n].second;
    }
    ASSERT_TRUE(Import({Write("bank.TVX", bank_)}).ok());
  }
  std::vector<std::string> GroupNames(const library::DupeGroup& group) {
    std::vector<std::string> names;
    for (const auto& row : group.sounds) names.push_back(row.name);
    return names;
  }
  PatchBankData bank_{};
};

TEST_F(CollectionTest, NearDuplicatesFallIntoGroupsWithinTheDistance) {
  std::string error;
  std::vector<library::DupeGroup> groups = Lib().Dupes(0.1, error);
  ASSERT_EQ(error, "");
  // 8/127 and 1/15 from Base; Brighter and Slower are 8/127 + 1/15 apart, still joined by Base.
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(GroupNames(groups[0]), (std::vector<std::string>{"Base", "Brighter", "Slower"}));
  EXPECT_DOUBLE_EQ(groups[0].sounds[1].distance, 8 / 127.0);
  groups = Lib().Dupes(1.0, error);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(GroupNames(groups[0]).size(), 4u);  // the switch over joins at 1
  EXPECT_EQ(groups[0].sounds[0].name, "Base");
  EXPECT_TRUE(Lib().Dupes(0.05, error).empty());
  Lib().Dupes(9, error);
  EXPECT_EQ(error, "--within takes a distance from 0 to 8");
}

// Sounds in loose clusters (a few knobs and now and then a switch moved from a handful of
// bases), grouped by Dupes and by a plain union-find over every pair: the same groups, each led
// by a member whose distances to the others add up to the least.
TEST_F(LibraryTest, DupesGivesTheSingleLinkageGroupsOfEveryPair) {
  std::mt19937 random(600);
  std::vector<ParameterSet> values;
  PatchBankData bank{};
  for (int n = 0; n < kPatchCount; ++n) {
    std::mt19937 base_random(static_cast<unsigned>(n % 7));
    ParameterSet set{};
    for (int k = 0; k < kParameterCount; ++k)
      set[static_cast<size_t>(k)] = static_cast<uint8_t>(base_random() % (ParameterTable[static_cast<size_t>(k)].maximum + 1u));
    for (int moves = static_cast<int>(random() % 4); moves > 0; --moves) {
      int k = static_cast<int>(random() % kParameterCount);
      int maximum = ParameterTable[static_cast<size_t>(k)].maximum;
      int step = maximum == 1 ? 1 : static_cast<int>(random() % (maximum / 3 + 1));
      set[static_cast<size_t>(k)] = static_cast<uint8_t>((set[static_cast<size_t>(k)] + step) % (maximum + 1));
    }
    SetName(bank, n, "Snd " + std::to_string(n));
    bank.records[static_cast<size_t>(n)] = PackRecord(set);
  }
  ASSERT_TRUE(Import({Write("clusters.TVX", bank)}).ok());
  std::map<library::SoundId, ParameterSet> sounds;
  for (const PatchRecord& record : bank.records) sounds[library::SoundIdOf(record)] = UnpackRecord(record);
  std::vector<library::SoundId> ids;
  for (const auto& [id, set] : sounds) ids.push_back(id);

  for (double within : {0.0, 0.2, 0.6, 1.0, 1.5, 3.0, 8.0}) {
    std::vector<size_t> parent(ids.size());
    std::iota(parent.begin(), parent.end(), size_t{0});
    auto find = [&](size_t i) {
      while (parent[i] != i) i = parent[i];
      return i;
    };
    for (size_t a = 0; a < ids.size(); ++a)
      for (size_t b = a + 1; b < ids.size(); ++b)
        if (library::Distance(sounds[ids[a]], sounds[ids[b]]) <= within + 1e-9) parent[find(a)] = find(b);
    std::map<size_t, std::set<library::SoundId>> by_root;
    for (size_t i = 0; i < ids.size(); ++i) by_root[find(i)].insert(ids[i]);
    std::set<std::set<library::SoundId>> expected;
    for (const auto& [root, members] : by_root)
      if (members.size() > 1) expected.insert(members);

    std::string error;
    std::vector<library::DupeGroup> groups = Lib().Dupes(within, error);
    ASSERT_EQ(error, "");
    std::set<std::set<library::SoundId>> got;
    for (const library::DupeGroup& group : groups) {
      std::set<library::SoundId> members;
      double least = 1e9, leader_total = 0;
      for (const library::SoundRow& row : group.sounds) {
        members.insert(row.id);
        double total = 0;
        for (const library::SoundRow& other : group.sounds) total += library::Distance(sounds[row.id], sounds[other.id]);
        least = std::min(least, total);
        if (row.id == group.sounds[0].id) leader_total = total;
      }
      EXPECT_NEAR(leader_total, least, 1e-9) << within;
      EXPECT_EQ(group.sounds[0].distance, 0.0);
      got.insert(members);
    }
    EXPECT_EQ(got, expected) << "within " << within;
    for (size_t g = 1; g < groups.size(); ++g) EXPECT_GE(groups[g - 1].sounds.size(), groups[g].sounds.size());
  }
}

// Many sounds a step apart in one group: the leader is sought without disturbing the group.
TEST_F(LibraryTest, DupesKeepsALargeGroupWhole) {
  PatchBankData bank{};
  for (int n = 0; n < kPatchCount; ++n) {
    SetName(bank, n, "Step " + std::to_string(n));
    bank.records[static_cast<size_t>(n)] = RecordOf({{kCutoff, n}, {kVcaAttack, n % 16}});
  }
  ASSERT_TRUE(Import({Write("steps.TVX", bank)}).ok());
  std::string error;
  std::vector<library::DupeGroup> groups = Lib().Dupes(2.0, error);
  ASSERT_EQ(groups.size(), 1u);
  std::set<library::SoundId> members;
  for (const library::SoundRow& row : groups[0].sounds) members.insert(row.id);
  EXPECT_EQ(members.size(), 100u);
}

TEST_F(CollectionTest, ExportHoldsTheSoundsByteForByteUnderTheirNames) {
  ASSERT_EQ(Lib().Rename(library::SoundIdOf(bank_.records[4]), "Far Away"), "");
  library::ExportedBank exported = Lib().Export("-brighter", 100);
  ASSERT_TRUE(exported.ok()) << exported.error;
  ASSERT_EQ(exported.count, 4);
  // In search order: by name.
  const std::pair<const char*, int> expected[] = {{"Base", 0}, {"Far Away  ", 4}, {"Slower", 2}, {"Sync", 3}};
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(exported.bank.records[static_cast<size_t>(n)], bank_.records[static_cast<size_t>(expected[n].second)]);
    EXPECT_EQ(std::string(exported.bank.names[static_cast<size_t>(n)].data()), expected[n].first);
  }
  for (int n = 4; n < kPatchCount; ++n) EXPECT_EQ(exported.bank.names[static_cast<size_t>(n)][0], '\0');
  EXPECT_EQ(Lib().Export("base", 1).count, 1);
  EXPECT_EQ(Lib().Export("nothing", 100).error, "no sound matches");
  EXPECT_EQ(Lib().Export("cutoff:200", 100).error, "cutoff:200: 200 is outside cutoff's range 0-127");
}

TEST_F(LibraryTest, ThreeSnapshotsGiveEachProgramsHistory) {
  PatchBankData received{};
  for (int n = 0; n < kPatchCount; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "Patch %3d ", n);
    SetName(received, n, name);
    received.records[static_cast<size_t>(n)] = SeededRecord(n);
  }
  std::string error;
  ASSERT_EQ(Lib().AddSnapshot(received, 1000, error), 1) << error;
  PatchRecord first37 = received.records[37];
  received.records[37] = SeededRecord(500);
  ASSERT_EQ(Lib().AddSnapshot(received, 2000, error), 2);
  received.records[37] = first37;  // back as it was
  ASSERT_EQ(Lib().AddSnapshot(received, 3000, error), 3);

  std::vector<library::SnapshotInfo> snapshots = Lib().Snapshots(error);
  ASSERT_EQ(snapshots.size(), 3u);
  EXPECT_EQ(snapshots[1].taken, 2000);
  EXPECT_EQ(snapshots[1].programs, 100);

  std::vector<library::HistoryEntry> history = Lib().History(37, error);
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[0].id, library::SoundIdOf(first37));
  EXPECT_EQ(history[1].id, library::SoundIdOf(SeededRecord(500)));
  EXPECT_EQ(history[2].id, history[0].id);
  EXPECT_EQ(history[2].taken, 3000);
  EXPECT_EQ(Lib().History(36, error)[1].id, Lib().History(36, error)[0].id);

  std::optional<PatchBankData> second = Lib().SnapshotBank(2, error);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->records[37], SeededRecord(500));
  EXPECT_EQ(second->records[99], received.records[99]);
  EXPECT_EQ(std::string(second->names[5].data()), "Patch   5 ");
  EXPECT_FALSE(Lib().SnapshotBank(4, error));
  EXPECT_EQ(error, "no snapshot 4");
  // A sound's detail names the snapshots that hold it.
  error.clear();
  std::optional<library::SoundDetail> detail = Lib().Show(library::SoundIdOf(first37), error);
  ASSERT_TRUE(detail);
  ASSERT_EQ(detail->sightings.size(), 2u);
  EXPECT_EQ(detail->sightings[0].kind, library::SourceKind::kInstrument);
  EXPECT_EQ(detail->sightings[0].snapshot, 1);
  EXPECT_EQ(detail->sightings[1].snapshot, 3);
}

}  // namespace
}  // namespace library_test
