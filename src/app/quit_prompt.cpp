// The quit screen and the end of the program.
#include "app/program_exit.h"
#include "screens/common/screen_frame.h"
#include "app/startup.h"
#include "midi/midi_interface.h"
#include "ui/attributes.h"

namespace {
constexpr const char* kFarewell = "Thank You For Using The Tulvex Editor / Librarian!";
}

void QuitPrompt() {
  auto saved = OpenScreenFrame("<<< Quit Tulvex Editor / Librarian >>>", 17,
                               "[ F1 - Help ]  [ Y - Quit ]  [ N / ESC - Exit ]");
  ui::PrintAt(11, 25, ui::kAttrText, "Quit The Program? [Y,n]: ");
  ui::SetTextAttribute(ui::kAttrEntry);
  ui::MoveCursor(11, 50);
  int answer = ui::AskYesNo('Y');
  if (answer != 'Y') {
    LeaveScreen(std::move(saved), 0);
    return;
  }
  // No file is open while a menu runs; the bank goes without a question.
  StopMidiInterface();
  ui::RestoreScreen(std::move(saved));
  ui::CloseAllWindows();
  ui::RestoreScreen(TakeStartupScreen());
  ui::ShowCursor();
  ui::Refresh();
  ui::ActiveTerminal().Shutdown(kFarewell);
  EndProgram(0);
}
