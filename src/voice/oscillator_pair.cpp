#include "voice/oscillator_pair.h"

namespace voice {

void OscillatorPair::Set(const PatchSettings& settings) {
  a_ = {settings.a.saw, settings.a.triangle, settings.a.pulse};
  b_ = {settings.b.saw, settings.b.triangle, settings.b.pulse};
  sync_ = settings.sync;
}

}  // namespace voice
