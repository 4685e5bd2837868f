#pragma once
// The editor's second stage: the name and 38 parameters of the CurrentPatch in one form, with
// F2 keys, F5 graph, F9 hear, F10 store and Esc exit.
#include <memory>

#include "ui/kit.h"

// Runs until Esc, then leaves through the screen saved when the editor was entered.
void ParameterForm(std::unique_ptr<ui::SavedScreen> saved);
