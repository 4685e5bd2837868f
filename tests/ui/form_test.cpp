// The kit's forms on the headless terminal: every editing key, pictures, the numeric
// conversion, validators, ending keys, Esc, help categories, attributes and the cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/headless_fixture.h"
#include "ui/form.h"

namespace {

// Three fields in a window at screen (1, 1): a 10-character name, then two 3-digit numbers.
class FormTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ui::SetFormInsertMode(false);
    ui::OpenWindow(0, 0, 24, 79, ui::kBorderDoubleSides, 27, 31);
    ui::AllowEscape(true);
  }
  void TearDown() override {
    ui::SetFormInsertMode(false);
    HeadlessTest::TearDown();
  }

  void Build(const char* name, const char* first, const char* second,
             ui::FieldValidator validator = nullptr) {
    Copy(name_.data(), name, name_.size());
    Copy(first_.data(), first, first_.size());
    Copy(second_.data(), second, second_.size());
    form_.Begin(3, 64);
    form_.AddField(4, 9, name_.data(), "XXXXXXXXXX", ui::kConversionNone, ui::kOpenWithText,
                   nullptr, 39);
    form_.AddField(8, 22, first_.data(), "%%%", ui::kConversionNumeric, ui::kOpenWithText,
                   validator, 1);
    form_.AddField(9, 22, second_.data(), "%%%", ui::kConversionNumeric, ui::kOpenWithText,
                   validator, 2);
  }
  static void Copy(char* buffer, const char* text, size_t size) {
    std::memset(buffer, 0, size);
    std::memcpy(buffer, text, std::min(std::strlen(text), size - 1));
  }
  // Reads the form to its end; -1 when the keys ran out first.
  int ReadForm() {
    int result = -1;
    Run([&] { result = form_.Read(); });
    return result;
  }

  ui::Form form_;
  std::array<char, 11> name_{};
  std::array<char, 4> first_{};
  std::array<char, 4> second_{};
};

struct EditCase {
  const char* what;
  std::vector<int> keys;  // typed characters are given as their character codes
  const char* name;
  const char* first;
  const char* second;
};

int Code(int k) { return k < 0x100 ? key::ForCharacter(static_cast<unsigned char>(k)) : k; }

