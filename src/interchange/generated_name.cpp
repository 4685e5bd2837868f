#include "interchange/generated_name.h"

#include <cstdio>
#include <cstring>

namespace interchange {

PatchName GeneratedName(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "Patch %3d ", n % 1000);
  PatchName name{};
  std::memcpy(name.data(), text, kNameLength);
  return name;
}

}  // namespace interchange
