// The kit's reading of a text field: its number and whether it is blank.
#include "system/text_fields.h"
#include "ui/kit.h"

namespace ui {

int NumberFromField(const char* field) { return sys::ParseNumber(field); }

bool FieldIsBlank(const char* field) {
  for (const char* p = field; *p != '\0'; ++p)
    if (!sys::IsWhiteSpace(*p)) return false;
  return true;
}

}  // namespace ui
