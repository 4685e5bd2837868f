/*
 * Has an empty body, so a call writes nothing to disk.
 */
#include "files/save_bank.h"

void SaveBank() {}
