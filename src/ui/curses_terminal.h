#pragma once
// The user's terminal through ncursesw: the screen model drawn as Unicode glyphs in colour,
// keys decoded into PC key codes.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ui/graphics_presenter.h"
#include "ui/terminal.h"

namespace ui {

class CursesTerminal : public Terminal {
 public:
  // Takes over the terminal; nullopt with `error` set when standard input is not a terminal or
  // the terminal type cannot be used.
  static std::unique_ptr<CursesTerminal> Open(std::string& error);
  ~CursesTerminal() override;

  void Present(const ScreenImage& screen) override;
  int ReadKey(int timeout_ms) override;
  void Beep() override;
  bool HasColours() const override { return colour_mode_ != ColourMode::kNone; }
  void Shutdown(std::string_view farewell) override;
  // Sixel or braille, chosen on first use; nullptr without colours.
  GraphicsPresenter* Graphics() override;

  // For the graphics presenters: while text is held, presents only remember the screen;
  // releasing it clears the terminal and draws the remembered screen again in full.
  void HoldText() { text_held_ = true; }
  void ReleaseText();
  // One character cell in a PC attribute, bypassing the screen model.
  void DrawGlyph(int row, int column, char32_t glyph, uint8_t pc_attribute);

  // Gives the terminal back without the farewell (fatal errors, signals).
  static void RestoreAfterFailure();

 private:
  enum class ColourMode { kNone, kEight, kSixteen };
  CursesTerminal() = default;
  void SetUpColours();
  void SetUpKeys();
  int AttributeFor(uint8_t pc_attribute, short& pair) const;
  bool LargeEnough() const;
  void ShowSizeNotice();
  void HandleResize();
  int Translate(int result, wint_t ch);

  ColourMode colour_mode_ = ColourMode::kNone;
  ScreenImage shown_{};
  ScreenImage wanted_{};
  bool have_shown_ = false;
  bool too_small_ = false;
  std::map<int, int> extra_keys_;
  int failed_waits_ = 0;
  static constexpr int kFailedWaitLimit = 100;
  bool text_held_ = false;
  bool shown_block_ = false;
  bool graphics_chosen_ = false;
  std::unique_ptr<GraphicsPresenter> graphics_;
};

}  // namespace ui
