// Import: every format and archive, sounds folding across names and files, files met again,
// empty records, and files that cannot be read.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "library/archive_walk.h"
#include "library/sha256.h"
#include "library_fixture.h"

namespace library_test {
namespace {

// Patches 0 to count - 1 named "Sound n", each with a record of its own.
PatchBankData SmallBank(int count, const std::string& stem = "Sound ", int seed = 0) {
  PatchBankData bank{};
  for (int n = 0; n < count; ++n) {
    SetName(bank, n, stem + std::to_string(n));
    bank.records[static_cast<size_t>(n)] = SeededRecord(seed + n);
  }
  return bank;
}

interchange::PatchSet FirstPatches(int count) {
  interchange::PatchSet set;
  for (int n = 0; n < count; ++n) set.set(static_cast<size_t>(n));
  return set;
}

class ImportTest : public LibraryTest {
 protected:
  std::string WriteHeld(const std::string& name, const PatchBankData& bank, int count) {
    std::string path = Path(name);
    EXPECT_EQ(interchange::WriteBankFile(path, bank, FirstPatches(count)), "");
    return path;
  }
};

TEST_F(ImportTest, EachFormatGivesItsSoundsWithTheirNames) {
  const PatchBankData bank = SmallBank(10);
  struct Case {
    const char* file;
    bool carries_names;
  } cases[] = {{"bank.TVX", true}, {"bank.syx", false}, {"bank.mid", false}, {"bank.json", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    library_.reset();
    std::filesystem::remove(LibraryFile());
    std::string path = WriteHeld(c.file, bank, 10);
    library::ImportSummary summary = Import({path});
    ASSERT_TRUE(summary.ok()) << summary.error;
    EXPECT_EQ(summary.files_read, 1);
    EXPECT_EQ(summary.patches_seen, 10);
    EXPECT_EQ(summary.new_sounds, 10);
    EXPECT_EQ(summary.files_refused, 0);
    for (int n = 0; n < 10; ++n) {
      library::SoundId id = library::SoundIdOf(bank.records[static_cast<size_t>(n)]);
      std::string error;
      std::optional<library::SoundDetail> detail = Lib().Show(id, error);
      ASSERT_TRUE(detail) << n;
      EXPECT_EQ(detail->sound.record, bank.records[static_cast<size_t>(n)]);
      char generated[16];
      std::snprintf(generated, sizeof generated, "Patch %3d ", n);
      EXPECT_EQ(detail->sound.name, c.carries_names ? "Sound " + std::to_string(n) : generated);
      ASSERT_EQ(detail->sightings.size(), 1u);
      EXPECT_EQ(detail->sightings[0].program, n);
      EXPECT_EQ(detail->sightings[0].source, path);
    }
  }
}

TEST_F(ImportTest, ArchivesAreReadInPlaceMemberByMember) {
  const PatchBankData bank = SmallBank(10);
  std::vector<std::pair<std::string, Bytes>> members;
  for (const char* name : {"bank.TVX", "bank.syx", "bank.mid", "bank.json"})
    members.push_back({std::string("banks/") + name, ReadFile(WriteHeld(name, bank, 10))});
  members.push_back({"readme.txt", Bytes{'h', 'i'}});  // not a bank: passed by
  // A member's name is only ever a name: it is not followed out of the folder.
  members.push_back({"../../outside.TVX", ReadFile(WriteHeld("x.TVX", SmallBank(1, "Outside ", 50), 1))});
  WriteArchive(Path("all.zip"), ArchiveFormat::kZip, members);
  WriteArchive(Path("all.tar"), ArchiveFormat::kTar, {members[0]});
  WriteArchive(Path("all.tar.gz"), ArchiveFormat::kTarGz, {members[2]});
  // An archive inside an archive is walked too.
  WriteArchive(Path("outer.zip"), ArchiveFormat::kZip, {{"inner.tar", ReadFile(Path("all.tar"))}});

  library::ImportSummary summary = Import({Path("all.zip")});
  ASSERT_TRUE(summary.ok()) << summary.error;
  EXPECT_EQ(summary.files_read, 5);
  EXPECT_EQ(summary.patches_seen, 41);
  EXPECT_EQ(summary.new_sounds, 11);
  EXPECT_EQ(summary.already_known, 30);
  EXPECT_EQ(summary.files_refused, 0) << (summary.refusals.empty() ? "" : summary.refusals[0]);
  EXPECT_FALSE(std::filesystem::exists(Path("../outside.TVX")));
  EXPECT_EQ(Search("source:all.zip:../../outside.TVX"), std::vector<std::string>{"Outside 0"});

  // The same members in other archives are more places the same sounds are seen; the same
  // archives met again are skipped.
  summary = Import({Path("all.tar"), Path("all.tar.gz"), Path("outer.zip")});
  ASSERT_TRUE(summary.ok()) << summary.error;
  EXPECT_EQ(summary.files_read, 3);
  EXPECT_EQ(summary.new_sounds, 0);
  EXPECT_EQ(Lib().Stats().sounds, 11);
  EXPECT_EQ(Search("source:outer.zip:inner.tar:banks/bank.TVX").size(), 10u);
  summary = Import({Path("all.tar"), Path("all.tar.gz"), Path("outer.zip")});
  EXPECT_EQ(summary.files_read, 0);
  EXPECT_EQ(summary.files_skipped, 3);
}

TEST_F(ImportTest, OneSoundUnderManyNamesInManyFiles) {
  PatchBankData first = SmallBank(3, "Brass ");
  PatchBankData second{};
  // The same records in another order, under other names.
  for (int n = 0; n < 3; ++n) {
    second.records[static_cast<size_t>(2 - n)] = first.records[static_cast<size_t>(n)];
    SetName(second, 2 - n, "Horn " + std::to_string(n));
  }
  library::ImportSummary summary = Import({Write("a/first.TVX", first), Write("b/second.json", second)});
  ASSERT_TRUE(summary.ok());
  EXPECT_EQ(summary.patches_seen, 6);
  EXPECT_EQ(summary.new_sounds, 3);
  EXPECT_EQ(summary.already_known, 3);

  library::SoundId id = library::SoundIdOf(first.records[0]);
  std::string error;
  std::optional<library::SoundDetail> detail = Lib().Show(id, error);
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->sound.name, "Brass 0");  // the first name it was seen under
  EXPECT_EQ(detail->sound.sightings, 2);
  ASSERT_EQ(detail->sightings.size(), 2u);
  EXPECT_EQ(detail->sightings[1].name, "Horn 0");
  EXPECT_EQ(detail->sightings[1].program, 2);
  // Either name finds it.
  EXPECT_EQ(Search("horn 0"), std::vector<std::string>{"Brass 0"});
}

TEST_F(ImportTest, AGeneratedNameGivesWayToTheFirstRealOne) {
  PatchBankData bank = SmallBank(2, "Warm Pad ");
  std::string syx = WriteHeld("bank.syx", bank, 2);
  ASSERT_TRUE(Import({syx}).ok());
  EXPECT_EQ(Lib().Row(library::SoundIdOf(bank.records[1]))->name, "Patch   1 ");
  ASSERT_TRUE(Import({Write("bank.TVX", bank)}).ok());
  EXPECT_EQ(Lib().Row(library::SoundIdOf(bank.records[1]))->name, "Warm Pad 1");
}

// A file met again at its path is skipped; the same bytes in another folder are another place
// its sounds are seen, and source: finds both.
TEST_F(ImportTest, AFileImportedBeforeIsSkippedAtItsPathAndSeenAgainElsewhere) {
  std::string path = Write("a/bank.TVX", SmallBank(5));
  ASSERT_TRUE(Import({path}).ok());
  std::filesystem::create_directory(Path("b"));
  std::filesystem::copy_file(path, Path("b/bank.TVX"));
  library::ImportSummary again = Import({path, Path("b/bank.TVX")});
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.files_skipped, 1);
  EXPECT_EQ(again.files_read, 1);
  EXPECT_EQ(again.patches_seen, 5);
  EXPECT_EQ(again.new_sounds, 0);
  EXPECT_EQ(Lib().Stats().sightings, 10);
  EXPECT_EQ(Search("source:a/bank").size(), 5u);
  EXPECT_EQ(Search("source:b/bank").size(), 5u);
  EXPECT_EQ(Import({Path("a"), Path("b")}).files_skipped, 2);
}

TEST_F(ImportTest, EmptyRecordsAreNeverSounds) {
  // A .TVX record whose name begins with a NUL is empty, whatever its 32 bytes hold.
  PatchBankData bank = SmallBank(3);
  bank.names[1].fill('\0');
  bank.names[1][1] = 'X';
  library::ImportSummary summary = Import({Write("bank.TVX", bank)});
  ASSERT_TRUE(summary.ok());
  EXPECT_EQ(summary.patches_seen, 2);
  EXPECT_FALSE(Lib().Row(library::SoundIdOf(bank.records[1])));
  EXPECT_FALSE(Lib().Row(library::SoundIdOf(PatchRecord{})));
}

TEST_F(ImportTest, AFileThatCannotBeReadIsNamedAndTheOthersGoOn) {
  std::string good = Write("good.TVX", SmallBank(4));
  WriteFile(Path("broken.json"), Bytes{'{', '"'});
  WriteFile(Path("garbage.syx"), Bytes{0x01, 0x02, 0x03});
  WriteFile(Path("fake.zip"), Bytes{'P', 'K', 0x03});
  WriteFile(Path("notes.txt"), Bytes{'x'});
  std::filesystem::create_directory(Path("folder"));
  WriteFile(Path("folder/notes.txt"), Bytes{'x'});  // inside a folder: not a bank, passed by
  library::ImportSummary summary =
      Import({Path("broken.json"), Path("missing.TVX"), good, Path("garbage.syx"),
              Path("fake.zip"), Path("notes.txt"), Path("folder")});
  ASSERT_TRUE(summary.ok()) << summary.error;
  EXPECT_EQ(summary.files_read, 1);
  EXPECT_EQ(summary.new_sounds, 4);
  EXPECT_EQ(summary.files_refused, 5);
  ASSERT_EQ(summary.refusals.size(), 5u);
  EXPECT_EQ(summary.refusals[0].rfind(Path("broken.json") + ": ", 0), 0u) << summary.refusals[0];
  EXPECT_EQ(summary.refusals[1], Path("missing.TVX") + ": No such file or directory");
  EXPECT_EQ(summary.refusals[2].rfind(Path("garbage.syx") + ": ", 0), 0u);
  EXPECT_EQ(summary.refusals[3].rfind(Path("fake.zip") + ": ", 0), 0u);
  EXPECT_EQ(summary.refusals[4].rfind(Path("notes.txt") + ": unknown extension", 0), 0u);
}

TEST_F(ImportTest, TheReadersWarningsAreInTheSummaryAsTulvexBankGivesThem) {
  // A .TVX with bytes after its 100 records: read, with the warning tulvex-bank gives, in a
  // file and as an archive member alike.
  Bytes bytes = ReadFile(Write("bank.TVX", SmallBank(3)));
  std::filesystem::remove(Path("bank.TVX"));
  bytes.resize(bytes.size() + 10, 0x55);
  WriteFile(Path("long.TVX"), bytes);
  bytes.resize(bytes.size() + 10, 0x55);
  WriteArchive(Path("banks.zip"), ArchiveFormat::kZip, {{"inner.TVX", bytes}});
  library::ImportSummary summary = Import({Path("long.TVX"), Path("banks.zip")});
  ASSERT_TRUE(summary.ok()) << summary.error;
  EXPECT_EQ(summary.files_read, 2);
  EXPECT_EQ(summary.new_sounds, 3);
  EXPECT_EQ(summary.files_refused, 0);
  EXPECT_EQ(summary.files_warned, 2);
  EXPECT_EQ(summary.warnings,
            (std::vector<std::string>{
                Path("long.TVX") +
                    ": 4210 bytes, not 4200: 100 whole records read, the bytes after them ignored",
                Path("banks.zip") + ":inner.TVX" +
                    ": 4220 bytes, not 4200: 100 whole records read, the bytes after them ignored"}));
}

TEST_F(ImportTest, ArchiveMembersBeyondTheLimitsAreRefused) {
  Bytes bank = ReadFile(Write("small.TVX", SmallBank(2)));
  // A member that says it holds 65 MiB is refused before a byte of it is read; the members
  // before it are taken.
  WriteArchive(Path("big.tar"), ArchiveFormat::kTar, {{"small.TVX", bank}, {"big.syx", Bytes(16, 0xF0)}},
               int64_t{65} << 20);
  library::ImportSummary summary = Import({Path("big.tar")});
  ASSERT_TRUE(summary.ok());
  EXPECT_EQ(summary.new_sounds, 2);
  ASSERT_FALSE(summary.refusals.empty());
  EXPECT_EQ(summary.refusals[0], Path("big.tar") + ":big.syx: larger than 64 MiB; not read");

  // An archive of more than 100,000 members is refused whole, the bank at its start too.
  std::vector<std::pair<std::string, Bytes>> many{{"first.TVX", ReadFile(Write("first.TVX", SmallBank(3, "First ", 70)))}};
  for (int i = 1; i <= library::kMostArchiveMembers; ++i) many.push_back({"m" + std::to_string(i), {}});
  WriteArchive(Path("many.zip"), ArchiveFormat::kZip, many);
  summary = Import({Path("many.zip")});
  ASSERT_TRUE(summary.ok());
  ASSERT_EQ(summary.refusals.size(), 1u);
  EXPECT_EQ(summary.refusals[0], Path("many.zip") + ": more than 100000 members: refused");
  EXPECT_EQ(summary.new_sounds, 0);
}

// A zip whose second member is damaged: that member is named, the ones after it are read.
TEST_F(ImportTest, ADamagedZipMemberIsNamedAndTheRestRead) {
  std::vector<std::pair<std::string, Bytes>> members;
  for (int i = 0; i < 3; ++i)
    members.push_back({"b" + std::to_string(i) + ".TVX", ReadFile(Write("b.TVX", SmallBank(2, "B" + std::to_string(i) + " ", 10 * i)))});
  WriteArchive(Path("bad.zip"), ArchiveFormat::kZip, members);
  Bytes zip = ReadFile(Path("bad.zip"));
  std::string text(zip.begin(), zip.end());
  size_t second = text.find("b1.TVX");
  ASSERT_NE(second, std::string::npos);
  // The last bytes of its data: those before the next signature (its data descriptor's or the
  // next member's header).
  size_t end = std::min(text.find("PK\x07\x08", second), text.find("PK\x03\x04", second));
  ASSERT_NE(end, std::string::npos);
  for (size_t i = end - 4; i < end; ++i) zip[i] ^= 0xFF;
  WriteFile(Path("bad.zip"), zip);
  library::ImportSummary summary = Import({Path("bad.zip")});
  ASSERT_TRUE(summary.ok());
  ASSERT_EQ(summary.refusals.size(), 1u);
  EXPECT_EQ(summary.refusals[0].rfind(Path("bad.zip") + ":b1.TVX: ", 0), 0u) << summary.refusals[0];
  EXPECT_EQ(Search("source:b2.TVX").size(), 2u);
  EXPECT_EQ(Search("source:b0.TVX").size(), 2u);
}

TEST(Sha256Test, KnownDigests) {
  struct Case {
    std::string text, digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
  };
  for (const Case& c : cases) {
    Bytes bytes(c.text.begin(), c.text.end());
    EXPECT_EQ(library::HexOf(library::Sha256Of(bytes)), c.digest) << c.text;
  }
  // A million bytes, fed in pieces that cross the 64-byte blocks (through the processor's SHA
  // extensions where it has them).
  Bytes million(1'000'000, 'a');
  library::Sha256 pieces;
  for (size_t at = 0; at < million.size(); at += 37)
    pieces.Add(std::span<const uint8_t>(million).subspan(at, std::min<size_t>(37, million.size() - at)));
  EXPECT_EQ(library::HexOf(pieces.Finish()),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace
}  // namespace library_test

namespace library_test {
namespace {

// A zip from Python's zipfile, whose names beyond ASCII carry the UTF-8 mark, imported in the C
// locale: every member is read under its own name.
TEST_F(ImportTest, ZipMembersWithUtf8NamesAreReadInTheCLocale) {
  std::string zip = Path("python.zip");
  std::string script = "python3 -c \"import zipfile, sys\n"
                       "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                       "z.writestr('B\\u00e4nke/brass.TVX', b'Brass 1   ' + bytes(32))\n"
                       "z.writestr('\\u30d1\\u30c3\\u30c9.TVX', b'Pad 1     ' + bytes([1] * 32))\n"
                       "z.writestr('plain.TVX', b'Plain 1   ' + bytes([2] * 32))\n"
                       "z.close()\" '" + zip + "'";
  ASSERT_EQ(std::system(script.c_str()), 0);
  std::string before = setlocale(LC_ALL, nullptr);
  setlocale(LC_ALL, "C");
  library::ImportSummary summary = Import({zip});
  setlocale(LC_ALL, before.c_str());
  ASSERT_TRUE(summary.ok()) << summary.error;
  EXPECT_EQ(summary.files_read, 3);
  EXPECT_EQ(summary.files_refused, 0);
  EXPECT_EQ(Search("source:B\xc3\xa4nke/brass.TVX"), std::vector<std::string>{"Brass 1"});
  EXPECT_EQ(Search("source:\xe3\x83\x91\xe3\x83\x83\xe3\x83\x89.TVX"), std::vector<std::string>{"Pad 1"});
}

}  // namespace
}  // namespace library_test

namespace library_test {
namespace {

// A .tar.gz cut short, as a download that stopped: the members before the cut are read, the one
// it falls in and the archive are named.
TEST_F(ImportTest, ACutTarGzKeepsTheMembersBeforeTheCut) {
  std::vector<std::pair<std::string, Bytes>> members;
  for (int i = 0; i < 8; ++i)
    members.push_back({"b" + std::to_string(i) + ".TVX", ReadFile(Write("b.TVX", SmallBank(100, "C" + std::to_string(i) + " ", 1000 * i)))});
  WriteArchive(Path("all.tar.gz"), ArchiveFormat::kTarGz, members);
  Bytes whole = ReadFile(Path("all.tar.gz"));
  WriteFile(Path("cut.tar.gz"), Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() * 2 / 3)));
  library::ImportSummary summary = Import({Path("cut.tar.gz")});
  ASSERT_TRUE(summary.ok());
  ASSERT_EQ(summary.refusals.size(), 2u);
  EXPECT_EQ(summary.refusals[0].rfind(Path("cut.tar.gz") + ":b", 0), 0u) << summary.refusals[0];
  EXPECT_EQ(summary.refusals[1].rfind(Path("cut.tar.gz") + ": ", 0), 0u) << summary.refusals[1];
  EXPECT_GE(summary.files_read, 3);
  EXPECT_LT(summary.files_read, 8);
  EXPECT_EQ(Search("source:cut.tar.gz:b0.TVX").size(), 100u);
}

}  // namespace
}  // namespace library_test
