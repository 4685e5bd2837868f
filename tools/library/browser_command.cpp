#include "browser_command.h"

#include <langinfo.h>

#include <cstring>
#include <iostream>

#include "library_tool.h"
#include "midi/audition.h"
#include "midi/backends/none_backend.h"
#include "midi/midi_interface.h"
#include "midi/midi_port.h"
#include "screens/common/help_location.h"
#include "screens/common/screen_frame.h"
#include "screens/library/browser_glyphs.h"
#include "screens/library/browser_help.h"
#include "screens/library/library_browser.h"
#include "ui/attributes.h"
#include "ui/help_service.h"
#include "ui/key_codes.h"
#include "ui/kit.h"
#include "ui/terminal/curses_terminal.h"
#include "voice/output/sound_player.h"

namespace library_tool {

namespace {

// Esc or Ctrl-C while the terminal is too small: the interface out of UART mode, as at F10.
void LeaveTooSmall() {
  StopMidiInterface();
  std::cerr << "tulvex-library: left: the terminal is smaller than 80 x 25\n";
}
// The browser's model: the software voice, a held C4 of a second and its release.
class VoicePreview : public SoundPreview {
 public:
  std::string Play(const PatchRecord& record) override {
    return player_.Play(record, voice::HeldChord({60}, 1.0));
  }
  void Stop() override { player_.Stop(); }

 private:
  voice::SoundPlayer player_;
};

}  // namespace

int RunBrowser(const std::string& library_option, const MidiOptions& midi, bool ascii, std::ostream& err) {
  // A first start makes the library (the browser's first screen says how to fill it).
  std::unique_ptr<library::Library> library =
      OpenLibrary(library_option, library::OpenMode::kCreate, err);
  if (!library) return 1;
  if (!StartInterface(midi, err)) return 1;
  FindHelpBesideTheProgram();
  std::string error;
  auto terminal = ui::CursesTerminal::Open(error);
  if (!terminal) return Report(err, error);
  ui::CursesTerminal::SetLeaveHandler(LeaveTooSmall);
  // The terminal has set the locale: without UTF-8 its fonts hold no PC signs.
  const char* codeset = nl_langinfo(CODESET);
  UseAsciiGlyphs(ascii || codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0);

  ui::InitialiseVideo(*terminal);
  ui::DefineHelp(kBrowserHelpFile, key::kF1, ui::kAttrTitle, ui::kAttrEntry, ui::kAttrNone,
                 ui::kAttrNone, ShadowOnOpen);
  VoicePreview preview;
  // --midi none, or no device found: Enter plays the model.
  const bool instrument = dynamic_cast<NoneBackend*>(&ActiveMidiBackend()) == nullptr;
  RunLibraryBrowser(*library, {&preview, instrument});

  // As tulvex's quit: the interface reset, out of UART mode.
  StopMidiInterface();
  ui::CloseAllWindows();
  ui::ShowCursor();
  ui::Refresh();
  terminal->Shutdown("");
  return 0;
}

}  // namespace library_tool
