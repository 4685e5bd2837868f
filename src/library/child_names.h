#pragma once
// The name a sound an operation made goes by until it is renamed: its parents' names ("Brass x
// Pad 3"), cut to fit the 10 places of a name, in the letters, digits and blanks a typed name may
// hold.
#include <string>
#include <vector>

namespace library {

// From the first two parents' names (as the library holds them) and the child's
// number in its run (none for 0). Without parents, `fallback` ("Init") stands for them.
std::string ChildName(const std::vector<std::string>& parent_names, int number,
                      const std::string& fallback = "Init");

}  // namespace library
