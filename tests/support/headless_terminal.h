#pragma once
// The test double of the terminal: keys come from a script, the screen is kept for inspection.
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/headless_graphics.h"
#include "ui/terminal.h"

namespace ui {

// Thrown by a key wait when the script has no key left: it unwinds the screen under test.
struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("the key script ran out") {}
};

class HeadlessTerminal : public Terminal {
 public:
  // A key delivered to the next key wait (not thrown away by a discard of pending keys).
  void Press(int code);
  void Press(std::initializer_list<int> codes);
  // Characters typed one after the other, each delivered to a key wait.
  void Type(std::string_view text);
  // A key typed ahead: pending when the program looks, so a discard throws it away.
  void TypeAhead(int code);
  int PendingKeys() const { return static_cast<int>(keys_.size() + typed_ahead_.size()); }
  // The display takes `size` at this point of the script: a program that follows it reads
  // key::kResize there, another goes on to the next key.
  void PressResize(ScreenSize size);
  // The display's size from the start (the standard screen's unless set).
  void SetDisplaySize(ScreenSize size) { display_ = size; }

  void Present(const ScreenImage& screen) override;
  int ReadKey(int timeout_ms) override;
  void Beep() override { ++beeps_; }
  bool HasColours() const override { return colours_; }
  void Shutdown(std::string_view farewell) override;
  // The graphics display, present while the terminal has colours.
  GraphicsPresenter* Graphics() override { return colours_ ? &graphics_ : nullptr; }
  ScreenSize DisplaySize() const override { return display_; }
  void ReportSizeChanges() override { reports_size_changes_ = true; }
  const HeadlessGraphics& graphics() const { return graphics_; }

  void SetColours(bool colours) { colours_ = colours; }
  int beeps() const { return beeps_; }
  int presents() const { return presents_; }
  // The screen as it stood at each key wait that took a scripted key (a resize is one), in order.
  const std::vector<ScreenImage>& frames() const { return frames_; }
  const ScreenImage& last_frame() const { return last_; }
  bool shut_down() const { return shut_down_; }
  const std::string& farewell() const { return farewell_; }

 private:
  std::deque<int> keys_;
  std::deque<int> typed_ahead_;
  std::deque<ScreenSize> sizes_;  // of the resizes in the script, in order
  ScreenSize display_{};
  bool reports_size_changes_ = false;
  std::vector<ScreenImage> frames_;
  ScreenImage last_{};
  int beeps_ = 0;
  int presents_ = 0;
  bool colours_ = true;
  bool shut_down_ = false;
  std::string farewell_;
  HeadlessGraphics graphics_;
};

// Text of a screen row (characters only, code page 437 bytes) for tests.
std::string RowText(const ScreenImage& screen, int row, int column = 0, int length = 80);

}  // namespace ui
