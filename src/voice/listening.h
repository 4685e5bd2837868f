#pragma once
// What a listener asks to hear, as the programs' --note, --notes, --hold and --phrase give it,
// turned into the keys the voice plays; each value's refusal is one line.
#include <optional>
#include <string>
#include <string_view>

#include "voice/render.h"

namespace voice {

// A MIDI note number (0 to 127) or a name: a letter A to G, an optional # or b, an octave from
// -1 to 9 (C4 = 60, C-1 = 0, G9 = 127), in any case. Nothing for anything else.
std::optional<int> NoteFromText(std::string_view text);

struct Listening {
  std::string note;   // --note ("" for C4)
  std::string notes;  // --notes N1,N2,... ("" for none)
  std::string hold;   // --hold SECONDS ("" for 1)
  bool phrase = false;
};

inline constexpr double kDefaultHold = 1.0;
// The longest hold taken.
inline constexpr double kMaxHold = 60.0;

// The keys to play, or the reason the options cannot be played as one line
// ("--note H4: not a MIDI note (0 to 127) or a name such as C4").
struct ListeningPlan {
  Performance performance;
  std::string error;
};
ListeningPlan PlanOf(const Listening& listening);

}  // namespace voice
