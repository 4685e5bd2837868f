#include "print/print_patches.h"

void PrintPatches() {}
