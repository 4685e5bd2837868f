#include "app/startup.h"

#include "app/screen_frame.h"
#include "midi/audition.h"
#include "midi/midi_port.h"
#include "ui/help_service.h"
#include "ui/key_codes.h"

namespace {
std::unique_ptr<ui::SavedScreen> startup_screen;
}

std::unique_ptr<ui::SavedScreen> TakeStartupScreen() { return std::move(startup_screen); }

void StartUp(ui::Terminal& terminal, int pacing_delay, int channel) {
  ui::InitialiseVideo(terminal);
  startup_screen = ui::SaveScreen();
  ui::DefineHelp("TULVEX.HLP", key::kF1, 78, 79, 0, 0, ShadowOnOpen);

  DrainInput();
  SetPacingDelay(static_cast<int16_t>(pacing_delay));
  SendCommand(kCommandUartMode);
  SetAuditionChannel(channel);

  ui::OpenWindow(0, 0, 23, 79, ui::kBorderNone, 42, 42);

  ui::OpenWindow(24, 0, 24, 79, ui::kBorderNone, 79, 79);
  ui::PrintAt(0, 1, 79, "[F1]=Help");
  ui::PrintCentred(0, 79, "Select Tulvex Function");
  ui::PrintAt(0, 67, 79, "Version  1.0");

  ui::OpenWindow(1, 12, 5, 67, ui::kBorderSingle, 78, 31);
  ShadowOnOpen();
  ui::PrintCentred(0, 31, "Welcome To The Prophet 600 Editor / Librarian");

  ui::HideCursor();
}
