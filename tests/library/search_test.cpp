// Search over a small library whose answers are known: words (with a typo), parameters, tags,
// sources, favourites, hidden sounds, negation, alternatives, likeness.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <map>

#include "library/query_dates.h"
#include "library_fixture.h"

namespace library_test {
namespace {

// Table indexes of the parameters the fixture sets.
constexpr int kCutoff = 25, kResonance = 26, kVcaAttack = 34, kVcfAttack = 30, kUnison = 4;

class SearchTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    PatchBankData pads{};
    struct Patch {
      const char* name;
      PatchRecord record;
    };
    const Patch kPads[] = {
        {"Slow Pad", RecordOf({{kVcaAttack, 12}, {kCutoff, 40}})},
        {"Glass Pad", RecordOf({{kVcaAttack, 3}, {kCutoff, 90}})},
        {"Padded", RecordOf({{kVcaAttack, 15}, {kCutoff, 100}, {kResonance, 10}})},
    };
    const Patch kOthers[] = {
        {"Brass 1", RecordOf({{kCutoff, 70}, {kVcfAttack, 2}})},
        {"Big Brass", RecordOf({{kCutoff, 127}, {kUnison, 1}})},
        {"Strings", RecordOf({{kVcaAttack, 9}, {kCutoff, 60}})},
        {"Bass 2", RecordOf({{kCutoff, 20}})},
        {"Caf\xE9", RecordOf({{kCutoff, 30}})},  // written to the .json as "Caf\u00e9"
    };
    for (int n = 0; n < 3; ++n) {
      SetName(pads, n, kPads[n].name);
      pads.records[static_cast<size_t>(n)] = kPads[n].record;
    }
    PatchBankData others{};
    for (int n = 0; n < 5; ++n) {
      SetName(others, n, kOthers[n].name);
      others.records[static_cast<size_t>(n)] = kOthers[n].record;
    }
    ASSERT_TRUE(Import({Write("pads/pads.TVX", pads), Write("misc/others.json", others)}).ok());
  }

  // Looks the id up through the empty search, which leaves hidden sounds out, so a test has to
  // take the id before it hides the sound. The function returns a value and so cannot use ASSERT
  // or FAIL; an unknown name adds a failure and the test runs on with id 0.
  library::SoundId IdOf(const std::string& name) {
    for (const auto& row : Lib().Search("", 0).rows)
      if (row.name == name) return row.id;
    ADD_FAILURE() << "no sound named " << name;
    return 0;
  }
};

using NameList = std::vector<std::string>;

// Names in the fixture, "Caf\xE9" being the bytes the .json's "Caf\u00e9" gives.
const char* const kCafe = "Caf\xE9";