TEST_F(FormTest, EditingKeysGiveTheseTexts) {
  using namespace key;
  const EditCase cases[] = {
      {"overwrite from the first character", {'A', 'B', 'C'}, "ABCLO     ", " 12", "  3"},
      {"insert after Ins", {kIns, 'X', 'Y'}, "XYHELLO   ", " 12", "  3"},
      {"Del", {kDel}, "ELLO      ", " 12", "  3"},
      {"End then BackSpace", {kEnd, kBackspace}, "HELL      ", " 12", "  3"},
      {"BackSpace at the first character does nothing", {kBackspace}, "HELLO     ", " 12", "  3"},
      {"Home after End", {kEnd, kHome, 'Q'}, "QELLO     ", " 12", "  3"},
      {"arrows move one character", {kRight, kRight, kLeft, 'Z'}, "HZLLO     ", " 12", "  3"},
      {"picture refuses characters", {'-', kTab, 'A', '.'}, "HELLO     ", " 12", "  3"},
      {"Tab, then a digit replaces the whole number", {kTab, '7'}, "HELLO     ", "  7", "  3"},
      {"then the next digits follow it", {kTab, '4', '5'}, "HELLO     ", " 45", "  3"},
      {"a key before the digit: overwrite as before", {kTab, kRight, '7'}, "HELLO     ", " 17", "  3"},
      {"Home, then a digit replaces the number", {kTab, kRight, kHome, '8'}, "HELLO     ", "  8", "  3"},
      {"Home in a name replaces nothing", {kRight, kHome, 'Q'}, "QELLO     ", " 12", "  3"},
      {"one digit replaces the number", {kTab, kTab, '5'}, "HELLO     ", " 12", "  5"},
      {"Enter moves to the next field", {kEnter, '4'}, "HELLO     ", "  4", "  3"},
      {"Shift-Tab from the first field wraps to the last", {kShiftTab, '9'}, "HELLO     ", " 12", "  9"},
      {"Tab from the last field wraps to the first", {kTab, kTab, kTab, 'J'}, "JELLO     ", " 12", "  3"},
      {"Ctrl-End: end of the last field", {kCtrlEnd, '4'}, "HELLO     ", " 12", " 34"},
      {"Ctrl-Home: beginning of the first field", {kTab, kEnd, kCtrlHome, 'Y'}, "YELLO     ", " 12", "  3"},
      {"insert in a number", {kTab, kIns, '9'}, "HELLO     ", "912", "  3"},
      {"BackSpace in a number", {kTab, kEnd, kBackspace}, "HELLO     ", "  1", "  3"},
      {"Ctrl-U: delete to end of field", {kRight, kRight, kCtrlU}, "HE        ", " 12", "  3"},
      {"Ctrl-Y: delete to end of form", {kRight, kCtrlY}, "H         ", "   ", "   "},
      {"Ctrl-R restores the field as it was entered", {'Z', 'Z', kCtrlR, 'M'}, "MELLO     ", " 12", "  3"},
      {"Ctrl-R in a number", {kTab, '9', '9', '9', kCtrlR}, "HELLO     ", " 12", "  3"},
  };
  for (const EditCase& c : cases) {
    Build("HELLO", " 12", "  3");
    for (int k : c.keys) terminal.Press(Code(k));
    terminal.Press(kCtrlEnter);
    ui::SetFormInsertMode(false);
    EXPECT_EQ(ReadForm(), 0) << c.what;
    EXPECT_EQ(std::string(name_.data()), c.name) << c.what;
    EXPECT_EQ(std::string(first_.data()), c.first) << c.what;
    EXPECT_EQ(std::string(second_.data()), c.second) << c.what;
  }
}

TEST_F(FormTest, WordKeys) {
  using namespace key;
  const EditCase cases[] = {
      {"Ctrl-Right then type", {kCtrlRight, 'X'}, "AB XD EF  ", "  0", "  0"},
      {"Ctrl-Right past the last word goes to the end", {kCtrlRight, kCtrlRight, kCtrlRight, 'X'},
       "AB CD EFX ", "  0", "  0"},
      {"Ctrl-Right in the blanks after the last word stays", {kEnd, kRight, kCtrlRight, 'X'},
       "AB CD EF X", "  0", "  0"},
      {"Ctrl-Left from the end", {kEnd, kCtrlLeft, kCtrlLeft, 'X'}, "AB XD EF  ", "  0", "  0"},
      {"Ctrl-T deletes the word right", {kCtrlRight, kCtrlT}, "AB EF     ", "  0", "  0"},
      {"Ctrl-BackSpace deletes the word left", {kEnd, kCtrlBackspace}, "AB CD     ", "  0", "  0"},
      {"Ctrl-BackSpace after blanks", {kCtrlRight, kCtrlRight, kCtrlBackspace}, "AB EF     ", "  0", "  0"},
  };
  for (const EditCase& c : cases) {
    Build("AB CD EF", "0", "0");
    for (int k : c.keys) terminal.Press(Code(k));
    terminal.Press(kCtrlEnter);
    EXPECT_EQ(ReadForm(), 0) << c.what;
    EXPECT_EQ(std::string(name_.data()), c.name) << c.what;
  }
}

TEST_F(FormTest, FullFieldRefusesInsertWithABeep) {
  Build("ABCDEFGHIJ", "1", "2");
  terminal.Press({key::kIns, key::ForCharacter('Z'), key::kCtrlEnter});
  int beeps = terminal.beeps();
  EXPECT_EQ(ReadForm(), 0);
  EXPECT_EQ(std::string(name_.data()), "ABCDEFGHIJ");
  EXPECT_EQ(terminal.beeps(), beeps + 1);
}

