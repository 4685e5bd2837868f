#include "library/suggested_tags.h"

#include <array>
#include <cctype>

namespace library {

namespace {

struct TagWords {
  const char* tag;
  std::array<const char*, 6> words;  // a name word that begins with one of these
};

constexpr TagWords kTable[] = {
    {"bass", {"bass", "sub", "bs", nullptr}},
    {"brass", {"brass", "brs", "horn", "trump", "tromb", "sax"}},
    {"pad", {"pad", "warm", "atmos", "ambien", nullptr}},
    {"lead", {"lead", "solo", "ld", nullptr}},
    {"string", {"string", "str", "violin", "cello", "ensem", nullptr}},
    {"organ", {"organ", "org", "b3", "church", nullptr}},
    {"bell", {"bell", "chime", "glock", "vibe", "marimb", "celest"}},
    {"fx", {"fx", "sfx", "effect", "noise", "wind", "zap"}},
    {"perc", {"perc", "drum", "kick", "snare", "tom", "hat"}},
    {"sync", {"sync", nullptr}},
    {"sweep", {"sweep", "swp", "wow", nullptr}},
    {"keys", {"piano", "pno", "clav", "rhodes", "wurli", "keys"}},
    {"pluck", {"pluck", "harp", "guitar", "gtr", "pizz", nullptr}},
    {"voice", {"voice", "vox", "choir", "vocal", nullptr}},
    {"flute", {"flute", "pipe", "recorder", "whistle", nullptr}},
    {"poly", {"poly", nullptr}},
};

std::vector<std::string> Words(std::string_view name) {
  std::vector<std::string> words;
  std::string word;
  for (char ch : name) {
    unsigned char c = static_cast<unsigned char>(ch);
    // A digit ends a word too: "Bass2" and "BRASS1" are the words bass and brass.
    if (std::isalpha(c)) {
      word += static_cast<char>(std::tolower(c));
    } else {
      if (!word.empty()) words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

}  // namespace

std::vector<std::string> SuggestedTags(std::string_view name) {
  std::vector<std::string> tags;
  std::vector<std::string> words = Words(name);
  for (const TagWords& entry : kTable) {
    bool found = false;
    for (const std::string& word : words)
      for (const char* start : entry.words)
        if (start != nullptr && word.rfind(start, 0) == 0) found = true;
    if (found) tags.push_back(entry.tag);
  }
  return tags;
}

}  // namespace library
