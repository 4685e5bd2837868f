#pragma once
// The reading half of an import, apart from the store: each input file (a bank file or an
// archive) read, hashed and taken apart by the formats room's readers on worker threads, and
// handed over in the order the inputs were given.
#include <functional>
#include <string>
#include <vector>

#include "bank/patch_bank.h"
#include "interchange/read_report.h"
#include "library/library.h"
#include "library/sha256.h"

namespace library {

// One bank file read: from disk, or a member of an archive.
struct BankItem {
  SourceKind kind = SourceKind::kFile;
  std::string path;      // the file's path, or "ARCHIVE:MEMBER"
  Sha256Digest hash{};   // of its bytes
  std::string refusal;   // why it cannot be taken; empty when read
  std::vector<std::string> warnings;  // what the format's reader found, as tulvex-bank shows it
  size_t unlisted_warnings = 0;       // the warnings after those
  PatchBankData bank{};
  interchange::PatchSet held;
};

// One input as it was read.
struct InputRead {
  std::string path;
  bool archive = false;
  Sha256Digest archive_hash{};
  std::string failure;  // the input as a whole could not be read (after the members before it)
  std::vector<BankItem> items;
};

// Reads `paths` (absolute) on a few threads and calls `take` with each, in order, on the
// calling thread.
void ReadInputs(const std::vector<std::string>& paths, const std::function<void(InputRead&)>& take);

}  // namespace library
