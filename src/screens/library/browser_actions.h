#pragma once
// What the library browser's function keys do to the marked sounds (or the one under the bar):
// hear, tag, favour, hide, export as a bank file, send to the instrument's programs. Each asks
// what it needs in a box and gives back a line for the status line ("" for none). `unlisted` of
// the sounds are marked but not in the list shown: the boxes and the line say so.
#include <string>
#include <vector>

#include "library/library.h"

// Enter / F9: plays the sound on the instrument, borrowing program 0, until a key is pressed.
void AuditionSound(const library::SoundRow& sound);
// F2: "+pad -old" (a word without a sign is added).
std::string ChangeTags(library::Library& library, const std::vector<library::SoundRow>& sounds,
                  int unlisted = 0);
// F3: favourite for all when the first is not one, else not for all.
std::string ToggleFavourite(library::Library& library, const std::vector<library::SoundRow>& sounds,
                  int unlisted = 0);
// F4: hides them (or shows them again when the first is hidden).
std::string ToggleHidden(library::Library& library, const std::vector<library::SoundRow>& sounds,
                  int unlisted = 0);
// Ctrl-Z: undoes the last change of the library (with `redo`, Ctrl-Y: redoes the last undone).
std::string UndoLastChange(library::Library& library, bool redo);
// F7: the sounds into patches 0 to n-1 of a new bank file, each under its library name.
std::string ExportSounds(const std::vector<library::SoundRow>& sounds, int unlisted = 0);
// F8: the sounds into consecutive programs from one the user gives, once the user has seen what
// they hold now (send_check.h); then each program received again and compared.
std::string UploadSounds(library::Library& library, const std::vector<library::SoundRow>& sounds,
                         int unlisted = 0);

// The words of a tag change: "+pad -old dark" adds pad and dark and removes old; false with a
// reason for a word that is only a sign.
bool ParseTagChange(const std::string& text, std::vector<std::string>& add,
                    std::vector<std::string>& remove, std::string& error);
// The bank the sounds make: patch n holds sounds[n] under its library name (at most 100).
PatchBankData BankOfSounds(const std::vector<library::SoundRow>& sounds);
