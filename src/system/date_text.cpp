#include "system/date_text.h"

#include <ctime>

namespace sys {

std::string DateText(int64_t unix_time) {
  std::time_t time = static_cast<std::time_t>(unix_time);
  std::tm local{};
  localtime_r(&time, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace sys
