#pragma once
// How the program ends. Tests replace the ending so that a quit can be observed.

using ProgramEnding = void (*)(int status);
// nullptr restores the real ending (std::exit).
void SetProgramEnding(ProgramEnding ending);
[[noreturn]] void EndProgram(int status);
