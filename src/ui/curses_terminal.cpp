#define _XOPEN_SOURCE_EXTENDED 1
#include "ui/curses_terminal.h"

#include <curses.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "ui/codepage437.h"
#include "ui/curses_graphics.h"
#include "ui/key_codes.h"

namespace ui {

namespace {

bool curses_active = false;
bool cursor_style_set = false;  // the cursor shape was changed and is to be given back

// PC colour numbers (blue = 1, red = 4) to curses colour numbers (red = 1, blue = 4).
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

void OnFatalSignal(int signal_number) {
  CursesTerminal::RestoreAfterFailure();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void InstallSignalHandlers() {
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE})
    std::signal(s, OnFatalSignal);
  std::atexit(CursesTerminal::RestoreAfterFailure);
}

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

std::unique_ptr<CursesTerminal> CursesTerminal::Open(std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "tulvex: standard input and output must be a terminal";
    return nullptr;
  }
  std::setlocale(LC_ALL, "");
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "tulvex: TERM is not set; set it to your terminal's type (for example xterm-256color)";
    return nullptr;
  }
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    error = std::string("tulvex: the terminal type '") + term + "' is unknown or cannot be used";
    return nullptr;
  }
  set_term(screen);
  // A terminal that cannot place the cursor (TERM=dumb) would show a screen of blanks.
  char* cursor_address = tigetstr(const_cast<char*>("cup"));
  if (cursor_address == nullptr || cursor_address == reinterpret_cast<char*>(-1)) {
    endwin();
    delscreen(screen);
    error = std::string("tulvex: the terminal type '") + term +
            "' cannot place the cursor; set TERM to your terminal's type (for example xterm-256color)";
    return nullptr;
  }
  curses_active = true;
  InstallSignalHandlers();
  auto terminal = std::unique_ptr<CursesTerminal>(new CursesTerminal);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(25);
  terminal->SetUpColours();
  terminal->SetUpKeys();
  terminal->too_small_ = !terminal->LargeEnough();
  return terminal;
}

CursesTerminal::~CursesTerminal() { RestoreAfterFailure(); }

void CursesTerminal::RestoreAfterFailure() {
  if (!curses_active) return;
  curses_active = false;
  if (cursor_style_set) {
    char* style = tigetstr(const_cast<char*>("Ss"));
    if (style != nullptr && style != reinterpret_cast<char*>(-1)) putp(tparm(style, 0));
    std::fflush(stdout);
    cursor_style_set = false;
  }
  curs_set(1);
  endwin();
  std::fflush(stdout);
}

void CursesTerminal::SetUpColours() {
  if (!has_colors()) return;
  start_color();
  if (COLORS >= 16 && COLOR_PAIRS >= 129) {
    colour_mode_ = ColourMode::kSixteen;
    use_default_colors();  // resets to the plain state are then one short sequence
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 16; ++fg)
        init_pair(static_cast<short>(1 + bg * 16 + fg),
                  static_cast<short>(kCursesColour[fg & 7] + (fg & 8)), kCursesColour[bg]);
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    colour_mode_ = ColourMode::kEight;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 8; ++fg)
        if (bg * 8 + fg > 0 && bg * 8 + fg < COLOR_PAIRS)
          init_pair(static_cast<short>(bg * 8 + fg), kCursesColour[fg], kCursesColour[bg]);
    assume_default_colors(COLOR_BLACK, COLOR_BLACK);
  }
}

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

int CursesTerminal::AttributeFor(uint8_t pc, short& pair) const {
  int fg = pc & 0x0F, bg = (pc >> 4) & 0x07;
  int attributes = (pc & 0x80) ? A_BLINK : 0;
  switch (colour_mode_) {
    case ColourMode::kSixteen:
      pair = static_cast<short>(1 + bg * 16 + fg);
      break;
    case ColourMode::kEight:
      pair = static_cast<short>(bg * 8 + (fg & 7));
      if (pair >= COLOR_PAIRS) pair = 0;
      if (fg & 8) attributes |= A_BOLD;
      break;
    case ColourMode::kNone:
      // Without colours: light backgrounds become reverse, bright text bold, dark grey dim.
      pair = 0;
      if (bg > 1) attributes |= A_REVERSE;
      if (fg == 8) attributes |= A_DIM;
      else if (fg & 8) attributes |= A_BOLD;
      break;
  }
  return attributes;
}

