#pragma once
// Tags a sound's name suggests ("Fat Bass 2" suggests bass): a table of tags and the name words
// that point to each. Suggestions are kept apart from the user's tags until taken or dropped.
#include <string>
#include <string_view>
#include <vector>

namespace library {

// The tags, in the table's order, that some word of `name` points to.
std::vector<std::string> SuggestedTags(std::string_view name);

}  // namespace library
