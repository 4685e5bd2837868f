#pragma once
// The audition's exchange: the instrument plays a record from its program 0 and gets its own
// program 0 back afterwards. Only the MIDI side: the caller shows that the note sounds and waits.
#include "bank/patch_bank.h"
#include "midi/bank_transfer.h"

// The MIDI channel (1 to 16, 1 unless set) of the program changes and the note; a channel outside
// 1 to 16 leaves it as it was.
void SetAuditionChannel(int channel);
int AuditionChannel();

// Fetches program 0 into the saved dump (its program number byte must be 0), writes `record`
// there, selects programs 99 and 0 and starts middle C. On a failed fetch nothing but the
// request has been sent (the result names the failure, program 0).
TransferResult StartAudition(const PatchRecord& record);
// Stops the note (five note offs) and writes the saved dump back into program 0.
void StopAudition();
