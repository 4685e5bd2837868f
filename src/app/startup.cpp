/*
 * Sets up the display, the help, the MIDI interface and the first windows in a fixed order. The
 * screen found at start waits in one file-level pointer until TakeStartupScreen moves it out.
 */
#include "app/startup.h"

#include "screens/common/screen_frame.h"
#include "midi/audition.h"
#include "midi/midi_interface.h"
#include "ui/attributes.h"
#include "ui/help_service.h"
#include "ui/key_codes.h"

namespace {
std::unique_ptr<ui::SavedScreen> startup_screen;
}

// Moving out leaves the pointer null, so a second call returns null.
std::unique_ptr<ui::SavedScreen> TakeStartupScreen() { return std::move(startup_screen); }

void StartUp(ui::Terminal& terminal, int pacing_delay, int channel) {
  ui::InitialiseVideo(terminal);
  // Saved before the first OpenWindow, so that the copy holds none of the windows drawn below.
  startup_screen = ui::SaveScreen();
  ui::DefineHelp("TULVEX.HLP", key::kF1, ui::kAttrTitle, ui::kAttrEntry, ui::kAttrNone,
                 ui::kAttrNone, ShadowOnOpen);

  StartMidiInterface(pacing_delay);
  SetAuditionChannel(channel);

  ui::OpenWindow(0, 0, 23, 79, ui::kBorderNone, ui::kAttrBackground, ui::kAttrBackground);

  ui::OpenWindow(24, 0, 24, 79, ui::kBorderNone, ui::kAttrEntry, ui::kAttrEntry);
  ui::PrintAt(0, 1, ui::kAttrEntry, "[F1]=Help");
  ui::PrintCentred(0, ui::kAttrEntry, "Select Tulvex Function");
  ui::PrintAt(0, 67, ui::kAttrEntry, "Version  1.0");

  ui::OpenWindow(1, 12, 5, 67, ui::kBorderSingle, ui::kAttrTitle, ui::kAttrText);
  ShadowOnOpen();
  ui::PrintCentred(0, ui::kAttrText, "Welcome To The Prophet 600 Editor / Librarian");

  ui::HideCursor();
}
