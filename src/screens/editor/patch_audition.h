#pragma once
// F9 in the parameter form: hear patch n on the instrument, borrowing its program 0.

// Refuses an empty bank; otherwise starts the audition of record n, shows the note box until a
// key is pressed, puts the form's box back and stops the audition.
void AuditionPatch(int n);
