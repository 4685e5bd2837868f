// tulvex-voice-bench: how fast the software voice renders, on one core (not a test). Prints
// the real-time factor of rendering a 1 s hold with its release for a few kinds of patch, and
// the time from a key to the first samples handed to the sound output (render, open, write).
// scripts/bench-voice.sh runs it beside sox.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bank/field_conversion.h"
#include "voice/output/sound_output.h"
#include "voice/render.h"

namespace {

using Clock = std::chrono::steady_clock;

PatchRecord Patch(std::initializer_list<std::pair<int, int>> changes) {
  ParameterSet v{};
  v[12 - 1] = 24;
  v[14 - 1] = 1;
  v[18 - 1] = 24;
  v[19 - 1] = 64;
  v[17 - 1] = 64;
  v[23 - 1] = 64;
  v[26 - 1] = 127;
  v[37 - 1] = 15;
  v[38 - 1] = 5;
  for (auto [p, value] : changes) v[p - 1] = static_cast<uint8_t>(value);
  return PackRecord(v);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 50;
  const struct { const char* name; PatchRecord patch; } patches[] = {
      {"saw, open filter", Patch({})},
      {"two oscillators, resonant filter, envelope", Patch({{20, 1}, {16, 1}, {24, 30}, {26, 70},
                                                         {27, 40}, {28, 8}, {32, 6}, {33, 8}})},
      {"sync, poly mod, LFO", Patch({{13, 1}, {12, 40}, {20, 1}, {1, 8}, {2, 40}, {3, 1},
                                     {4, 1}, {8, 10}, {9, 1}, {11, 1}, {26, 80}})},
      {"unison (6 voices)", Patch({{5, 1}, {20, 1}, {24, 32}, {26, 90}})},
  };
  std::printf("%-46s %10s %12s\n", "patch (1 s hold and its release)", "audio s", "x real time");
  for (const auto& p : patches) {
    double audio = 0.0;
    const auto start = Clock::now();
    for (int i = 0; i < runs; ++i)
      audio += voice::Render(p.patch, voice::HeldChord({48}, 1.0)).size() /
               double(voice::kSampleRate);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%-46s %10.2f %12.0f\n", p.name, audio / runs, audio / seconds);
  }
  // A key to the sound output: rendering the whole sound, then opening the device and the first
  // write (the device's own latency, 20 ms, comes after).
  const auto start = Clock::now();
  const std::vector<float> samples = voice::Render(patches[1].patch, voice::HeldChord({60}, 1.0));
  const double rendered = std::chrono::duration<double>(Clock::now() - start).count();
  std::atomic<bool> stop{false};
  const std::vector<float> first(samples.begin(), samples.begin() + 480);
  const std::string error = voice::PlayOnSoundOutput(first, stop);
  const double opened = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("key to first samples written: render %.1f ms, with open and first write %.1f ms%s\n",
              rendered * 1000, opened * 1000,
              error.empty() ? "" : (" (" + error + ")").c_str());
  return 0;
}
