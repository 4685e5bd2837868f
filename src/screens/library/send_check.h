#pragma once
// F8's safeguards around a send. Before it: what the programs about to be overwritten hold now,
// by the newest snapshot of the instrument (or that nobody knows), with a snapshot to be taken
// first on request. After it: every program sent received again and compared with what was sent.
#include <span>
#include <string_view>

#include "library/library.h"
#include "midi/read_back.h"

// Shows what programs `first` to `first + count - 1` held at the newest snapshot above
// `question`; S receives a new snapshot into the library and shows that. True for Y; N, Enter and
// Esc give false.
bool ConfirmOverwrite(library::Library& library, int first, int count, std::string_view question);

// The programs the slots wrote, received again in a box that counts them, and compared.
ReadBackResult CheckSentPrograms(const PatchBankData& bank, std::span<const ProgramSlot> slots);
