#pragma once
// Text from outside (names in bank files, paths, archive members, tags) as the programs print it:
// a file can hold any bytes, and a control character sent to the user's terminal would be obeyed,
// so each is shown as a visible escape instead.
#include <string>
#include <string_view>

namespace sys {

// `text` with every control character (C0, DEL, and C1 written in UTF-8) and every byte that is
// not part of valid UTF-8 as "\xHH", a backslash as "\\"; the rest as it is.
std::string ShownText(std::string_view text);

}  // namespace sys
