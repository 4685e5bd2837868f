#pragma once
// F9 in the parameter form: hear patch n on the instrument, borrowing its program 0.

// Fetches program 0 into the saved dump, writes record n there, selects programs 99 and 0,
// plays middle C until a key is pressed, then writes the saved dump back into program 0.
void AuditionPatch(int n);
