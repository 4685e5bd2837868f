#pragma once
// The validators of the parameter fields: the value must lie between 0 and its maximum.
#include "ui/form.h"

// 0 when the text's number lies in 0 to `maximum`; otherwise the error box
// "Field Must Be 0 - <maximum> Only!" at the cursor and 1.
int CheckRange(const char* text, int maximum);
// The validator of the range 0 to `maximum` (1, 15, 31, 63 or 127); nullptr for any other.
ui::FieldValidator RangeValidator(int maximum);
