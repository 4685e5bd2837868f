#pragma once
// The bank files inside .zip, .tar and .tar.gz archives, read in place with libarchive: each
// member is read into memory (at most kLargestMember bytes) and handed on by its name, which is
// never used as a path. Archives inside an archive are walked too, a few levels deep.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "interchange/bank_io.h"

namespace library {

// Members larger than a bank file may be are refused unread.
constexpr size_t kLargestMember = interchange::kLargestBankFile;

constexpr int kMostArchiveMembers = 100'000;
constexpr int kDeepestArchive = 3;

// The reason an archive of more than kMostArchiveMembers members gives: such an archive is
// refused whole, none of its members taken.
std::string TooManyMembers();

// True for names ending in .zip, .tar, .tar.gz or .tgz (any case).
bool IsArchiveName(const std::string& name);

// A bank file member: its name inside the archive ("banks/brass.syx"; inner archives join with
// ":") and its bytes.
using MemberVisit = std::function<void(const std::string& name, std::span<const uint8_t> bytes)>;
// A member that cannot be read, or the archive's own failure, named with the reason.
using MemberRefusal = std::function<void(const std::string& name, const std::string& reason)>;

// Walks the archive at `path` ("" when it could be walked to its end; else the reason, after the
// members before the fault were visited). A damaged member is refused and the walk goes on.
std::string WalkArchiveFile(const std::string& path, const MemberVisit& visit,
                            const MemberRefusal& refuse);
// The same over an archive's bytes in memory.
std::string WalkArchiveBytes(std::span<const uint8_t> bytes, const MemberVisit& visit,
                             const MemberRefusal& refuse);

}  // namespace library
