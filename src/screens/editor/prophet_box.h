#pragma once
// The decorative double-line box of the parameter form, rows 9 to 11 at column 31 of its window;
// the audition shows its note box in the same place and puts this one back afterwards.
#include "ui/attributes.h"

constexpr int kProphetBoxRow = 9;
constexpr int kProphetBoxColumn = 31;
constexpr int kProphetBoxAttribute = ui::kAttrBar;

void DrawProphetBox();
