#define _XOPEN_SOURCE_EXTENDED 1
#include "ui/terminal/curses_terminal.h"

#include <curses.h>

#include <cstdio>
#include <cstdlib>

#include "ui/codepage437.h"
#include "ui/key_codes.h"

namespace ui {

namespace {

struct KeyName {
  int curses_key;
  int pc_code;
};

constexpr KeyName kKeypad[] = {
    {KEY_UP, key::kUp},         {KEY_DOWN, key::kDown},       {KEY_LEFT, key::kLeft},
    {KEY_RIGHT, key::kRight},   {KEY_HOME, key::kHome},       {KEY_END, key::kEnd},
    {KEY_FIND, key::kHome},     {KEY_SELECT, key::kEnd},      {KEY_PPAGE, key::kPgUp},
    {KEY_NPAGE, key::kPgDn},    {KEY_IC, key::kIns},          {KEY_DC, key::kDel},
    {KEY_BACKSPACE, key::kBackspace}, {KEY_BTAB, key::kShiftTab}, {KEY_ENTER, key::kEnter},
    {KEY_F(1), key::kF1},       {KEY_F(2), key::kF2},         {KEY_F(3), key::kF3},
    {KEY_F(4), key::kF4},       {KEY_F(5), key::kF5},         {KEY_F(6), key::kF6},
    {KEY_F(7), key::kF7},       {KEY_F(8), key::kF8},         {KEY_F(9), key::kF9},
    {KEY_F(10), key::kF10},
};

// Modified keys that terminfo names, and the sequences xterm-like terminals send for them.
struct ModifiedKey {
  const char* terminfo_name;
  const char* sequence;
  int pc_code;
};

constexpr ModifiedKey kModifiedKeys[] = {
    {"kLFT5", "\033[1;5D", key::kCtrlLeft},   {"kRIT5", "\033[1;5C", key::kCtrlRight},
    {"kHOM5", "\033[1;5H", key::kCtrlHome},   {"kEND5", "\033[1;5F", key::kCtrlEnd},
    {nullptr, "\033[13;5u", key::kCtrlEnter}, {nullptr, "\033[27;5;13~", key::kCtrlEnter},
    // Terminals that ignore the keypad-transmit mode send the cursor keys in normal mode.
    {nullptr, "\033[A", key::kUp},            {nullptr, "\033[B", key::kDown},
    {nullptr, "\033[C", key::kRight},         {nullptr, "\033[D", key::kLeft},
    {nullptr, "\033[H", key::kHome},          {nullptr, "\033[F", key::kEnd},
    {nullptr, "\033OA", key::kUp},            {nullptr, "\033OB", key::kDown},
    {nullptr, "\033OD", key::kLeft},          {nullptr, "\033OC", key::kRight},
    {nullptr, "\033OH", key::kHome},          {nullptr, "\033OF", key::kEnd},
    {nullptr, "\033[5D", key::kCtrlLeft},     {nullptr, "\033[5C", key::kCtrlRight},
};

}  // namespace

void CursesTerminal::SetUpKeys() {
  int next_code = KEY_MAX + 1;
  for (const ModifiedKey& k : kModifiedKeys) {
    if (k.terminfo_name != nullptr) {
      char* sequence = tigetstr(const_cast<char*>(k.terminfo_name));
      if (sequence != nullptr && sequence != reinterpret_cast<char*>(-1)) {
        int code = key_defined(sequence);
        if (code > 0) {
          extra_keys_[code] = k.pc_code;
          continue;
        }
      }
    }
    int code = key_defined(k.sequence);
    if (code > 0) {
      if (!extra_keys_.count(code)) extra_keys_[code] = k.pc_code;
      continue;
    }
    if (code == 0 && define_key(k.sequence, next_code) == OK) extra_keys_[next_code++] = k.pc_code;
  }
}

int CursesTerminal::Translate(int result, wint_t ch) {
  if (result == KEY_CODE_YES) {
    int code = static_cast<int>(ch);
    for (const KeyName& k : kKeypad)
      if (k.curses_key == code) return k.pc_code;
    auto extra = extra_keys_.find(code);
    if (extra != extra_keys_.end()) return extra->second;
    return -1;
  }
  switch (ch) {
    case 27: return key::kEsc;
    case 13: return key::kEnter;
    case 10: return key::kCtrlEnter;
    case 9: return key::kTab;
    case 127: return key::kBackspace;
    case 8: return key::kCtrlBackspace;
    default: break;
  }
  if (ch >= 1 && ch <= 26) return key::ForControlLetter(static_cast<char>('A' + ch - 1));
  if (ch < 0x20) return -1;
  int byte = UnicodeToCp437(static_cast<char32_t>(ch));
  if (byte < 0) return -1;
  return key::ForCharacter(static_cast<unsigned char>(byte));
}

int CursesTerminal::ReadKey(int timeout_ms) {
  for (;;) {
    timeout(timeout_ms);
    wint_t ch = 0;
    int result = get_wch(&ch);
    if (result == ERR) {
      if (timeout_ms >= 0) return -1;
      // A wait without a time limit only fails when the terminal has gone (its input closed);
      // a signal may interrupt a wait now and then, so give it a few chances first.
      if (++failed_waits_ < kFailedWaitLimit) continue;
      RestoreAfterFailure();
      std::fputs("tulvex: the terminal has gone away\n", stderr);
      std::exit(1);
    }
    failed_waits_ = 0;
    if (result == KEY_CODE_YES && ch == KEY_RESIZE) {
      HandleResize();
      continue;
    }
    if (too_small_) continue;  // nothing is shown, so no key can mean anything yet
    // A key that means nothing to the program is passed over; when only looking, the look goes
    // on to what was typed after it, so that a discard of pending keys reaches them too.
    int code = Translate(result, ch);
    if (code >= 0) return code;
  }
}

}  // namespace ui
