/*
 * Reads a key and compares it with the four form-ending keys to set the flag.
 */
#include "screens/editor/form_key_reader.h"

#include "ui/key_codes.h"
#include "ui/kit.h"

int FormKeyReader(int& end_flag) {
  int code = ui::ReadKey();
  end_flag = code == key::kF2 || code == key::kF5 || code == key::kF9 || code == key::kF10;
  return code;
}