TEST_F(FormTest, OpeningTextIsPaddedToThePictureAndNumbersAreRightAligned) {
  Build("AB", "7", "12");
  EXPECT_EQ(std::string(name_.data()), "AB        ");
  terminal.Press(key::kCtrlEnter);
  EXPECT_EQ(ReadForm(), 0);
  EXPECT_EQ(std::string(first_.data()), "7  ");  // never entered, so never converted
  // The digits of an entered number are gathered right-aligned on leaving.
  Build("AB", "1 2", " 3 ");
  terminal.Press({key::kTab, key::kTab, key::kTab, key::kCtrlEnter});
  EXPECT_EQ(ReadForm(), 0);
  EXPECT_EQ(std::string(first_.data()), " 12");
  EXPECT_EQ(std::string(second_.data()), "  3");
}

TEST_F(FormTest, TextAgainstThePictureKeepsTheCursorOnTheFirstWrongCharacter) {
  // A name from elsewhere may hold characters the picture does not take.
  Build("AB-CD.", " 12", "  3");
  int beeps = terminal.beeps();
  terminal.Press({key::kTab, key::kCtrlEnter, key::kDel, key::kTab, key::kDel, key::kCtrlEnter});
  EXPECT_EQ(ReadForm(), 0);
  EXPECT_EQ(terminal.beeps(), beeps + 3);
  const auto& frames = terminal.frames();
  ASSERT_EQ(frames.size(), 6u);
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(frames[i].cursor_row, 5);
    EXPECT_EQ(frames[i].cursor_column, 10 + 2);
  }
  // Del took the "-", and the "." then held the cursor until it went too.
  EXPECT_EQ(frames[4].cursor_column, 10 + 4);
  EXPECT_EQ(std::string(name_.data()), "ABCD      ");
}

TEST_F(FormTest, CurrentFieldAttributeCursorAndInsertShape) {
  Build("HELLO", " 12", "  3");
  terminal.Press({key::kTab, key::ForCharacter('5'), key::kIns, key::kCtrlEnter});
  EXPECT_EQ(ReadForm(), 0);
  const auto& frames = terminal.frames();
  ASSERT_EQ(frames.size(), 4u);
  // Inside the window's border: field (4, 9) is screen (5, 10).
  EXPECT_EQ(Attribute(frames[0], 5, 10), 64);
  EXPECT_EQ(Attribute(frames[0], 9, 23), 3);
  EXPECT_EQ(frames[0].cursor_row, 5);
  EXPECT_EQ(frames[0].cursor_column, 10);
  EXPECT_EQ(frames[0].cursor_shape, ui::CursorShape::kUnderline);
  // After Tab: the number shows from the left edge while it is edited.
  EXPECT_EQ(Attribute(frames[1], 5, 10), 3);
  EXPECT_EQ(Attribute(frames[1], 9, 23), 64);
  EXPECT_EQ(Text(frames[1], 9, 23, 3), "12 ");
  EXPECT_EQ(frames[2].cursor_column, 24);
  EXPECT_EQ(frames[3].cursor_shape, ui::CursorShape::kBlock);
  // Afterwards every field is shown in the field attribute, the number (5, typed first over
  // 12, replaced it) right-aligned.
  EXPECT_EQ(Attribute(9, 23), 3);
  EXPECT_EQ(Text(9, 23, 3), "  5");
  EXPECT_EQ(Screen().cursor_shape, ui::CursorShape::kUnderline);
}

