#pragma once
// The soak's random keys: printable characters, the keys the screens act on, control keys and
// keys no screen knows, weighted so that every screen is reached and left again and again.
#include <array>
#include <cstdint>
#include <random>

#include "ui/key_codes.h"
#include "ui/terminal/key_decoder.h"

class SoakKeys {
 public:
  explicit SoakKeys(uint32_t seed) : random_(seed) {}

  // True one time in `n`.
  bool Chance(int n) { return Below(n) == 0; }

  int Next() {
    for (;;) {
      int code = decoder_.Take();
      if (code >= 0) return code;
      if (Below(100) >= 20) return NextCode();
      FeedBytes();
      code = decoder_.Take();
      if (code >= 0) return code;
      ++swallowed_;
    }
  }
  // Byte runs that went into the decoder and gave no key (swallowed, as they should be).
  uint64_t swallowed() const { return swallowed_; }

 private:
  // Bytes as a terminal sends them: a known sequence, one broken off or garbled, an Alt key, a
  // stray Esc, UTF-8 (whole or cut), then the escape delay passing.
  void FeedBytes() {
    auto known = ui::BuiltInKeySequences();
    std::string bytes(known[Below(static_cast<int>(known.size()))].bytes);
    switch (Below(6)) {
      case 0: break;                                                      // well formed
      case 1: bytes.resize(1 + Below(static_cast<int>(bytes.size()))); break;  // broken off
      case 2: bytes[Below(static_cast<int>(bytes.size()))] = static_cast<char>(Below(256)); break;
      case 3: bytes = std::string("\x1b") + static_cast<char>('a' + Below(26)); break;  // Alt key
      case 4: bytes = "\xc3\xa9"; bytes.resize(1 + Below(2)); break;      // UTF-8, maybe cut
      default:
        bytes = "\x1b[";
        for (int n = Below(12); n > 0; --n) bytes.push_back(static_cast<char>(Below(256)));
    }
    for (char ch : bytes) decoder_.Feed(static_cast<unsigned char>(ch));
    decoder_.Expire();
  }

  int NextCode() {
    int roll = Below(100);
    if (roll < 30) return key::ForCharacter(static_cast<unsigned char>(' ' + Below(95)));
    if (roll < 45) return key::ForCharacter(static_cast<unsigned char>('0' + Below(10)));
    if (roll < 85) return kNamed[Below(static_cast<int>(kNamed.size()))];
    if (roll < 92) return key::ForControlLetter(static_cast<char>('A' + Below(26)));
    if (roll < 97) return Below(0x10000);  // anything at all, as a broken terminal might give
    return key::ForCharacter(static_cast<unsigned char>(0x80 + Below(128)));
  }

  int Below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }

  static constexpr std::array<int, 40> kNamed = {
      key::kF1,        key::kF2,       key::kF3,     key::kF4,       key::kF5,     key::kF6,
      key::kF7,        key::kF8,       key::kF9,     key::kF10,      key::kF10,    key::kEsc,
      key::kEnter,     key::kEnter,    key::kEnter,  key::kCtrlEnter, key::kBackspace,
      key::kCtrlBackspace, key::kTab,  key::kShiftTab, key::kUp,     key::kDown,   key::kDown,
      key::kLeft,      key::kRight,    key::kHome,   key::kEnd,      key::kPgUp,   key::kPgDn,
      key::kIns,       key::kDel,      key::kCtrlLeft, key::kCtrlRight, key::kCtrlHome,
      key::kCtrlEnd,   key::kCtrlR,    key::kCtrlT,  key::kCtrlU,    key::kCtrlY,  key::kEsc,
  };
  std::mt19937 random_;
  ui::KeyDecoder decoder_;
  uint64_t swallowed_ = 0;
};
