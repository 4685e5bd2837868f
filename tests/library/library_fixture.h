#pragma once
// Helpers of the library tests: a scratch folder with a library in it, banks made by hand,
// written as bank files of any format and packed into archives with libarchive.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bank/field_conversion.h"
#include "interchange/bank_io.h"
#include "library/library.h"

namespace library_test {

using Bytes = std::vector<uint8_t>;

// A record with the given parameter values (table index, value), every other value 0.
inline PatchRecord RecordOf(std::initializer_list<std::pair<int, int>> values) {
  ParameterSet set{};
  for (auto [index, value] : values) set[static_cast<size_t>(index)] = static_cast<uint8_t>(value);
  return PackRecord(set);
}

// A record no other seed gives: its values spelled from the seed's bits.
inline PatchRecord SeededRecord(int seed) {
  PatchRecord record{};
  for (int i = 0; i < kRecordSize; ++i)
    record[static_cast<size_t>(i)] = static_cast<uint8_t>(((seed >> (i % 16)) ^ (seed * 7 + i)) & 0x0F);
  record[0] = static_cast<uint8_t>(seed & 15);
  record[1] = static_cast<uint8_t>((seed >> 4) & 15);
  record[2] = static_cast<uint8_t>((seed >> 8) & 15);
  record[3] = static_cast<uint8_t>((seed >> 12) & 15);
  return record;
}

inline void SetName(PatchBankData& bank, int n, const std::string& name) {
  bank.names[static_cast<size_t>(n)].fill('\0');
  std::memcpy(bank.names[static_cast<size_t>(n)].data(), name.data(), std::min<size_t>(name.size(), 10));
}

inline Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

enum class ArchiveFormat { kZip, kTar, kTarGz };

// Members (name, bytes) packed into an archive at `path`; a member may claim a size larger than
// its bytes (a damaged or hostile archive).
inline void WriteArchive(const std::string& path, ArchiveFormat format,
                         const std::vector<std::pair<std::string, Bytes>>& members,
                         int64_t claimed_size_of_last = -1) {
  archive* writer = archive_write_new();
  if (format == ArchiveFormat::kZip) archive_write_set_format_zip(writer);
  else archive_write_set_format_pax_restricted(writer);
  if (format == ArchiveFormat::kTarGz) archive_write_add_filter_gzip(writer);
  ASSERT_EQ(archive_write_open_filename(writer, path.c_str()), ARCHIVE_OK);
  for (size_t i = 0; i < members.size(); ++i) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, members[i].first.c_str());
    bool last = i + 1 == members.size();
    archive_entry_set_size(entry, last && claimed_size_of_last >= 0 ? claimed_size_of_last
                                                                     : static_cast<int64_t>(members[i].second.size()));
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_write_header(writer, entry);
    archive_write_data(writer, members[i].second.data(), members[i].second.size());
    archive_entry_free(entry);
  }
  archive_write_close(writer);
  archive_write_free(writer);
}

class LibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tulvex-library-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
    library_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  std::string Path(const std::string& name) const { return directory_ + "/" + name; }
  std::string LibraryFile() const { return Path("library.sqlite"); }

  library::Library& Lib() {
    if (!library_) {
      std::string error;
      library_ = library::Library::Open(LibraryFile(), library::OpenMode::kCreate, error);
      EXPECT_TRUE(library_) << error;
    }
    return *library_;
  }

  // The bank written to the scratch folder in the format of `name`'s extension.
  std::string Write(const std::string& name, const PatchBankData& bank) {
    std::string path = Path(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_EQ(interchange::WriteBankFile(path, bank), "") << name;
    return path;
  }

  library::ImportSummary Import(const std::vector<std::string>& paths) {
    return Lib().Import(paths);
  }

  std::vector<std::string> Names(const library::SearchResult& result) {
    std::vector<std::string> names;
    for (const auto& row : result.rows) {
      std::string name = row.name;
      while (!name.empty() && name.back() == ' ') name.pop_back();
      names.push_back(name);
    }
    return names;
  }

  std::vector<std::string> Search(const std::string& query) {
    library::SearchResult result = Lib().Search(query, 0);
    EXPECT_TRUE(result.ok()) << query << ": " << result.error;
    return Names(result);
  }

  std::string directory_;
  std::unique_ptr<library::Library> library_;
};

}  // namespace library_test
