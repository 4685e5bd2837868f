#pragma once
// The key reader of the parameter form: F2, F5, F9 and F10 end the form.

// Reads one key through the kit (the help key works as everywhere), sets end_flag to 1 for
// F2, F5, F9 and F10 and to 0 for every other key, and returns the key.
int FormKeyReader(int& end_flag);
