#include "library/import_reading.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "interchange/bank_format.h"
#include "interchange/bank_io.h"
#include "library/archive_walk.h"

namespace library {

namespace {

std::string UnknownExtension() {
  return interchange::UnknownExtension() + ", an archive in .zip, .tar or .tar.gz";
}

// Inputs read ahead of the one being stored, at most: the banks of a few dozen files in memory.
constexpr size_t kMostAhead = 64;

BankItem ReadItem(SourceKind kind, const std::string& path, std::span<const uint8_t> bytes) {
  BankItem item;
  item.kind = kind;
  item.path = path;
  item.hash = Sha256Of(bytes);
  interchange::ReadReport report = interchange::ReadBankBytes(path, bytes, item.bank);
  item.refusal = report.error;
  item.warnings = std::move(report.warnings);
  item.unlisted_warnings = report.unlisted_warnings;
  item.held = report.held;
  return item;
}

std::string HashFile(const std::string& path, Sha256Digest& digest) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return "cannot be opened";
  Sha256 hash;
  uint8_t block[65536];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) hash.Add({block, got});
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  digest = hash.Finish();
  return failed ? "read error" : "";
}

InputRead ReadInput(const std::string& path) {
  InputRead input;
  input.path = path;
  if (IsArchiveName(path)) {
    input.archive = true;
    input.failure = HashFile(path, input.archive_hash);
    if (!input.failure.empty()) return input;
    input.failure = WalkArchiveFile(
        path,
        [&](const std::string& member, std::span<const uint8_t> bytes) {
          input.items.push_back(ReadItem(SourceKind::kArchiveMember, path + ":" + member, bytes));
        },
        [&](const std::string& member, const std::string& reason) {
          BankItem refused;
          refused.path = path + ":" + member;
          refused.refusal = reason;
          input.items.push_back(std::move(refused));
        });
    if (input.failure == TooManyMembers()) input.items.clear();
    return input;
  }
  if (!interchange::IsBankFileName(path)) {
    input.failure = UnknownExtension();
    return input;
  }
  std::vector<uint8_t> bytes;
  input.failure = interchange::ReadFileBytes(path, bytes);
  if (input.failure.empty()) input.items.push_back(ReadItem(SourceKind::kFile, path, bytes));
  return input;
}

}  // namespace

void ReadInputs(const std::vector<std::string>& paths, const std::function<void(InputRead&)>& take) {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<InputRead>> done(paths.size());
  size_t next = 0, taken = 0;
  bool stopping = false;
  auto work = [&] {
    for (;;) {
      size_t index;
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return stopping || next >= paths.size() || next < taken + kMostAhead; });
        if (stopping || next >= paths.size()) return;
        index = next++;
      }
      InputRead input = ReadInput(paths[index]);
      {
        std::lock_guard<std::mutex> lock(mutex);
        done[index] = std::move(input);
      }
      changed.notify_all();
    }
  };
  // A few readers: more only contend for the allocator and the cores.
  unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  count = static_cast<unsigned>(std::min<size_t>(count, std::max<size_t>(paths.size(), 1)));
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < count; ++i) workers.emplace_back(work);
  try {
    for (size_t i = 0; i < paths.size(); ++i) {
      InputRead input;
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return done[i].has_value(); });
        input = std::move(*done[i]);
        done[i].reset();
        taken = i + 1;
      }
      changed.notify_all();
      take(input);
    }
  } catch (...) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    changed.notify_all();
    for (std::thread& worker : workers) worker.join();
    throw;
  }
  for (std::thread& worker : workers) worker.join();
}

}  // namespace library
