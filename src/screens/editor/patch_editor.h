#pragma once
// The main menu's Edit entry: choose a patch from the name list, then edit it in the parameter
// form until Esc.
void PatchEditor();
