#include "vterm_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cstdlib>
#include <cstring>

namespace {

void ForwardReplies(const char* bytes, size_t length, void* user) {
  int fd = *static_cast<int*>(user);
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

VtermSession::VtermSession(const std::string& program, const std::vector<std::string>& arguments,
                           int rows, int columns, const std::string& term,
                           const std::string& directory, const std::string& locale)
    : rows_(rows), columns_(columns) {
  struct winsize size {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  const pid_t parent = getpid();
  child_ = forkpty(&master_, nullptr, nullptr, &size);
  if (child_ == 0) {
    // The program dies with the process that started it, even one killed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
    setenv("TERM", term.c_str(), 1);
    unsetenv("COLUMNS");
    unsetenv("LINES");
    setenv("LANG", locale.c_str(), 1);
    setenv("LC_ALL", locale.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  vt_ = vterm_new(rows, columns);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, ForwardReplies, &master_);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_reset(screen_, 1);
}

VtermSession::~VtermSession() {
  if (child_ > 0 && !exited_) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (vt_ != nullptr) vterm_free(vt_);
}

void VtermSession::Pump(int milliseconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    end - std::chrono::steady_clock::now())
                                    .count());
    if (left < 0) left = 0;
    struct pollfd p {master_, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) return;
    char buffer[8192];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return;
    output_.append(buffer, static_cast<size_t>(n));
    vterm_input_write(vt_, buffer, static_cast<size_t>(n));
    if (left == 0) return;
  }
}

bool VtermSession::WaitForText(const std::string& text, int row, int timeout_ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < end) {
    std::string where = row >= 0 ? Row(row) : ScreenText();
    if (where.find(text) != std::string::npos) return true;
    Pump(20);
  }
  std::string where = row >= 0 ? Row(row) : ScreenText();
  return where.find(text) != std::string::npos;
}

std::string VtermSession::Row(int row) {
  std::string out;
  for (int c = 0; c < columns_; ++c) {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, c}, &cell);
    if (cell.chars[0] == 0) {
      out.push_back(' ');
    } else {
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
        AppendUtf8(out, cell.chars[i]);
    }
    if (cell.width > 1) c += cell.width - 1;
  }
  return out;
}

std::string VtermSession::ScreenText() {
  std::string out;
  for (int r = 0; r < rows_; ++r) out += Row(r) + "\n";
  return out;
}

static int ColourIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return 1000 + colour.rgb.red * 65536 + colour.rgb.green * 256 + colour.rgb.blue;
}

int VtermSession::Foreground(int row, int column) {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  return ColourIndex(cell.fg, true);
}

int VtermSession::Background(int row, int column) {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  return ColourIndex(cell.bg, false);
}

bool VtermSession::Blink(int row, int column) {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  return cell.attrs.blink != 0;
}

bool VtermSession::Reverse(int row, int column) {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  return cell.attrs.reverse != 0;
}

bool VtermSession::Bold(int row, int column) {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  return cell.attrs.bold != 0;
}

int VtermSession::CursorRow() {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row;
}

int VtermSession::CursorColumn() {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col;
}

void VtermSession::Send(const std::string& bytes) {
  ForwardReplies(bytes.data(), bytes.size(), &master_);
}

void VtermSession::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vt_, rows, columns);
  struct winsize size {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

void VtermSession::Signal(int signal_number) { kill(child_, signal_number); }

unsigned VtermSession::LocalModes() const {
  termios modes{};
  if (tcgetattr(master_, &modes) != 0) return 0;
  return static_cast<unsigned>(modes.c_lflag);
}

int VtermSession::WaitForExit(int timeout_ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!exited_ && std::chrono::steady_clock::now() < end) {
    Pump(20);
    int status = 0;
    if (waitpid(child_, &status, WNOHANG) == child_) {
      exited_ = true;
      status_ = status;
      Pump(50);
    }
  }
  return exited_ ? status_ : -1;
}

size_t VtermSession::TakeWrittenCount() {
  size_t n = output_.size() - counted_;
  counted_ = output_.size();
  return n;
}
