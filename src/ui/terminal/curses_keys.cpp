// Keys from the user's terminal: bytes read through ncurses (without its own key decoding) and
// handed to the KeyDecoder, which knows the terminal's terminfo sequences besides the built-in ones.
#define _XOPEN_SOURCE_EXTENDED 1
#include "ui/terminal/curses_terminal.h"

#include <curses.h>
#include <langinfo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ui/key_codes.h"
#include "ui/terminal/terminal_signals.h"

namespace ui {

namespace {

// How long the rest of a sequence may take after its Esc before a lone Esc counts as the key.
constexpr int kEscapeDelayMs = 25;

struct TerminfoKey {
  const char* name;
  int pc_code;
};

constexpr TerminfoKey kTerminfoKeys[] = {
    {"kcuu1", key::kUp},     {"kcud1", key::kDown},      {"kcub1", key::kLeft},
    {"kcuf1", key::kRight},  {"khome", key::kHome},      {"kend", key::kEnd},
    {"kfnd", key::kHome},    {"kslt", key::kEnd},        {"kpp", key::kPgUp},
    {"knp", key::kPgDn},     {"kich1", key::kIns},       {"kdch1", key::kDel},
    {"kbs", key::kBackspace}, {"kcbt", key::kShiftTab},  {"kent", key::kEnter},
    {"kf1", key::kF1},       {"kf2", key::kF2},          {"kf3", key::kF3},
    {"kf4", key::kF4},       {"kf5", key::kF5},          {"kf6", key::kF6},
    {"kf7", key::kF7},       {"kf8", key::kF8},          {"kf9", key::kF9},
    {"kf10", key::kF10},     {"kLFT5", key::kCtrlLeft},  {"kRIT5", key::kCtrlRight},
    {"kHOM5", key::kCtrlHome}, {"kEND5", key::kCtrlEnd},
};

}  // namespace

void CursesTerminal::SetUpKeys() {
  std::vector<KeySequence> named;
  for (const TerminfoKey& k : kTerminfoKeys) {
    char* sequence = tigetstr(const_cast<char*>(k.name));
    if (sequence != nullptr && sequence != reinterpret_cast<char*>(-1) && *sequence != '\0')
      named.push_back({sequence, k.pc_code});
  }
  const char* codeset = nl_langinfo(CODESET);
  decoder_ = KeyDecoder(named, codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0);
}

bool CursesTerminal::ResumeIfContinued() {
  if (!TakeRedrawRequest()) return false;
  // Back from a suspension: curses takes the terminal again, and everything is drawn anew.
  endwin();
  refresh();
  RedrawAll();
  return true;
}

int CursesTerminal::ReadKey(int timeout_ms) {
  for (;;) {
    ResumeIfContinued();
    int code = decoder_.Take();
    if (code >= 0) {
      if (too_small_) {
        // Nothing is shown, so no key can mean anything yet, but Esc and Ctrl-C leave.
        if (code == key::kEsc || code == key::ForControlLetter('C')) {
          RestoreAfterFailure();
          if (leave_handler_ != nullptr) leave_handler_();
          std::exit(0);
        }
        continue;
      }
      return code;
    }
    const bool waiting = decoder_.Waiting();
    timeout(waiting ? kEscapeDelayMs : timeout_ms);
    int ch = getch();
    if (ch == ERR) {
      if (waiting) {
        decoder_.Expire();
        continue;
      }
      if (timeout_ms >= 0) return -1;
      if (ResumeIfContinued()) continue;  // the wait was cut short by a SIGCONT
      // A wait without a time limit only fails when the terminal has gone (its input closed);
      // a signal may interrupt a wait now and then, so give it a few chances first.
      if (++failed_waits_ < kFailedWaitLimit) continue;
      RestoreAfterFailure();
      if (gone_handler_ != nullptr) gone_handler_();
      std::exit(1);
    }
    failed_waits_ = 0;
    if (ch == KEY_RESIZE) {
      // A program that follows the display draws its screen again at the new size.
      if (reports_size_changes_ && !text_held_) {
        ClearForNewSize();
        return key::kResize;
      }
      RedrawAll();
      continue;
    }
    // A key that means nothing to the program is passed over; when only looking, the look goes
    // on to what was typed after it, so that a discard of pending keys reaches them too.
    if (ch >= 0 && ch <= 0xFF) decoder_.Feed(static_cast<unsigned char>(ch));
  }
}

}  // namespace ui
