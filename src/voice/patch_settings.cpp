#include "voice/patch_settings.h"

#include <algorithm>

#include "bank/field_conversion.h"
#include "voice/voice_table.h"

namespace voice {

PatchSettings SettingsOf(const PatchRecord& record) {
  const ParameterSet values = UnpackRecord(record);
  const auto value = [&](int p) { return PhysicalValue(p, values[p - 1]); };
  const auto on = [&](int p) { return values[p - 1] != 0; };
  PatchSettings s;
  s.poly_envelope = value(1);
  s.poly_b = value(2);
  s.poly_to_a = on(3);
  s.poly_to_filter = on(4);
  s.unison = on(5);
  s.lfo_hertz = value(6);
  s.lfo_square = on(7);
  s.lfo_semitones = value(8);
  s.lfo_to_frequency = on(9);
  s.lfo_to_pulse_width = on(10);
  s.lfo_to_filter = on(11);
  s.a.semitones = value(12);
  s.sync = on(13);
  s.a.saw = on(14);
  s.a.triangle = on(15);
  s.a.pulse = on(16);
  s.a.pulse_width = value(17);
  s.b.semitones = value(18) + value(19);
  s.b.saw = on(20);
  s.b.triangle = on(21);
  s.b.pulse = on(22);
  s.b.pulse_width = value(23);
  s.mix_b = value(24);
  s.glide = value(25);
  s.cutoff = value(26);
  s.feedback = value(27);
  s.envelope_semitones = value(28);
  // Both tracking switches on track fully.
  s.tracking = std::max(value(29), value(30));
  s.filter_envelope = {value(31), value(32), value(33), value(34)};
  s.amp_envelope = {value(35), value(36), value(37), value(38)};
  return s;
}

}  // namespace voice
