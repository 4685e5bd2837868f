#include "voice/output/sound_output.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>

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

class Pcm {
 public:
  ~Pcm() {
    if (pcm_ != nullptr) {
      snd_pcm_drop(pcm_);
      snd_pcm_close(pcm_);
    }
  }
  std::string Open() {
    snd_lib_error_set_handler(Quiet);
    const int rc = snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (rc == -EBUSY || rc == -EAGAIN) return "the sound output is busy";
    if (rc < 0) {
      pcm_ = nullptr;
      return std::string("no sound output (") + snd_strerror(rc) + ")";
    }
    const int set = snd_pcm_set_params(pcm_, SND_PCM_FORMAT_FLOAT_LE,
                                       SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSampleRate, 1,
                                       kLatencyMicroseconds);
    if (set == -EBUSY) return "the sound output is busy";
    if (set < 0) return std::string("no sound output (") + snd_strerror(set) + ")";
    return "";
  }
  snd_pcm_t* get() const { return pcm_; }

 private:
  snd_pcm_t* pcm_ = nullptr;
};

}  // namespace

std::string PlayOnSoundOutput(const std::vector<float>& samples, const std::atomic<bool>& stop) {
  Pcm pcm;
  if (std::string error = pcm.Open(); !error.empty()) return error;
  snd_pcm_t* p = pcm.get();
  size_t done = 0;
  auto progress = std::chrono::steady_clock::now();
  while (done < samples.size()) {
    if (stop.load()) return "";
    const snd_pcm_uframes_t chunk = std::min<size_t>(samples.size() - done, kSampleRate / 100);
    const snd_pcm_sframes_t n = snd_pcm_writei(p, samples.data() + done, chunk);
    if (n > 0) {
      done += static_cast<size_t>(n);
      progress = std::chrono::steady_clock::now();
      continue;
    }
    if (n == -EAGAIN || n == 0) {
      if (std::chrono::steady_clock::now() - progress > kStall)
        return "the sound output stopped taking samples";
      snd_pcm_wait(p, kWaitMilliseconds);
      continue;
    }
    if (snd_pcm_recover(p, static_cast<int>(n), 1) < 0)
      return std::string("the sound output failed (") + snd_strerror(static_cast<int>(n)) + ")";
  }
  // What the device still holds plays out, unless stopped; bounded by its length.
  const auto end = std::chrono::steady_clock::now() + kStall;
  while (!stop.load() && std::chrono::steady_clock::now() < end) {
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_state(p) != SND_PCM_STATE_RUNNING || snd_pcm_delay(p, &delay) < 0 || delay <= 0)
      break;
    snd_pcm_wait(p, kWaitMilliseconds);
    struct timespec pause = {0, kWaitMilliseconds * 1000000L};
    nanosleep(&pause, nullptr);
  }
  return "";
}

}  // namespace voice