bool CursesTerminal::LargeEnough() const { return LINES >= kScreenRows && COLS >= kScreenColumns; }

void CursesTerminal::ShowSizeNotice() {
  erase();
  char line[160];
  std::snprintf(line, sizeof line, "This terminal is %d x %d.", COLS, LINES);
  mvaddnstr(0, 0, line, COLS);
  std::snprintf(line, sizeof line, "Tulvex needs at least %d x %d: please enlarge it.",
                kScreenColumns, kScreenRows);
  mvaddnstr(1, 0, line, COLS);
  curs_set(0);
  refresh();
}

void CursesTerminal::Present(const ScreenImage& screen) {
  wanted_ = screen;
  if (text_held_) return;
  if (too_small_) {
    ShowSizeNotice();
    return;
  }
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      const Cell& cell = screen.cells[r][c];
      if (have_shown_ && shown_.cells[r][c] == cell) continue;
      short pair = 0;
      int attributes = AttributeFor(cell.attribute, pair);
      wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.character)), L'\0'};
      cchar_t wide;
      setcchar(&wide, glyph, static_cast<attr_t>(attributes), pair, nullptr);
      mvadd_wch(r, c, &wide);
    }
  }
  shown_ = screen;
  have_shown_ = true;
  if (screen.cursor_visible) {
    // The block cursor (insert mode in forms) where terminfo can set the shape, else the
    // "very visible" cursor.
    bool block = screen.cursor_shape == CursorShape::kBlock;
    char* style = tigetstr(const_cast<char*>("Ss"));
    if (style != nullptr && style != reinterpret_cast<char*>(-1)) {
      curs_set(1);
      // The user's own cursor until the first change; then a steady block or underline.
      if (block != shown_block_) {
        putp(tparm(style, block ? 2 : 4));
        std::fflush(stdout);
        cursor_style_set = true;
      }
    } else {
      curs_set(block ? 2 : 1);
    }
    shown_block_ = block;
  } else {
    curs_set(0);
  }
  // A hidden cursor need not be placed, which saves a move after every update.
  leaveok(stdscr, screen.cursor_visible ? FALSE : TRUE);
  if (screen.cursor_visible) move(screen.cursor_row, screen.cursor_column);
  refresh();
}

GraphicsPresenter* CursesTerminal::Graphics() {
  if (!HasColours()) return nullptr;
  if (!graphics_chosen_) {
    graphics_chosen_ = true;
    graphics_ = MakeCursesGraphics(*this);
  }
  return graphics_.get();
}

void CursesTerminal::ReleaseText() {
  text_held_ = false;
  too_small_ = !LargeEnough();  // the size may have changed while the picture was up
  erase();
  clearok(stdscr, TRUE);
  have_shown_ = false;
  Present(wanted_);
}

void CursesTerminal::DrawGlyph(int row, int column, char32_t glyph, uint8_t pc_attribute) {
  short pair = 0;
  int attributes = AttributeFor(pc_attribute, pair);
  wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
  cchar_t wide;
  setcchar(&wide, text, static_cast<attr_t>(attributes), pair, nullptr);
  mvadd_wch(row, column, &wide);
}

void CursesTerminal::HandleResize() {
  if (text_held_) return;  // the picture stays until its key; the text comes back in full then
  too_small_ = !LargeEnough();
  if (too_small_) {
    ShowSizeNotice();
    return;
  }
  // A new size: draw everything again.
  erase();
  clearok(stdscr, TRUE);
  have_shown_ = false;
  Present(wanted_);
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

void CursesTerminal::Beep() { beep(); }

void CursesTerminal::Shutdown(std::string_view farewell) {
  RestoreAfterFailure();
  char* clear = tigetstr(const_cast<char*>("clear"));
  char* cup = tigetstr(const_cast<char*>("cup"));
  if (clear != nullptr && clear != reinterpret_cast<char*>(-1)) putp(clear);
  if (cup != nullptr && cup != reinterpret_cast<char*>(-1)) putp(tparm(cup, 22, 0));
  std::fwrite(farewell.data(), 1, farewell.size(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

}  // namespace ui