TEST_F(FormTest, EscGivesOneAndPutsEveryFieldBack) {
  Build("HELLO", " 12", "  3");
  terminal.Press({key::ForCharacter('X'), key::kTab, key::ForCharacter('9'), key::kEsc});
  EXPECT_EQ(ReadForm(), 1);
  EXPECT_EQ(std::string(name_.data()), "HELLO     ");
  EXPECT_EQ(std::string(first_.data()), " 12");
  EXPECT_EQ(Text(5, 10, 10), "HELLO     ");
  // Without the Esc switch the key does nothing.
  ui::AllowEscape(false);
  Build("HELLO", " 12", "  3");
  terminal.Press({key::kEsc, key::kCtrlEnter});
  EXPECT_EQ(ReadForm(), 0);
}

int accepted_up_to_15_calls = 0;
int AcceptUpTo15(const char* text) {
  ++accepted_up_to_15_calls;
  return ui::NumberFromField(text) <= 15 ? 0 : 1;
}

TEST_F(FormTest, RefusedFieldKeepsTheCursorOnItsFirstCharacter) {
  Build("HELLO", " 12", "  3", AcceptUpTo15);
  accepted_up_to_15_calls = 0;
  using namespace key;
  terminal.Press({kTab, ForCharacter('2'), ForCharacter('0'), kTab, ForCharacter('1'), kTab,
                  ForCharacter('9'), kCtrlEnter});
  EXPECT_EQ(ReadForm(), 0);
  const auto& frames = terminal.frames();
  // After the refused Tab: still in the field, on its first character, text from the left.
  ASSERT_GE(frames.size(), 5u);
  EXPECT_EQ(frames[4].cursor_row, 9);
  EXPECT_EQ(frames[4].cursor_column, 23);
  EXPECT_EQ(Text(frames[4], 9, 23, 3), "20 ");
  // "1" replaced the 2: 10 passes, then the cursor went on to the last field.
  EXPECT_EQ(std::string(first_.data()), " 10");
  EXPECT_EQ(std::string(second_.data()), "  9");
  EXPECT_EQ(accepted_up_to_15_calls, 3);
}

int flagged_reader_calls = 0;
int FlagF10(int& end_flag) {
  ++flagged_reader_calls;
  int code = ui::ReadKey();
  end_flag = code == key::kF10;
  return code;
}

TEST_F(FormTest, EndingKeyOfTheReaderEndsOnlyAnAcceptedField) {
  Build("HELLO", " 12", "  3", AcceptUpTo15);
  int ending_key = 0;
  form_.SetKeyReader(FlagF10, ending_key);
  flagged_reader_calls = 0;
  using namespace key;
  terminal.Press({kTab, ForCharacter('9'), ForCharacter('9'), kF10, ForCharacter('1'),
                  ForCharacter(' '), kF10});
  EXPECT_EQ(ReadForm(), 0);
  EXPECT_EQ(ending_key, kF10);
  EXPECT_EQ(flagged_reader_calls, 7);
  EXPECT_EQ(std::string(first_.data()), "  1");
  // Enter in the last field and Ctrl-Enter end the form too, and are the ending key.
  Build("HELLO", " 12", "  3");
  form_.SetKeyReader(FlagF10, ending_key);
  terminal.Press({kCtrlEnd, kEnter});
  EXPECT_EQ(ReadForm(), 0);
  EXPECT_EQ(ending_key, kEnter);
}

std::vector<int> categories_seen;
void RecordCategory() { categories_seen.push_back(ui::HelpCategory()); }

TEST_F(FormTest, HelpKeyShowsTheCurrentFieldsCategory) {
  ui::SetHelpHandler(RecordCategory, key::kF1);
  ui::SetHelpCategory(45);
  categories_seen.clear();
  Build("HELLO", " 12", "  3");
  terminal.Press({key::kF1, key::kTab, key::kF1, key::kTab, key::kF1, key::kCtrlEnter});
  EXPECT_EQ(ReadForm(), 0);
  EXPECT_EQ(categories_seen, (std::vector<int>{39, 1, 2}));
  EXPECT_EQ(ui::HelpCategory(), 45);
  EXPECT_EQ(std::string(name_.data()), "HELLO     ");  // help left the form as it was
}

