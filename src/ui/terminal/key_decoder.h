#pragma once
// Bytes from a terminal's keyboard into PC key codes. Terminals send the special keys as escape
// sequences that differ from one terminal to the next; the decoder knows the ones common
// terminals send (built_in_key_sequences.cpp) and the ones the terminal's terminfo entry names.
// A sequence it does not know, or one broken off, is swallowed whole: only Esc pressed on its own
// reads as Esc. Esc followed at once by a character is an Alt key: Alt-P (Esc p) is read, the
// others are ignored.
#include <deque>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <map>

namespace ui {

struct KeySequence {
  std::string_view bytes;
  int code;
};

// The sequences of xterm (normal and application modes), VT220, rxvt, the Linux console, tmux
// and screen.
std::span<const KeySequence> BuiltInKeySequences();

class KeyDecoder {
 public:
  // `terminal_sequences` (from terminfo) win over the built-in ones where both name the same
  // bytes; a single byte among them (Backspace as ^H) wins over the control-key meaning.
  // `utf8`: characters above ASCII arrive UTF-8 encoded, otherwise as Latin-1 bytes.
  explicit KeyDecoder(std::span<const KeySequence> terminal_sequences = {}, bool utf8 = true);

  void Feed(unsigned char byte);
  // The escape delay passed without a further byte: a lone Esc becomes the Esc key, whatever
  // else was begun is dropped.
  void Expire();
  // True while bytes wait for the rest of a sequence or character; the reader then waits at most
  // the escape delay for more before calling Expire().
  bool Waiting() const { return !pending_.empty() || utf8_missing_ > 0; }
  // The next decoded key code, -1 when none is ready.
  int Take();

 private:
  enum class Shape { kIncomplete, kComplete, kBroken };
  void FeedFresh(unsigned char byte);
  void FeedCharacter(char32_t code_point);
  void FeedSequence(unsigned char byte);
  Shape ShapeOf(std::string_view sequence) const;
  void Emit(int code) { ready_.push_back(code); }

  std::map<std::string, int, std::less<>> sequences_;
  std::set<std::string, std::less<>> prefixes_;  // every proper prefix of a known sequence
  std::map<unsigned char, int> single_bytes_;
  bool utf8_;
  std::string pending_;  // an escape sequence begun, starting with Esc
  char32_t utf8_value_ = 0;
  int utf8_missing_ = 0;
  std::deque<int> ready_;
};

}  // namespace ui
