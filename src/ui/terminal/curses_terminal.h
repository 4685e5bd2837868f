#pragma once
// The user's terminal through ncursesw: the screen model drawn as Unicode glyphs in colour
// (curses_drawing.cpp), keys read as bytes and decoded into PC key codes (curses_keys.cpp).
#include <termios.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/graphics_presenter.h"
#include "ui/terminal.h"
#include "ui/terminal/key_decoder.h"
#include "ui/terminal/screen_update_encoder.h"
#include "ui/terminal/text_canvas.h"

namespace ui {

class PictureKeeper;

// The words of `text` in lines of at most `width` characters (a longer word cut at the width).
std::vector<std::string> WrappedLines(std::string_view text, int width);

class CursesTerminal : public Terminal, public TextCanvas {
 public:
  // Takes over the terminal; nullptr with `error` set to the reason (one line, unprefixed) when
  // standard input is not a terminal or the terminal type cannot be used.
  static std::unique_ptr<CursesTerminal> Open(std::string& error);
  ~CursesTerminal() override;

  void Present(const ScreenImage& screen) override;
  int ReadKey(int timeout_ms) override;
  void Beep() override;
  bool HasColours() const override { return colour_mode_ != ColourMode::kNone; }
  void Shutdown(std::string_view farewell) override;
  // Sixel, braille or half blocks, chosen on first use; nullptr without colours.
  GraphicsPresenter* Graphics() override;
  ScreenSize DisplaySize() const override;
  void ReportSizeChanges() override { reports_size_changes_ = true; }
  void RedrawDisplay() override { RedrawAll(); }

  // The canvas of the graphics presenters.
  void HoldText() override { text_held_ = true; }
  void ReleaseText() override;
  void ClearDisplay() override;
  void DrawGlyph(int row, int column, char32_t glyph, uint8_t pc_attribute) override;
  void Flush() override;
  void WriteRaw(std::string_view bytes) override;
  int OriginRow() const override { return origin_row_; }
  int OriginColumn() const override { return origin_column_; }

  // Gives the terminal back without the farewell (fatal errors, signals).
  static void RestoreAfterFailure();
  // What the program does once the terminal has gone (its input closed) and has been given
  // back: says so, in its own words. The program then ends with status 1.
  static void SetGoneHandler(void (*gone)());
  // What the program does when the user leaves (Esc or Ctrl-C) while the display is too small
  // for its screen, once the terminal has been given back: tidies up and says so in its own
  // words. The program then ends with status 0.
  static void SetLeaveHandler(void (*leave)());

 private:
  enum class ColourMode { kNone, kEight, kSixteen };
  CursesTerminal() = default;
  static void (*gone_handler_)();
  static void (*leave_handler_)();
  void SetUpColours();
  void SetUpKeys();
  // Updates written by the ScreenUpdateEncoder where the terminal speaks its sequences and the
  // locale is UTF-8; elsewhere curses draws.
  void SetUpDirectOutput();
  void PresentDirect(const ScreenImage& screen);
  // Before curses draws on the display itself: the pen back to plain, and the next direct
  // update draws everything.
  void HandOverToCurses();
  int AttributeFor(uint8_t pc_attribute, short& pair) const;
  bool LargeEnough() const;
  void ShowSizeNotice();
  // After a new size or a return from suspension: everything drawn again, the graphics picture
  // too while it shows, or the size notice.
  void RedrawAll();
  // The size, and where the screen stands in it.
  void UpdateSize();
  // Where the screen wanted stands on the display; true when that moved.
  bool PlaceScreen();
  // After a new size, for a program that draws its screen again: the display blank (or the size
  // notice) until the next Present.
  void ClearForNewSize();
  // The display blanked at its present size, sent at once when `send_now`; false (the size
  // notice shown instead) when the display is too small.
  bool ClearAtCurrentSize(bool send_now);
  // After a SIGCONT (or a SIGTSTP that did not stop): curses takes the terminal again and
  // everything is drawn anew; false when nothing of the kind happened.
  bool ResumeIfContinued();
  // The bytes that give the terminal back from a signal handler, for the present size.
  void PrepareSignalRestore();

  ColourMode colour_mode_ = ColourMode::kNone;
  ScreenImage shown_{};
  ScreenImage wanted_{};
  bool have_shown_ = false;
  bool too_small_ = false;
  bool reports_size_changes_ = false;
  int origin_row_ = 0, origin_column_ = 0;
  KeyDecoder decoder_;
  int failed_waits_ = 0;
  static constexpr int kFailedWaitLimit = 100;
  bool text_held_ = false;
  bool line_drawing_ = false;  // the locale has no UTF-8: frames in the terminal's line drawing
  bool shown_block_ = false;
  bool graphics_chosen_ = false;
  std::unique_ptr<PictureKeeper> graphics_;
  std::unique_ptr<ScreenUpdateEncoder> encoder_;
  termios found_modes_{}, program_modes_{};
  static inline bool cursor_style_set_ = false;  // the cursor shape was changed, to be given back
};

}  // namespace ui
