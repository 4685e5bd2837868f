#pragma once
// A program run in a real terminal emulator: a pseudo-terminal read through libvterm.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

struct VTerm;
struct VTermScreen;

class VtermSession {
 public:
  // Starts `program` with `arguments` in a rows x columns terminal of type `term`, in `directory`,
  // with LANG and LC_ALL set to `locale`.
  VtermSession(const std::string& program, const std::vector<std::string>& arguments,
               int rows = 25, int columns = 80, const std::string& term = "xterm-256color",
               const std::string& directory = "", const std::string& locale = "C.UTF-8");
  ~VtermSession();
  VtermSession(const VtermSession&) = delete;
  VtermSession& operator=(const VtermSession&) = delete;

  // Reads what the program wrote for up to `milliseconds`.
  void Pump(int milliseconds);
  // Pumps until `text` shows on the screen (or on `row` when given); false after the timeout.
  bool WaitForText(const std::string& text, int row = -1, int timeout_ms = 5000);
  // The row as UTF-8 text, blanks for empty cells.
  std::string Row(int row);
  std::string ScreenText();
  // Colour indexes of a cell (-1 for the terminal's default colour).
  int Foreground(int row, int column);
  int Background(int row, int column);
  bool Blink(int row, int column);
  bool Reverse(int row, int column);
  bool Bold(int row, int column);
  int CursorRow();
  int CursorColumn();

  void Send(const std::string& bytes);
  void Resize(int rows, int columns);
  void Signal(int signal_number);
  // The terminal modes of the pseudo-terminal (its c_lflag: ECHO, ICANON and so on).
  unsigned LocalModes() const;
  // Pumps until the program ends; its wait status, or -1 after the timeout.
  int WaitForExit(int timeout_ms = 5000);
  // Everything the program wrote, raw.
  const std::string& Output() const { return output_; }
  // Bytes the program wrote since the last call.
  size_t TakeWrittenCount();

 private:
  int master_ = -1;
  pid_t child_ = -1;
  int status_ = -1;
  bool exited_ = false;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int rows_, columns_;
  std::string output_;
  size_t counted_ = 0;
};

// Keys as terminals send them.
namespace keys {
inline const std::string kEsc = "\x1b";
inline const std::string kEnter = "\r";
inline const std::string kDown = "\x1bOB";  // application cursor mode
inline const std::string kUp = "\x1bOA";
inline const std::string kF1 = "\x1bOP";
inline const std::string kF10 = "\x1b[21~";
}  // namespace keys
