#include "app/program_exit.h"

#include <cstdlib>

namespace {
ProgramEnding current_ending = nullptr;
}

void SetProgramEnding(ProgramEnding ending) { current_ending = ending; }

void EndProgram(int status) {
  if (current_ending != nullptr) current_ending(status);
  std::exit(status);
}
