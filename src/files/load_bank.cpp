/*
 * Has an empty body, so a call leaves the bank unchanged.
 */
#include "files/load_bank.h"

void LoadBank() {}
