#include "voice/output/sound_output.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>

#include "voice/render.h"

namespace voice {
namespace {

// alsa-lib's own messages would come on top of the one line the program gives.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

// The device's latency: how far ahead of the sound the samples are written.
constexpr unsigned kLatencyMicroseconds = 20000;
// A device that takes no sample for this long has stopped.
constexpr auto kStall = std::chrono::seconds(2);
constexpr int kWaitMilliseconds = 5;

std::string NoOutput(int rc) { return std::string("no sound output (") + snd_strerror(rc) + ")"; }

}  // namespace

SoundOutput::~SoundOutput() {
  if (pcm_ != nullptr) {
    snd_pcm_drop(pcm_);
    snd_pcm_close(pcm_);
  }
}

std::string SoundOutput::Open() {
  snd_lib_error_set_handler(Quiet);
  const int rc = snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (rc < 0) {
    pcm_ = nullptr;
    return rc == -EBUSY || rc == -EAGAIN ? kOutputBusy : NoOutput(rc);
  }
  const int set = snd_pcm_set_params(pcm_, SND_PCM_FORMAT_FLOAT_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                                     1, kSampleRate, 1, kLatencyMicroseconds);
  if (set < 0) return set == -EBUSY ? kOutputBusy : NoOutput(set);
  return "";
}

std::string SoundOutput::Play(const std::vector<float>& samples, const std::atomic<bool>& stop) {
  if (pcm_ == nullptr) return NoOutput(-ENODEV);
  size_t done = 0;
  auto progress = std::chrono::steady_clock::now();
  while (done < samples.size()) {
    if (stop.load()) return "";
    const snd_pcm_uframes_t chunk = std::min<size_t>(samples.size() - done, kSampleRate / 100);
    const snd_pcm_sframes_t n = snd_pcm_writei(pcm_, samples.data() + done, chunk);
    if (n > 0) {
      done += static_cast<size_t>(n);
      progress = std::chrono::steady_clock::now();
      continue;
    }
    if (n == -EAGAIN || n == 0) {
      if (std::chrono::steady_clock::now() - progress > kStall) return kOutputStalled;
      snd_pcm_wait(pcm_, kWaitMilliseconds);
      continue;
    }
    if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0)
      return std::string("the sound output failed (") + snd_strerror(static_cast<int>(n)) + ")";
  }
  // What the device still holds plays out, unless stopped; bounded by its latency and more.
  const auto end = std::chrono::steady_clock::now() + kStall;
  while (!stop.load() && std::chrono::steady_clock::now() < end) {
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_state(pcm_) != SND_PCM_STATE_RUNNING || snd_pcm_delay(pcm_, &delay) < 0 ||
        delay <= 0)
      break;
    struct timespec pause = {0, kWaitMilliseconds * 1000000L};
    nanosleep(&pause, nullptr);
  }
  return "";
}

std::string PlayOnSoundOutput(const std::vector<float>& samples, const std::atomic<bool>& stop) {
  SoundOutput output;
  if (std::string error = output.Open(); !error.empty()) return error;
  return output.Play(samples, stop);
}

}  // namespace voice

namespace voice {

std::string PlayUntilStopped(const std::vector<float>& samples, const std::atomic<bool>& stop) {
  struct Shared {
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    std::mutex mutex;
    std::string error;
  };
  auto shared = std::make_shared<Shared>();
  std::thread([shared, samples] {
    std::string error = PlayOnSoundOutput(samples, shared->stop);
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->error = std::move(error);
    shared->done.store(true);
  }).detach();
  const auto pause = std::chrono::milliseconds(kWaitMilliseconds);
  while (!shared->done.load() && !stop.load()) std::this_thread::sleep_for(pause);
  if (!shared->done.load()) {
    shared->stop.store(true);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopGraceMilliseconds);
    while (!shared->done.load() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(pause);
    if (!shared->done.load()) return "";
  }
  std::lock_guard<std::mutex> lock(shared->mutex);
  return shared->error;
}

}  // namespace voice
