#define _XOPEN_SOURCE_EXTENDED 1
#include "ui/terminal/curses_terminal.h"

#include <curses.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "ui/terminal/graphics_choice.h"

namespace ui {

namespace {

bool curses_active = false;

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
  keypad(stdscr, FALSE);  // the KeyDecoder reads the sequences itself
  meta(stdscr, TRUE);
  terminal->SetUpColours();
  terminal->SetUpKeys();
  terminal->too_small_ = !terminal->LargeEnough();
  return terminal;
}

CursesTerminal::~CursesTerminal() { RestoreAfterFailure(); }

void CursesTerminal::RestoreAfterFailure() {
  if (!curses_active) return;
  curses_active = false;
  if (cursor_style_set_) {
    char* style = tigetstr(const_cast<char*>("Ss"));
    if (style != nullptr && style != reinterpret_cast<char*>(-1)) putp(tparm(style, 0));
    std::fflush(stdout);
    cursor_style_set_ = false;
  }
  curs_set(1);
  endwin();
  std::fflush(stdout);
}

GraphicsPresenter* CursesTerminal::Graphics() {
  if (!HasColours()) return nullptr;
  if (!graphics_chosen_) {
    graphics_chosen_ = true;
    graphics_ = MakeTerminalGraphics(*this);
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

void CursesTerminal::Beep() { beep(); }

void CursesTerminal::WriteRaw(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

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
