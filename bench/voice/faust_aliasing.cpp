// Built by scripts/bench-voice.sh when faust is installed: the share of a 1975.53 Hz saw's
// power that lies off its harmonics (what folds back from above half the sample rate), for the
// Faust library's band-limited saws (classes generated into the include path as faust_saw2.h
// and faust_saw4.h) beside the voice's own. Not built by CMake.
#include <cstdio>
#include <vector>

struct Meta {
  virtual ~Meta() {}
  virtual void declare(const char*, const char*) {}
};
struct UI {
  virtual ~UI() {}
  void openVerticalBox(const char*) {}
  void closeBox() {}
};
struct dsp {
  virtual ~dsp() {}
};
#define FAUSTFLOAT float
#include "faust_saw2.h"
#include "faust_saw4.h"
#include "voice/sound_analysis.h"

namespace {

constexpr size_t kSize = 1 << 16;

void Print(const char* name, const std::vector<float>& s) {
  const std::vector<double> power = sound::PowerSpectrum(s, 4800, kSize);
  std::printf("%-44s %6.1f dB\n", name, sound::OffHarmonicDb(power, kSize, 1975.533));
}

template <class Dsp>
std::vector<float> Faust() {
  Dsp d;
  d.init(48000);
  std::vector<float> s(80000);
  float* out[1] = {s.data()};
  d.compute(static_cast<int>(s.size()), nullptr, out);
  return s;
}

}  // namespace

int main() {
  std::printf("saw at 1975.53 Hz, power off its harmonics (the goal: below -60 dB)\n");
  Print("Faust os.sawtooth (second-order DPW)", Faust<faust_saw2>());
  Print("Faust os.sawN(4) (fourth-order DPW)", Faust<faust_saw4>());
  Print("tulvex voice (band-limited steps)",
        voice::Render(sound::Patch({{12, 59}}), voice::HeldChord({60}, 1.7)));
  return 0;
}
