#include "voice/listening.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace voice {
namespace {

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
  return value;
}

std::string NoteRefusal(std::string_view option, std::string_view text) {
  return std::string(option) + " " + std::string(text) +
         ": not a MIDI note (0 to 127) or a name such as C4";
}

}  // namespace

std::optional<int> NoteFromText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (std::isdigit(static_cast<unsigned char>(text[0]))) {
    std::optional<int> n = Number(text);
    if (!n || *n > 127) return std::nullopt;
    return n;
  }
  // Semitones of C, D, E, F, G, A, B above C.
  static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A to G
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kLetters[letter - 'A'];
  text.remove_prefix(1);
  if (!text.empty() && (text[0] == '#' || text[0] == 'b')) {
    semitone += text[0] == '#' ? 1 : -1;
    text.remove_prefix(1);
  }
  std::optional<int> octave = text == "-1" ? std::optional<int>(-1) : Number(text);
  if (!octave || *octave < -1 || *octave > 9) return std::nullopt;
  const int note = (*octave + 1) * 12 + semitone;
  if (note < 0 || note > 127) return std::nullopt;
  return note;
}

ListeningPlan PlanOf(const Listening& listening) {
  ListeningPlan plan;
  int note = 60;
  if (!listening.note.empty()) {
    std::optional<int> n = NoteFromText(listening.note);
    if (!n) return {{}, NoteRefusal("--note", listening.note)};
    note = *n;
  }
  double hold = kDefaultHold;
  if (!listening.hold.empty()) {
    char* end = nullptr;
    const std::string text = listening.hold;
    hold = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(hold) || hold <= 0.0 ||
        hold > kMaxHold)
      return {{}, "--hold " + text + ": not a time in seconds above 0 and up to 60"};
  }
  if (listening.phrase && !listening.notes.empty())
    return {{}, "--phrase and --notes: one of them at a time"};
  if (listening.phrase) return {Phrase(note), ""};
  std::vector<int> notes;
  if (!listening.notes.empty()) {
    std::string_view rest = listening.notes;
    while (true) {
      const size_t comma = rest.find(',');
      const std::string_view word = rest.substr(0, comma);
      std::optional<int> n = NoteFromText(word);
      if (!n) return {{}, NoteRefusal("--notes", word.empty() ? "\"\"" : word)};
      notes.push_back(*n);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    if (notes.size() > 16) return {{}, "--notes: at most 16 notes"};
  } else {
    notes.push_back(note);
  }
  return {HeldChord(notes, hold), ""};
}

}  // namespace voice
