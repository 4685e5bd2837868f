#pragma once
// The pacing wait after each byte sent to the interface, in microseconds, as the argument of a
// program's command line gives it.

// 1 or more is used (held at 32767); no argument, 0, a negative number or text give 500.
int ParsePacingDelay(const char* argument);
