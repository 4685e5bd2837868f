/*
 * Has an empty body, so a call leaves every patch in place.
 */
#include "files/copy_and_swap.h"

void CopyAndSwap() {}
