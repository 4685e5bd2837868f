#pragma once
// The platform layer under the kit: where the screen model is shown and keys come from.
// CursesTerminal is the user's terminal; HeadlessTerminal is the scripted test double.
#include <string_view>

#include "ui/screen_image.h"

namespace ui {

class GraphicsPresenter;

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the model; only what changed since the last call needs to reach the device.
  virtual void Present(const ScreenImage& screen) = 0;
  // The next key as a PC key code. timeout_ms < 0 waits for ever, 0 only looks;
  // -1 when no key came in time.
  virtual int ReadKey(int timeout_ms) = 0;
  virtual void Beep() = 0;
  // True when the device shows colours.
  virtual bool HasColours() const = 0;
  // Gives the device back as it was found, clears it and leaves `farewell` starting at column 1
  // of line 23 with the cursor at the start of line 24.
  virtual void Shutdown(std::string_view farewell) = 0;
  // The device's way of showing the 320 x 200 graphics screen; nullptr when it has none.
  virtual GraphicsPresenter* Graphics() { return nullptr; }
  // The display's size in cells; the standard screen's for a device without one of its own.
  virtual ScreenSize DisplaySize() const { return {}; }
  // From now on ReadKey gives key::kResize once after the display changed size, and the device
  // leaves the display blank until the next Present (which draws it all): the program draws
  // its screen again at the new size. Without this the device shows the same screen again.
  virtual void ReportSizeChanges() {}
  // Draws the whole display again from the model, as after a new size (Ctrl-L, when another
  // program wrote over it); a device that keeps no display of its own does nothing.
  virtual void RedrawDisplay() {}
};

}  // namespace ui
