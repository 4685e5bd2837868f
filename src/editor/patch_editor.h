#pragma once
// The main menu's Edit entry: choose a patch, then edit it in the parameter form.
void PatchEditor();