TEST_F(SearchTest, CriteriaFindTheSoundsThatHoldThem) {
  struct Case {
    const char* query;
    NameList names;
  } cases[] = {
      {"", {"Bass 2", "Big Brass", "Brass 1", kCafe, "Glass Pad", "Padded", "Slow Pad", "Strings"}},
      // Whole words first, then word starts, then inside a name, then one typo.
      {"pad", {"Glass Pad", "Slow Pad", "Padded"}},
      {"BRASS", {"Big Brass", "Brass 1", "Bass 2"}},  // Bass 2 by one typo, last
      {"ass", {"Bass 2", "Big Brass", "Brass 1", "Glass Pad"}},
      {"strnigs", {"Strings"}},  // two letters swapped
      {"strngs", {"Strings"}},   // one missing
      {"brasss", {"Big Brass", "Brass 1"}},  // one extra
      {"pod", {}},  // a short word forgives nothing
      // The typo is measured against whole words: "strx" is one letter from "stri", a part of
      // "Strings", and two from any word (it found Strings when any part of a name counted).
      {"strx", {}},
      // A negated word forgives none: only the names that hold it go.
      {"-strngs", {"Bass 2", "Big Brass", "Brass 1", kCafe, "Glass Pad", "Padded", "Slow Pad", "Strings"}},
      {"slow pad", {"Slow Pad"}},
      {"pad slow", {"Slow Pad"}},  // two words, in any order
      // A phrase: its words in that order (it was two words in any order).
      {"\"glass pad\"", {"Glass Pad"}},
      {"\"pad glass\"", {}},
      {"name:\"slow pad\"", {"Slow Pad"}},
      {"name:strings", {"Strings"}},
      {"Name:STRINGS", {"Strings"}},
      // A name read from the .json as "Caf\u00e9", found by the word typed in UTF-8, in any case;
      // without its accent by the one typo forgiven.
      {"caf\xC3\xA9", {kCafe}},
      {"CAF\xC3\x89", {kCafe}},
      {"cafe", {kCafe}},
      {"vca_envelope.attack:10..", {"Padded", "Slow Pad"}},
      {"vca_envelope.attack:..3", {"Bass 2", "Big Brass", "Brass 1", kCafe, "Glass Pad"}},
      {"vca_envelope.attack:9", {"Strings"}},
      {"cutoff:60..90", {"Brass 1", "Glass Pad", "Strings"}},
      {"Cutoff:60..90 RESONANCE:0", {"Brass 1", "Glass Pad", "Strings"}},  // keys in any case
      {"unison_mode:1", {"Big Brass"}},
      {"pad -slow", {"Glass Pad", "Padded"}},
      {"pad ^slow", {"Glass Pad", "Padded"}},
      {"-cutoff:..90", {"Big Brass", "Padded"}},
      {"^cutoff:..90", {"Big Brass", "Padded"}},
      {"brass , strings", {"Big Brass", "Brass 1", "Strings", "Bass 2"}},
      {"brass,pad cutoff:..50", {"Big Brass", "Brass 1", "Slow Pad", "Bass 2"}},
      {"tag:pad", {"Glass Pad", "Padded", "Slow Pad"}},  // suggested from their names
      {"tag:brass -big", {"Brass 1"}},
      {"source:PADS/", {"Glass Pad", "Padded", "Slow Pad"}},
      {"source:others.json brass", {"Big Brass", "Brass 1", "Bass 2"}},
      {"source:nowhere", {}},
      // Orders: by a parameter, by the name, either way; sort: stands anywhere.
      {"sort:cutoff", {"Bass 2", kCafe, "Slow Pad", "Strings", "Brass 1", "Glass Pad", "Padded", "Big Brass"}},
      {"pad sort:cutoff-", {"Padded", "Glass Pad", "Slow Pad"}},
      {"sort:name- pad", {"Slow Pad", "Padded", "Glass Pad"}},
      {"brass , pad sort:seen", {"Bass 2", "Big Brass", "Brass 1", "Glass Pad", "Padded", "Slow Pad"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Search(c.query), c.names) << c.query;
}

// added: and seen: over sounds added and files seen at known times (UTC).
TEST_F(SearchTest, DatesFindWhenSoundsCameAndWereSeen) {
  setenv("TZ", "UTC", 1);
  tzset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(LibraryFile().c_str(), &db), SQLITE_OK);
  // The pads came on 2026-01-15 12:00, the others on 2026-03-02 09:00; Strings was also seen in
  // a second file on 2025-12-31 23:00 (a sighting may be older than the sound's first coming in
  // only when a library is merged, but the query must not care).
  const char* setup =
      "UPDATE sounds SET added = 1772442000;"
      "UPDATE sounds SET added = 1768478400 WHERE names LIKE '%pad%';"
      "UPDATE sources SET seen = 1772442000;"
      "UPDATE sources SET seen = 1768478400 WHERE path LIKE '%pads%';";
  ASSERT_EQ(sqlite3_exec(db, setup, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  struct Case {
    const char* query;
    NameList names;
  } cases[] = {
      {"added:2026-01", {"Glass Pad", "Padded", "Slow Pad"}},
      {"added:2026-01-15", {"Glass Pad", "Padded", "Slow Pad"}},
      {"added:2026-01-16..", {"Bass 2", "Big Brass", "Brass 1", kCafe, "Strings"}},
      {"added:..2026-02 pad", {"Glass Pad", "Slow Pad", "Padded"}},
      {"added:2026", {"Bass 2", "Big Brass", "Brass 1", kCafe, "Glass Pad", "Padded", "Slow Pad", "Strings"}},
      {"added:2025", {}},
      {"-seen:2026-03 -pad", {}},
      {"seen:2026-03-02T09 brass", {"Big Brass", "Brass 1", "Bass 2"}},
      {"seen:2026-01-15T11", {}},
      {"sort:added- brass , pad", {"Bass 2", "Big Brass", "Brass 1", "Glass Pad", "Padded", "Slow Pad"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Search(c.query), c.names) << c.query;
  unsetenv("TZ");
  tzset();
}

TEST(QueryDatesTest, PeriodsAndRelativeDates) {
  setenv("TZ", "UTC", 1);
  tzset();
  const int64_t now = 1768478400;  // 2026-01-15 12:00
  constexpr int64_t kDay = 86400;
  struct Case {
    const char* value;
    int64_t low, high;
    const char* error;
  } cases[] = {
      {"2026", 1767225600, 1798761599, ""},
      {"2026-01", 1767225600, 1769903999, ""},
      {"2026-01-15", 1768435200, 1768521599, ""},
      {"2026-01-15T12", now, now + 3599, ""},
      {"2026-01..2026-01-15", 1767225600, 1768521599, ""},
      {"-1w", now - 7 * kDay, now, ""},
      {"-1w..", now - 7 * kDay, INT64_MAX, ""},
      {"..-2d", INT64_MIN, now - 2 * kDay, ""},
      {"-1y..-1m", now - 365 * kDay, now - 30 * kDay, ""},
      {"2026-02-30", 0, 0, "not a date or range (2026, 2026-01, 2026-01-15, -1w; L..H, L.. or ..H)"},
      {"2026-13", 0, 0, "not a date or range (2026, 2026-01, 2026-01-15, -1w; L..H, L.. or ..H)"},
      {"-1x", 0, 0, "not a date or range (2026, 2026-01, 2026-01-15, -1w; L..H, L.. or ..H)"},
      {"..", 0, 0, "not a date or range (2026, 2026-01, 2026-01-15, -1w; L..H, L.. or ..H)"},
      {"2026..2025", 0, 0, "the range runs backwards"},
  };
  for (const Case& c : cases) {
    int64_t low = 0, high = 0;
    EXPECT_EQ(library::ParseDateRange(c.value, now, low, high), c.error) << c.value;
    if (*c.error != '\0') continue;
    EXPECT_EQ(low, c.low) << c.value;
    EXPECT_EQ(high, c.high) << c.value;
  }
  unsetenv("TZ");
  tzset();
}

TEST_F(SearchTest, FavouritesAndHiddenSounds) {
  // An empty string means the change was made; anything else is the error text.
  ASSERT_EQ(Lib().SetFavourite(IdOf("Strings"), true), "");
  EXPECT_EQ(Search("fav:1"), NameList{"Strings"});
  // Kept in a variable because IdOf could no longer find the sound once it is hidden, and the id
  // is needed again to show it.
  library::SoundId bass = IdOf("Bass 2");
  ASSERT_EQ(Lib().SetHidden(bass, true), "");
  EXPECT_EQ(Search("cutoff:..20"), NameList{});  // hidden sounds are left out
  EXPECT_EQ(Search("hidden:1"), NameList{"Bass 2"});
  // Asking for hidden:0 gives the same as the default. Bass 2, at 20, is the one sound with a
  // cutoff that low; the next is Slow Pad at 40.
  EXPECT_EQ(Search("cutoff:..20 hidden:0"), NameList{});
  // The hidden sound has to be counted once: Big Brass, Brass 1 and Glass Pad hold "ass" and are
  // visible, and Bass 2 comes in through hidden:1, which makes 4.
  EXPECT_EQ(Search("ass , hidden:1").size(), 4u);
  ASSERT_EQ(Lib().SetHidden(bass, false), "");
  EXPECT_EQ(Search("cutoff:..20"), NameList{"Bass 2"});
}

TEST_F(SearchTest, LikeOrdersByLikenessAndKeepsTheFilter) {
  library::SoundId slow = IdOf("Slow Pad");
  std::string like = "like:" + library::SoundIdHex(slow).substr(0, 6);
  library::SearchResult result = Lib().Search(like, 3);
  ASSERT_TRUE(result.ok()) << result.error;
  // Slow Pad itself, then Strings (attack 3 and cutoff 20 away), then Padded (attack 3, cutoff
  // 60, resonance 10 away), nearer than Bass 2 (attack 12, cutoff 20).
  EXPECT_EQ(Names(result), (NameList{"Slow Pad", "Strings", "Padded"}));
  EXPECT_DOUBLE_EQ(result.rows[0].distance, 0);
  EXPECT_DOUBLE_EQ(result.rows[1].distance, 3 / 15.0 + 20 / 127.0);
  EXPECT_DOUBLE_EQ(result.rows[2].distance, 3 / 15.0 + 60 / 127.0 + 10 / 63.0);
  EXPECT_EQ(Search(like + " pad"), (NameList{"Slow Pad", "Padded", "Glass Pad"}));
  // like: orders the whole list, so it stands in a query of one alternative only: "like:ID ,
  // cutoff:100.." would be every sound ordered.
  EXPECT_EQ(Lib().Search(like + " , cutoff:100..", 0).error,
            like + ": like: orders the whole list and cannot stand in one of several alternatives");
  EXPECT_EQ(Lib().Search("pad , brass " + like, 0).error,
            like + ": like: orders the whole list and cannot stand in one of several alternatives");
}

TEST_F(SearchTest, RowsCarryWhatTheListShows) {
  library::SearchResult result = Lib().Search("slow", 0);
  ASSERT_EQ(result.rows.size(), 1u);
  const library::SoundRow& row = result.rows[0];
  // The suggestion is drawn from the name and kept apart from the tags a user has set, which are
  // still empty after an import.
  EXPECT_EQ(row.suggested_tags, NameList{"pad"});
  EXPECT_TRUE(row.tags.empty());
  EXPECT_EQ(row.sightings, 1);
  // Holds here because no other sound shares these leading digits; the last test shows a short id
  // growing when one does.
  EXPECT_EQ(row.short_id, library::SoundIdHex(row.id).substr(0, library::kShortIdDigits));
  EXPECT_EQ(row.record, RecordOf({{kVcaAttack, 12}, {kCutoff, 40}}));
  EXPECT_EQ(Lib().Search("", 2).rows.size(), 2u);
}

// A limited search counts every match, reads the rows it keeps whole (a small limit reads only
// the order's columns of the others), and from the end gives the last ones in the same order.
TEST_F(SearchTest, ALimitedSearchCountsEveryMatchAndGivesTheFirstOrTheLastRows) {
  struct Case {
    const char* query;
    NameList first_two, last_two;
    int64_t total;
  };
  const Case cases[] = {
      {"", {"Bass 2", "Big Brass"}, {"Slow Pad", "Strings"}, 8},
      {"pad", {"Glass Pad", "Slow Pad"}, {"Slow Pad", "Padded"}, 3},
      {"sort:cutoff-", {"Big Brass", "Padded"}, {"Caf\xE9", "Bass 2"}, 8},
      {"fav:0 sort:name-", {"Strings", "Slow Pad"}, {"Big Brass", "Bass 2"}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    library::SearchResult first = Lib().Search(c.query, 2);
    library::SearchResult last = Lib().Search(c.query, 2, true);
    EXPECT_EQ(first.total, c.total);
    EXPECT_EQ(last.total, c.total);
    NameList first_names, last_names;
    for (const auto& row : first.rows) first_names.push_back(row.name);
    for (const auto& row : last.rows) last_names.push_back(row.name);
    EXPECT_EQ(first_names, c.first_two);
    EXPECT_EQ(last_names, c.last_two);
    // Read whole: the record, the sightings, the suggested tags.
    ASSERT_FALSE(last.rows.empty());
    EXPECT_EQ(last.rows.back().sightings, 1);
    EXPECT_EQ(last.rows.back().record, Lib().Row(last.rows.back().id)->record);
  }
}

TEST_F(SearchTest, QueryErrorsAreValuesThatNameTheTerm) {
  struct Case {
    const char* query;
    const char* error;
  } cases[] = {
      {"attack:5", "\"attack\" is ambiguous: vcf_envelope.attack or vca_envelope.attack"},
      {"frobnicate:1", "unknown key \"frobnicate\": not a parameter key (such as "
                       "vcf_envelope.attack), name, tag, source, fav, hidden, added, seen, child, "
                       "parent, bred, like, sort, list, author or comment"},
      {"name:", "name:: name: needs a word"},
      {"\"glass pad", "\"glass pad: a quote with no end"},
      {"\"glass\npad", "\"glass pad: a quote with no end"},  // one line, whatever was typed
      {"list:\"a\nb\"", "list:\"a b\": list: a list's name is letters, digits, - and _"},
      {"added:yesterday", "added:yesterday: not a date or range (2026, 2026-01, 2026-01-15, "
                          "-1w; L..H, L.. or ..H)"},
      {"seen:2026..2025", "seen:2026..2025: the range runs backwards"},
      {"sort:colour", "sort:colour: sort: sorts by name, seen, added or a parameter key "
                      "(\"colour\" is no parameter key (such as vcf_envelope.attack or cutoff))"},
      {"-sort:name", "-sort:name: sort: orders the list and cannot be negated"},
      {"sort:name sort:added", "sort:added: a query sorts by one sort: only"},
      {"sort:name , pad", "sort: orders the whole list: an alternative of sort: alone would match "
                          "every sound"},
      {"^", "a lone \"^\": put it before the term it negates"},
      {"cutoff:128", "cutoff:128: 128 is outside cutoff's range 0-127"},
      {"vcf_envelope.attack:3..16", "vcf_envelope.attack:3..16: 16 is outside "
                                    "vcf_envelope.attack's range 0-15"},
      {"cutoff:9..3", "cutoff:9..3: the range runs backwards"},
      {"cutoff:abc", "cutoff:abc: not a value or range (V, L..H, L.. or ..H)"},
      {"cutoff:..", "cutoff:..: not a value or range (V, L..H, L.. or ..H)"},
      {"cutoff:-1", "cutoff:-1: -1 is outside cutoff's range 0-127"},
      {"fav:yes", "fav:yes: fav: takes 1 or 0"},
      {"tag:", "tag:: tag: needs a text"},
      {":x", ":x: a key goes before the colon"},
      {"pad -", "a lone \"-\": put it before the term it negates"},
      {", pad", "a comma with no term before it"},
      {"pad ,", "a comma with no term after it"},
      {"pad , , brass", "a comma with no term before it"},
      {"-like:1234", "-like:1234: like: orders the list and cannot be negated"},
      {"like:1234 like:5678", "like:5678: a query orders by one like: only"},
      {"like:1234 sort:name", "like:1234: a query orders by like: or by sort:, not both"},
      {"like:zz", "like:zz: \"zz\" is not a sound id (4 to 16 hex digits)"},
      {"like:0000000000000000", "like:0000000000000000: no sound 0000000000000000"},
  };
  for (const Case& c : cases) {
    library::SearchResult result = Lib().Search(c.query, 0);
    EXPECT_EQ(result.error, c.error) << c.query;
    EXPECT_TRUE(result.rows.empty());
  }
}

TEST_F(SearchTest, AQueryOfManyAlternativesRunsUpToItsBound) {
  std::string query = "strings";
  for (int i = 1; i < 1000; ++i) query += " , nothing" + std::to_string(i);
  EXPECT_EQ(Search(query), NameList{"Strings"});
  query += " , pad";
  library::SearchResult result = Lib().Search(query, 0);
  EXPECT_EQ(result.error, "the query holds 1001 terms; at most 1000 are searched for");
  EXPECT_TRUE(result.rows.empty());
}

TEST_F(SearchTest, APrefixNamesOneSound) {
  library::SoundId id = IdOf("Strings");
  std::string hex = library::SoundIdHex(id), error;
  // Four digits is the shortest prefix allowed. The check relies on the seven sounds differing
  // within them.
  EXPECT_EQ(Lib().Resolve(hex.substr(0, 4), error), id) << error;
  EXPECT_EQ(Lib().Resolve(hex, error), id);
  std::string upper = hex.substr(0, 6);
  // The cast to unsigned char comes first because std::toupper is undefined for negative values
  // other than EOF.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(Lib().Resolve(upper, error), id);
  // Three digits are refused for their length, even if they would name one sound. The result is
  // then false and error holds the reason.
  EXPECT_FALSE(Lib().Resolve(hex.substr(0, 3), error));
  EXPECT_EQ(error, "\"" + hex.substr(0, 3) + "\" is not a sound id (4 to 16 hex digits)");
}

// Built on LibraryTest directly, so the seven sounds of SearchTest are not imported and the
// library holds just the two made here.
TEST_F(LibraryTest, AnAmbiguousPrefixAsksForMoreDigits) {
  // Records enough to give two ids with the same first four digits.
  PatchBankData bank{};
  std::map<std::string, int> by_prefix;
  std::string shared;
  // Tries seeds until two ids start alike. Four hex digits allow 65536 prefixes, so a repeat is
  // certain by the 65537th record and likely after a few hundred.
  for (int seed = 0; shared.empty(); ++seed) {
    PatchRecord record = SeededRecord(seed);
    std::string prefix = library::SoundIdHex(library::SoundIdOf(record)).substr(0, 4);
    if (by_prefix.count(prefix)) {
      // The map keeps seeds, not records, so the earlier record is made again from its seed. This
      // relies on SeededRecord giving the same record for the same seed.
      bank.records[0] = SeededRecord(by_prefix[prefix]);
      bank.records[1] = record;
      shared = prefix;
    }
    by_prefix[prefix] = seed;
  }
  SetName(bank, 0, "One");
  SetName(bank, 1, "Two");
  ASSERT_TRUE(Import({Write("two.TVX", bank)}).ok());
  std::string error;
  EXPECT_FALSE(Lib().Resolve(shared, error));
  EXPECT_EQ(error, shared + " names more than one sound; give more digits");
  // Their short ids run past the digits they share.
  library::SearchResult all = Lib().Search("", 0);
  ASSERT_EQ(all.rows.size(), 2u);
  // Different is not enough: the next check makes sure that a lengthened short id also leads back
  // to a sound.
  EXPECT_NE(all.rows[0].short_id, all.rows[1].short_id);
  EXPECT_TRUE(Lib().Resolve(all.rows[0].short_id, error)) << error;
}

}  // namespace
}  // namespace library_test
