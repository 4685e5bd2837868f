#pragma once
// The soak's random keys: printable characters, the keys the screens act on, control keys and
// keys no screen knows, weighted so that every screen is reached and left again and again.
#include <array>
#include <cstdint>
#include <random>

#include "ui/key_codes.h"

class SoakKeys {
 public:
  explicit SoakKeys(uint32_t seed) : random_(seed) {}

  // True one time in `n`.
  bool Chance(int n) { return Below(n) == 0; }

  int Next() {
    int roll = Below(100);
    if (roll < 30) return key::ForCharacter(static_cast<unsigned char>(' ' + Below(95)));
    if (roll < 45) return key::ForCharacter(static_cast<unsigned char>('0' + Below(10)));
    if (roll < 85) return kNamed[Below(static_cast<int>(kNamed.size()))];
    if (roll < 92) return key::ForControlLetter(static_cast<char>('A' + Below(26)));
    if (roll < 97) return Below(0x10000);  // anything at all, as a broken terminal might give
    return key::ForCharacter(static_cast<unsigned char>(0x80 + Below(128)));
  }

 private:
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
};