TEST_F(FormTest, InsertModeLastsAcrossFieldsAndFormsUntilInsPressedAgain) {
  Build("HELLO", " 12", "  3");
  terminal.Press({key::kIns, key::kCtrlEnter});
  EXPECT_EQ(ReadForm(), 0);
  EXPECT_TRUE(ui::FormInsertMode());
  Build("HELLO", " 12", "  3");
  terminal.Press({key::ForCharacter('A'), key::kIns, key::ForCharacter('B'), key::kCtrlEnter});
  EXPECT_EQ(ReadForm(), 0);
  EXPECT_EQ(std::string(name_.data()), "ABELLO    ");
  EXPECT_FALSE(ui::FormInsertMode());
}

TEST_F(FormTest, RandomKeySequencesKeepEveryFieldWhole) {
  using namespace key;
  const int pool[] = {kLeft, kRight, kCtrlLeft, kCtrlRight, kHome, kEnd, kCtrlHome, kCtrlEnd,
                      kTab, kShiftTab, kUp, kDown, kEnter, kIns, kDel, kBackspace, kCtrlBackspace,
                      kCtrlT, kCtrlU, kCtrlY, kCtrlR, kF5, kPgUp, ForCharacter('a'),
                      ForCharacter('Z'), ForCharacter('5'), ForCharacter(' '), ForCharacter('-'),
                      ForCharacter('0')};
  std::mt19937 random(600);
  for (int round = 0; round < 500; ++round) {
    Build("AB 12 CD", "  7", "127");
    for (int i = 0; i < 40; ++i) {
      int k = pool[random() % std::size(pool)];
      if (k != kEnter) terminal.Press(k);  // Enter could end the form early
    }
    terminal.Press(kCtrlEnter);
    ASSERT_EQ(ReadForm(), 0) << round;
    ASSERT_EQ(std::strlen(name_.data()), 10u) << round;
    for (char ch : std::string(name_.data())) {
      ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(ch)) || ch == ' ') << round;
    }
    for (const auto* number : {&first_, &second_}) {
      std::string text(number->data());
      ASSERT_EQ(text.size(), 3u) << round;
      // Right-aligned digits: no blank after the first digit.
      size_t digit = text.find_first_not_of(' ');
      if (digit != std::string::npos) {
        EXPECT_EQ(text.find_first_not_of("0123456789", digit), std::string::npos)
            << round << " '" << text << "'";
      }
    }
    EXPECT_EQ(terminal.PendingKeys(), 0);
  }
}

}  // namespace

namespace {

TEST_F(FormTest, ADigitTypedFirstReplacesTheWholeNumber) {
  struct Case {
    const char* opening;
    const char* typed;
    const char* stored;
  };
  // 7 over 40 and 7 over 15 give 7 (not 70 or 75); 5 over 109 gives 5 (not 509).
  for (Case c : {Case{" 40", "7", "  7"}, Case{" 15", "7", "  7"}, Case{"109", "5", "  5"},
                 Case{"109", "52", " 52"}, Case{"  0", "127", "127"}}) {
    Build("HELLO", c.opening, "  3");
    terminal.Press(key::kTab);
    terminal.Type(c.typed);
    terminal.Press(key::kCtrlEnter);
    EXPECT_EQ(ReadForm(), 0);
    EXPECT_EQ(std::string(first_.data()), c.stored) << c.typed << " over " << c.opening;
  }
  // In insert mode as well; after the first digit, insert works as before.
  Build("HELLO", " 40", "  3");
  ui::SetFormInsertMode(true);
  terminal.Press(key::kTab);
  terminal.Type("71");
  terminal.Press({key::kHome, key::kRight, key::ForCharacter('9'), key::kCtrlEnter});
  EXPECT_EQ(ReadForm(), 0);
  // Home, then Right: the replacement is over, and 9 is inserted after the 7.
  EXPECT_EQ(std::string(first_.data()), "791");
}

}  // namespace
