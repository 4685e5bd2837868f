/*
 * Returns at once to the caller, with no effect on the bank.
 */
#include "editor/patch_editor.h"

void PatchEditor() {}
