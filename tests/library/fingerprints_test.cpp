// The library's fingerprints: analyse takes each once and again when stale or damaged, like:
// orders by them (and says when it cannot), dupes --by-sound groups by them, and tags are
// suggested from the sounds near a new one.
#include <gtest/gtest.h>

#include <map>

#include "library/sqlite_handle.h"
#include "library_fixture.h"

namespace library_test {
namespace {

// Parameter positions (the order of the front panel's table).
constexpr int kLfoFrequency = 5, kSawA = 13, kTriangleB = 20, kCutoff = 25, kFilterAttack = 30,
              kFilterDecay = 31, kAttack = 34, kSustain = 36;

// A bright held saw, sounds that differ from it only in what cannot be heard (the LFO's rate at
// amount 0, oscillator B's waveform with the mixer all on A, filter envelope times at amount 0),
// and sounds that differ audibly.
const std::map<std::string, PatchRecord>& Sounds() {
  static const std::map<std::string, PatchRecord> sounds = {
      {"Bright", RecordOf({{kSawA, 1}, {kCutoff, 120}, {kSustain, 15}})},
      {"Twin", RecordOf({{kSawA, 1}, {kCutoff, 120}, {kSustain, 15}, {kLfoFrequency, 15},
                         {kTriangleB, 1}, {kFilterAttack, 12}, {kFilterDecay, 12}})},
      {"Triple", RecordOf({{kSawA, 1}, {kCutoff, 120}, {kSustain, 15}, {kLfoFrequency, 3}})},
      {"Fourth", RecordOf({{kSawA, 1}, {kCutoff, 120}, {kSustain, 15}, {kFilterDecay, 4}})},
      {"Fifth", RecordOf({{kSawA, 1}, {kCutoff, 120}, {kSustain, 15}, {kTriangleB, 1}})},
      {"Dark", RecordOf({{kSawA, 1}, {kCutoff, 30}, {kSustain, 15}})},
      {"Slow", RecordOf({{kSawA, 1}, {kCutoff, 120}, {kSustain, 15}, {kAttack, 12}})},
  };
  return sounds;
}

class FingerprintsTest : public LibraryTest {
 protected:
  // The sounds named, one bank.
  void ImportSounds(const std::vector<std::string>& names, const std::string& file) {
    PatchBankData bank{};
    for (int n = 0; n < kPatchCount; ++n) {
      if (static_cast<size_t>(n) < names.size()) {
        SetName(bank, n, names[static_cast<size_t>(n)]);
        bank.records[static_cast<size_t>(n)] = Sounds().at(names[static_cast<size_t>(n)]);
      } else {
        SetName(bank, n, "Same");
        bank.records[static_cast<size_t>(n)] = Sounds().at(names[0]);
      }
    }
    ASSERT_TRUE(Import({Write(file, bank)}).ok());
  }
  std::string IdOf(const std::string& name) {
    library::SearchResult result = Lib().Search(name, 1);
    EXPECT_EQ(Names(result), std::vector<std::string>{name});
    return result.rows.empty() ? "" : result.rows[0].short_id;
  }
  void Sql(const std::string& sql) {
    library::Database db;
    std::string error;
    ASSERT_EQ(db.Open(LibraryFile(), SQLITE_OPEN_READWRITE, error), SQLITE_OK) << error;
    ASSERT_EQ(db.Execute(sql.c_str()), SQLITE_OK) << db.Message();
  }
  std::string Features(const std::string& name) {
    library::Database db;
    std::string error;
    EXPECT_EQ(db.Open(LibraryFile(), SQLITE_OPEN_READONLY, error), SQLITE_OK) << error;
    library::Statement read(db, "SELECT hex(f.features) FROM fingerprints f JOIN sounds s ON s.id = f.sound "
                                "WHERE s.names = ?");
    read.Bind(1, std::string_view(LowerName(name)));
    return read.Next() ? read.Text(0) : "";
  }
  static std::string LowerName(std::string name) {
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return name;
  }
};

TEST_F(FingerprintsTest, AnalyseTakesEachOnceAndAgainWhenMissingStaleOrDamaged) {
  ImportSounds({"Bright", "Dark", "Slow", "Twin"}, "bank.TVX");
  library::AnalyseSummary first = Lib().Analyse(2);
  ASSERT_TRUE(first.ok()) << first.error;
  EXPECT_EQ(first.analysed, 4);
  EXPECT_EQ(first.current, 0);
  library::AnalyseSummary again = Lib().Analyse(2);
  EXPECT_EQ(again.analysed, 0);
  EXPECT_EQ(again.current, 4);

  const std::string dark = Features("Dark"), slow = Features("Slow"), twin = Features("Twin");
  ASSERT_EQ(dark.size(), 2u * 136);
  // Cut short, another voice's, gone.
  Sql("UPDATE fingerprints SET features = x'0102' WHERE sound = (SELECT id FROM sounds WHERE names = 'dark');"
      "UPDATE fingerprints SET version = 1 WHERE sound = (SELECT id FROM sounds WHERE names = 'slow');"
      "DELETE FROM fingerprints WHERE sound = (SELECT id FROM sounds WHERE names = 'twin');");
  library::AnalyseSummary mended = Lib().Analyse(0);
  EXPECT_EQ(mended.analysed, 3);
  EXPECT_EQ(mended.current, 1);
  EXPECT_EQ(Features("Dark"), dark);
  EXPECT_EQ(Features("Slow"), slow);
  EXPECT_EQ(Features("Twin"), twin);
}

TEST_F(FingerprintsTest, LikeOrdersBySoundAndSaysOnceWhereItOrdersByParameters) {
  ImportSounds({"Bright", "Dark", "Slow", "Twin", "Triple"}, "bank.TVX");
  const std::string bright = IdOf("Bright");

  library::SearchResult before = Lib().Search("like:" + bright, 0);
  ASSERT_TRUE(before.ok()) << before.error;
  EXPECT_EQ(before.notice, "like:" + bright + " has no fingerprint yet (tulvex-library analyse takes it): "
                           "ordered by parameters");

  ASSERT_TRUE(Lib().Analyse(0).ok());
  library::SearchResult heard = Lib().Search("like:" + bright, 0);
  EXPECT_EQ(heard.notice, "");
  ASSERT_EQ(Names(heard).size(), 5u);
  // The twin differs in six numbers, none audible: it sounds the same, as the triple does.
  std::vector<std::string> heard_names = Names(heard);
  std::vector<std::string> same(heard_names.begin(), heard_names.begin() + 3);
  std::sort(same.begin(), same.end());
  EXPECT_EQ(same, (std::vector<std::string>{"Bright", "Triple", "Twin"}));
  EXPECT_EQ(heard.rows[2].distance, 0.0);
  EXPECT_GT(heard.rows[3].distance, 1.0);
  // By parameters the twin is the farthest.
  library::SearchResult numbers = Lib().Search("like:" + bright + "/params", 0);
  EXPECT_EQ(numbers.notice, "");
  EXPECT_EQ(Names(numbers).back(), "Twin");

  // A damaged row is no fingerprint: the sound follows the others, by parameters, said once.
  Sql("UPDATE fingerprints SET features = x'00' WHERE sound = (SELECT id FROM sounds WHERE names = 'triple');"
      "UPDATE fingerprints SET features = zeroblob(4000) WHERE sound = (SELECT id FROM sounds WHERE names = 'dark');");
  library::SearchResult damaged = Lib().Search("like:" + bright, 0);
  ASSERT_TRUE(damaged.ok()) << damaged.error;
  EXPECT_EQ(damaged.notice, "2 sounds have no fingerprint yet (tulvex-library analyse takes them): "
                            "listed after the others, ordered by parameters");
  EXPECT_EQ(damaged.by_sound, 3u);
  std::vector<std::string> listed = Names(damaged);
  std::vector<std::string> after(listed.begin() + 3, listed.end());
  EXPECT_EQ(after, (std::vector<std::string>{"Triple", "Dark"}));
}

// What the compare view and breeding call: from the fingerprints kept, or rendered when there
// are none, the same either way.
TEST_F(FingerprintsTest, TheLibrarysSoundDistanceIsTheSameWithAndWithoutStoredFingerprints) {
  ImportSounds({"Bright", "Dark", "Twin"}, "bank.TVX");
  std::string error;
  auto id = [&](const char* name) { return *Lib().Resolve(IdOf(name), error); };
  std::optional<double> twin = Lib().SoundDistance(id("Bright"), id("Twin"), error);
  std::optional<double> dark = Lib().SoundDistance(id("Bright"), id("Dark"), error);
  ASSERT_TRUE(twin && dark) << error;
  EXPECT_EQ(*twin, 0.0);
  EXPECT_GT(*dark, 1.0);
  ASSERT_TRUE(Lib().Analyse(1).ok());
  EXPECT_EQ(Lib().SoundDistance(id("Bright"), id("Dark"), error), dark);
  EXPECT_EQ(Lib().SoundDistance(id("Bright"), 12345, error), std::nullopt);
  EXPECT_EQ(error, "no sound 0000000000003039");
}

// A library of the version before the fingerprints is brought up to date and analysed.
TEST_F(FingerprintsTest, ALibraryFromBeforeFingerprintsGainsThem) {
  ImportSounds({"Bright", "Dark"}, "bank.TVX");
  library_.reset();
  Sql("DROP TABLE fingerprints; PRAGMA user_version = 3");
  library::AnalyseSummary summary = Lib().Analyse(0);
  ASSERT_TRUE(summary.ok()) << summary.error;
  EXPECT_EQ(summary.analysed, 2);
}

TEST_F(FingerprintsTest, DupesBySoundGroupsWhatSoundsAlikeThoughTheNumbersDiffer) {
  ImportSounds({"Bright", "Dark", "Slow", "Twin"}, "bank.TVX");
  ASSERT_TRUE(Lib().Analyse(0).ok());
  std::string error;
  // By parameters the twin is no near duplicate.
  for (const library::DupeGroup& group : Lib().Dupes(1, error))
    for (const library::SoundRow& row : group.sounds) EXPECT_NE(row.name.substr(0, 4), "Twin");
  std::vector<library::DupeGroup> groups = Lib().SoundDupes(2, error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(groups.size(), 1u);
  library::SearchResult group{"", false, groups[0].sounds};
  std::vector<std::string> names = Names(group);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Bright", "Twin"}));
  Lib().SoundDupes(31, error);
  EXPECT_EQ(error, "--within takes a distance by sound from 0 to 30");
}

TEST_F(FingerprintsTest, ASoundNearManyTaggedOnesIsSuggestedTheirTag) {
  ImportSounds({"Bright", "Twin", "Triple", "Fourth", "Dark"}, "tagged.TVX");
  ASSERT_TRUE(Lib().Analyse(0).ok());
  for (const char* name : {"Bright", "Twin", "Triple", "Fourth"}) {
    std::string error;
    std::optional<library::SoundId> id = Lib().Resolve(IdOf(name), error);
    ASSERT_TRUE(id) << error;
    ASSERT_EQ(Lib().Tag(*id, {"shiny"}, {}), "");
  }
  ImportSounds({"Fifth", "Slow"}, "new.TVX");
  library::AnalyseSummary summary = Lib().Analyse(0);
  EXPECT_EQ(summary.suggested, 1);
  library::SearchResult fifth = Lib().Search("Fifth", 1);
  ASSERT_EQ(fifth.rows.size(), 1u);
  EXPECT_EQ(fifth.rows[0].suggested_tags, std::vector<std::string>{"shiny"});
  EXPECT_EQ(fifth.rows[0].tags, std::vector<std::string>{});
  library::SearchResult slow = Lib().Search("Slow", 1);
  EXPECT_EQ(slow.rows[0].suggested_tags, std::vector<std::string>{});
}

}  // namespace
}  // namespace library_test
