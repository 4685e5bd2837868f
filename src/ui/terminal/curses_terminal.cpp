#define _XOPEN_SOURCE_EXTENDED 1
#include "ui/terminal/curses_terminal.h"

#include <curses.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "ui/terminal/graphics_choice.h"
#include "ui/terminal/terminal_signals.h"

namespace ui {

namespace {

bool curses_active = false;

std::string Capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
  return value;
}

}  // namespace

// Keeps the picture a presenter shows, to show it again after a new size or a suspension.
class PictureKeeper : public GraphicsPresenter {
 public:
  explicit PictureKeeper(std::unique_ptr<GraphicsPresenter> presenter)
      : presenter_(std::move(presenter)) {}
  void Show(const GraphicsImage& image) override {
    image_ = image;
    showing_ = true;
    presenter_->Show(image_);
  }
  void Hide() override {
    showing_ = false;
    presenter_->Hide();
  }
  void ShowAgain() {
    if (showing_) presenter_->Show(image_);
  }

 private:
  std::unique_ptr<GraphicsPresenter> presenter_;
  GraphicsImage image_;
  bool showing_ = false;
};

std::unique_ptr<CursesTerminal> CursesTerminal::Open(std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "standard input and output must be a terminal";
    return nullptr;
  }
  std::setlocale(LC_ALL, "");
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set; set it to your terminal's type (for example xterm-256color)";
    return nullptr;
  }
  termios found{};
  tcgetattr(STDIN_FILENO, &found);
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    error = std::string("the terminal type '") + term + "' is unknown or cannot be used";
    return nullptr;
  }
  set_term(screen);
  // A terminal that cannot place the cursor (TERM=dumb) would show a screen of blanks.
  char* cursor_address = tigetstr(const_cast<char*>("cup"));
  if (cursor_address == nullptr || cursor_address == reinterpret_cast<char*>(-1)) {
    endwin();
    delscreen(screen);
    error = std::string("the terminal type '") + term +
            "' cannot place the cursor; set TERM to your terminal's type (for example xterm-256color)";
    return nullptr;
  }
  curses_active = true;
  auto terminal = std::unique_ptr<CursesTerminal>(new CursesTerminal);
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);  // the KeyDecoder reads the sequences itself
  meta(stdscr, TRUE);
  terminal->found_modes_ = found;
  tcgetattr(STDIN_FILENO, &terminal->program_modes_);
  terminal->UpdateSize();
  const std::string style = Capability("Ss");
  if (!style.empty()) PrepareCursorShapeRestore(tparm(const_cast<char*>(style.c_str()), 0));
  InstallTerminalSignals();
  std::atexit(CursesTerminal::RestoreAfterFailure);
  terminal->SetUpColours();
  terminal->SetUpKeys();
  terminal->SetUpDirectOutput();
  return terminal;
}

CursesTerminal::~CursesTerminal() { RestoreAfterFailure(); }

void (*CursesTerminal::gone_handler_)() = nullptr;

void CursesTerminal::SetGoneHandler(void (*gone)()) { gone_handler_ = gone; }

void (*CursesTerminal::leave_handler_)() = nullptr;

void CursesTerminal::SetLeaveHandler(void (*leave)()) { leave_handler_ = leave; }

void CursesTerminal::RestoreAfterFailure() {
  if (!curses_active) return;
  curses_active = false;
  ForgetTerminalRestore();
  if (cursor_style_set_) {
    char* style = tigetstr(const_cast<char*>("Ss"));
    if (style != nullptr && style != reinterpret_cast<char*>(-1)) putp(tparm(style, 0));
    std::fflush(stdout);
    cursor_style_set_ = false;
    NoteCursorShapeChanged(false);
  }
  // Direct updates leave their colours in force; curses does not know of them.
  const std::string plain = Capability("sgr0");
  std::fwrite(plain.data(), 1, plain.size(), stdout);
  std::fflush(stdout);
  curs_set(1);
  endwin();
  std::fflush(stdout);
}

GraphicsPresenter* CursesTerminal::Graphics() {
  if (!HasColours()) return nullptr;
  if (!graphics_chosen_) {
    graphics_chosen_ = true;
    auto presenter = MakeTerminalGraphics(*this);
    if (presenter != nullptr) graphics_ = std::make_unique<PictureKeeper>(std::move(presenter));
  }
  return graphics_.get();
}

void CursesTerminal::ReleaseText() {
  text_held_ = false;
  RedrawAll();
}

void CursesTerminal::UpdateSize() {
  too_small_ = !LargeEnough();
  PlaceScreen();
  PrepareSignalRestore();
}

bool CursesTerminal::PlaceScreen() {
  // A larger display shows the screen in its middle; a smaller one its top left part.
  const int row = too_small_ ? 0 : std::max(0, (LINES - wanted_.rows()) / 2);
  const int column = too_small_ ? 0 : std::max(0, (COLS - wanted_.columns()) / 2);
  const bool moved = row != origin_row_ || column != origin_column_;
  origin_row_ = row;
  origin_column_ = column;
  return moved;
}

ScreenSize CursesTerminal::DisplaySize() const { return {LINES, COLS}; }

bool CursesTerminal::ClearAtCurrentSize(bool send_now) {
  UpdateSize();
  if (too_small_) {
    ShowSizeNotice();
    return false;
  }
  HandOverToCurses();
  erase();
  clearok(stdscr, TRUE);
  if (send_now) refresh();
  have_shown_ = false;
  return true;
}

void CursesTerminal::ClearForNewSize() { ClearAtCurrentSize(true); }

void CursesTerminal::RedrawAll() {
  // Sent now with direct updates, so that no later key wait of curses clears what they draw.
  if (!ClearAtCurrentSize(encoder_ != nullptr)) return;
  if (text_held_ && graphics_ != nullptr) {
    graphics_->ShowAgain();
    return;
  }
  Present(wanted_);
}

void CursesTerminal::PrepareSignalRestore() {
  std::string leave = Capability("sgr0");
  const std::string cup = Capability("cup");
  if (!cup.empty()) leave += tparm(const_cast<char*>(cup.c_str()), LINES - 1, 0);
  leave += Capability("cnorm");
  leave += Capability("rmcup");
  PrepareTerminalRestore(leave, found_modes_, program_modes_);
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
