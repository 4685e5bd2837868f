// The browser's search line as a shell's line editor: each key's effect on the text and the
// cursor, and the history of earlier searches.
#include "screens/library/search_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/key_codes.h"

namespace {

// A line with its cursor written as "|": "bra|ss" is "brass" with the cursor before the first s.
SearchLine LineAt(const std::string& marked) {
  SearchLine line;
  const size_t cursor = marked.find('|');
  std::string text = marked;
  text.erase(cursor, 1);
  line.Set(text);
  for (size_t n = text.size(); n > cursor; --n) line.Edit(key::kLeft);
  return line;
}

std::string Marked(const SearchLine& line) {
  std::string text = line.text();
  text.insert(line.cursor(), "|");
  return text;
}

int Typed(char ch) { return key::ForCharacter(static_cast<unsigned char>(ch)); }

TEST(SearchLineTest, EachKeyEditsTheLineAndMovesTheCursorAsAShellsDoes) {
  struct Case {
    const char* before;
    std::vector<int> keys;
    const char* after;
  };
  const Case cases[] = {
      {"|", {Typed('p'), Typed('a'), Typed('d')}, "pad|"},
      {"pd|", {key::kLeft, Typed('a')}, "pa|d"},
      {"|pad", {key::kLeft}, "|pad"},
      {"pad|", {key::kRight}, "pad|"},
      {"p|ad", {key::kRight, key::kRight}, "pad|"},
      {"brass pad|", {key::kCtrlA}, "|brass pad"},
      {"|brass pad", {key::kCtrlE}, "brass pad|"},
      {"brass pad|", {key::kCtrlW}, "brass |"},
      {"brass pad  |", {key::kCtrlW}, "brass |"},
      {"brass |pad", {key::kCtrlW}, "|pad"},
      {"brass pad|", {key::kCtrlW, key::kCtrlW}, "|"},
      {"|brass", {key::kCtrlW}, "|brass"},
      {"tag:pad cut|off:100..", {key::kCtrlW}, "tag:pad |off:100.."},
      {"brass |pad", {key::kCtrlU}, "|pad"},
      {"brass |pad", {key::kCtrlK}, "brass |"},
      {"brass pad|", {key::kCtrlK}, "brass pad|"},
      {"bra|ss", {key::kBackspace}, "br|ss"},
      {"bra|ss", {key::kCtrlBackspace}, "br|ss"},
      {"|brass", {key::kBackspace}, "|brass"},
      {"bra|ss", {key::kDel}, "bra|s"},
      {"brass|", {key::kDel}, "brass|"},
      {"pad|", {key::kCtrlA, Typed('-')}, "-|pad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
    SearchLine line = LineAt(c.before);
    for (int code : c.keys) EXPECT_TRUE(line.Edit(code));
    EXPECT_EQ(Marked(line), c.after);
  }
  // The bar's keys and the actions are not the line's.
  for (int code : {key::kUp, key::kDown, key::kHome, key::kEnd, key::kPgUp, key::kEnter, key::kTab, key::kF2,
                   key::kCtrlL, key::kCtrlS, key::kCtrlP, key::kCtrlN}) {
    SearchLine line = LineAt("pa|d");
    EXPECT_FALSE(line.Edit(code)) << code;
    EXPECT_EQ(Marked(line), "pa|d");
  }
}

TEST(SearchLineTest, TheHistoryGivesEarlierSearchesAndComesBackToTheLineBeingTyped) {
  SearchLine line;
  line.Set("brass");
  line.Remember();
  line.Remember();  // the same line again is kept once
  line.Set("");
  line.Remember();  // an empty line is not kept
  line.Set("pad");
  line.Remember();
  line.Set("le");
  EXPECT_FALSE(line.walking());
  ASSERT_TRUE(line.Older());
  EXPECT_EQ(Marked(line), "pad|");
  EXPECT_TRUE(line.walking());
  ASSERT_TRUE(line.Older());
  EXPECT_EQ(line.text(), "brass");
  EXPECT_FALSE(line.Older());
  EXPECT_EQ(line.text(), "brass");
  ASSERT_TRUE(line.Newer());
  EXPECT_EQ(line.text(), "pad");
  ASSERT_TRUE(line.Newer());
  EXPECT_EQ(Marked(line), "le|");
  EXPECT_FALSE(line.walking());
  EXPECT_FALSE(line.Newer());

  // An edit ends the walk where it stands: the edited line is the one being typed.
  ASSERT_TRUE(line.Older());
  line.Edit(key::kBackspace);
  EXPECT_FALSE(line.walking());
  EXPECT_EQ(line.text(), "pa");
  ASSERT_TRUE(line.Older());
  EXPECT_EQ(line.text(), "pad");
  ASSERT_TRUE(line.Newer());
  EXPECT_EQ(line.text(), "pa");
}

TEST(SearchLineTest, TheHistoryKeepsTheLatestSearches) {
  SearchLine line;
  for (size_t n = 0; n <= SearchLine::kHistoryLength; ++n) {
    line.Set("s" + std::to_string(n));
    line.Remember();
  }
  line.Set("");
  size_t walked = 0;
  std::string oldest;
  while (line.Older()) {
    ++walked;
    oldest = line.text();
  }
  EXPECT_EQ(walked, 100u);
  EXPECT_EQ(oldest, "s1");
}

}  // namespace
