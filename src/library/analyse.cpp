// Library::Analyse: the fingerprints that are missing, stale (another voice or features) or
// damaged (of another size), taken on a pool of threads while this one stores them in batches.
// Each batch is its own transaction, so that an analyse cut short by Ctrl-C or a kill keeps every
// batch it committed and the next one goes on from there.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "fingerprint/fingerprint.h"
#include "library/library.h"
#include "library/store.h"

namespace library {

namespace {

constexpr size_t kBatch = 256;

struct Work {
  int64_t key;
  PatchRecord record;
};

}  // namespace

AnalyseSummary Library::Analyse(int threads, const AnalyseProgress& progress, int64_t added_since) {
  AnalyseSummary summary;
  const int64_t version = fingerprint::FingerprintVersion();
  std::vector<Work> work;
  try {
    ReadTransaction reading(store_->db);
    Statement todo = store_->Prepare(
        "SELECT s.id, s.record, f.version, length(f.features) FROM sounds s "
        "LEFT JOIN fingerprints f ON f.sound = s.id WHERE s.added >= ? ORDER BY s.id");
    todo.Bind(1, added_since);
    while (todo.Next()) {
      if (!todo.IsNull(2) && todo.Int(2) == version && todo.Int(3) == fingerprint::kFingerprintBytes) {
        ++summary.current;
        continue;
      }
      Work item{todo.Int(0), {}};
      std::span<const uint8_t> record = todo.Blob(1);
      std::copy_n(record.begin(), std::min(record.size(), item.record.size()), item.record.begin());
      work.push_back(item);
    }
  } catch (const StoreFailure& failure) {
    summary.error = failure.what();
    return summary;
  }
  if (progress) progress(0, static_cast<int>(work.size()));
  if (work.empty()) return summary;

  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  threads = std::min<int>(threads, static_cast<int>(work.size()));
  std::vector<fingerprint::Fingerprint> results(work.size());
  std::vector<uint8_t> done(work.size(), 0);
  std::mutex lock;
  std::condition_variable finished_one;
  std::atomic<size_t> next{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (size_t i = next++; i < work.size() && !stop; i = next++) {
        fingerprint::Fingerprint taken = fingerprint::FingerprintOf(work[i].record);
        std::lock_guard<std::mutex> hold(lock);
        results[i] = taken;
        done[i] = 1;
        finished_one.notify_one();
      }
    });
  }

  // The batches are stored in the order of the work, each as soon as all of it is taken.
  std::vector<int64_t> analysed;
  size_t stored = 0;
  while (stored < work.size() && summary.error.empty()) {
    size_t end = std::min(work.size(), stored + kBatch);
    {
      std::unique_lock<std::mutex> hold(lock);
      finished_one.wait(hold, [&] {
        return std::all_of(done.begin() + static_cast<long>(stored), done.begin() + static_cast<long>(end),
                           [](uint8_t d) { return d != 0; });
      });
    }
    summary.error = store_->Change([&] {
      Statement put = store_->Prepare(
          "INSERT OR REPLACE INTO fingerprints(sound, version, features) "
          "SELECT ?1, ?2, ?3 WHERE EXISTS (SELECT 1 FROM sounds WHERE id = ?1)");
      for (size_t i = stored; i < end; ++i) {
        put.Bind(1, work[i].key).Bind(2, version).BindBlob(3, results[i]);
        store_->Check(put.Run());
        put.Reset();
      }
      return std::string();
    });
    if (!summary.error.empty()) break;
    for (size_t i = stored; i < end; ++i) analysed.push_back(work[i].key);
    summary.analysed += static_cast<int>(end - stored);
    stored = end;
    if (progress) progress(static_cast<int>(stored), static_cast<int>(work.size()));
  }
  stop = true;
  for (std::thread& thread : pool) thread.join();
  if (summary.error.empty()) {
    try {
      summary.suggested = SuggestTagsBySound(analysed);
    } catch (const StoreFailure& failure) {
      summary.error = failure.what();
    }
  }
  return summary;
}

}  // namespace library
