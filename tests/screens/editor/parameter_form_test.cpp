// The parameter form through the editor: layout, the range validators, and what each ending
// stores and drops.
#include "screens/editor/parameter_form.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bank/parameter_table_fixture.h"
#include "screens/editor/patch_editor.h"
#include "screens/editor/range_validators.h"
#include "editor_fixture.h"
#include "support/fixture_file.h"

namespace {

class ParameterFormTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    FillBank();
  }
  // Chooses patch 3 and then presses `keys` in the form; Esc at the end leaves the editor.
  bool Edit(std::vector<int> keys) {
    terminal.Type("3");
    terminal.Press(key::kEnter);
    for (int k : keys) terminal.Press(k);
    terminal.Press(key::kEsc);
    return Run(PatchEditor);
  }
  static int C(char ch) { return key::ForCharacter(static_cast<unsigned char>(ch)); }
  // Frames from the first one of the form on (the name list took two: "3" and Enter).
  const ui::ScreenImage& FormFrame(size_t i) const { return terminal.frames().at(2 + i); }
  static bool Shows(const ui::ScreenImage& frame, const std::string& text) {
    for (int row = 0; row < ui::kScreenRows; ++row)
      if (ui::RowText(frame, row).find(text) != std::string::npos) return true;
    return false;
  }
  static void ExpectCursorInNameField(const ui::ScreenImage& frame) {
    EXPECT_EQ(frame.cursor_row, ScreenRow(4));
    EXPECT_EQ(frame.cursor_column, ScreenColumn(9));
    EXPECT_EQ(frame.cells[ScreenRow(4)][ScreenColumn(9)].attribute, 64);
  }
  // Field text of parameter p on a frame, at the place the typed-up table gives it.
  static std::string Field(const ui::ScreenImage& frame, int p) {
    const TypedParameter& parameter = TypedParameterTable().at(p - 1);
    return ui::RowText(frame, ScreenRow(parameter.field_row), ScreenColumn(parameter.field_column), 3);
  }
  static void ExpectCursorInField(const ui::ScreenImage& frame, int p) {
    const TypedParameter& parameter = TypedParameterTable().at(p - 1);
    EXPECT_EQ(frame.cursor_row, ScreenRow(parameter.field_row)) << "parameter " << p;
    EXPECT_EQ(frame.cursor_column, ScreenColumn(parameter.field_column)) << "parameter " << p;
  }
};

TEST_F(ParameterFormTest, LayoutWithEveryFixedTextLabelAndField) {
  ASSERT_TRUE(Edit({}));
  const ui::ScreenImage& f = FormFrame(0);
  // The fixed texts as typed up by hand: "window" positions inside the border, "screen" ones on it.
  const std::vector<std::string> texts = fixture::Lines("screens/editor/fixtures/parameter_form_texts.txt");
  ASSERT_EQ(texts.size(), 17u);
  for (const std::string& line : texts) {
    SCOPED_TRACE(line);
    std::vector<std::string> entry = fixture::Fields(line);
    ASSERT_EQ(entry.size(), 3u);
    const bool on_border = entry[0].rfind("screen ", 0) == 0;
    ASSERT_TRUE(on_border || entry[0].rfind("window ", 0) == 0);
    auto [row, column] = fixture::Position(entry[0].substr(7));
    if (!on_border) {
      row = ScreenRow(row);
      column = ScreenColumn(column);
    }
    const int attribute = std::atoi(entry[1].c_str());
    const std::string text = fixture::QuotedText(entry[2]);
    const int length = static_cast<int>(text.size());
    EXPECT_EQ(Text(f, row, column, length), text);
    for (int i = 0; i < length; ++i) EXPECT_EQ(Attribute(f, row, column + i), attribute) << i;
  }
  // The name field is current; every parameter field shows its value in attribute 3.
  EXPECT_EQ(Text(f, ScreenRow(4), ScreenColumn(9), 10), "Patch 3   ");
  ExpectCursorInNameField(f);
  const std::vector<TypedParameter>& typed = TypedParameterTable();
  ASSERT_EQ(typed.size(), static_cast<size_t>(kParameterCount));
  for (const TypedParameter& parameter : typed) {
    SCOPED_TRACE("parameter " + std::to_string(parameter.number));
    const int label_row = ScreenRow(parameter.label_row), label_column = ScreenColumn(parameter.label_column);
    EXPECT_EQ(Text(f, label_row, label_column, 18), parameter.form_label);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(Attribute(f, label_row, label_column + i), 31) << i;
    const int field_row = ScreenRow(parameter.field_row), field_column = ScreenColumn(parameter.field_column);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Attribute(f, field_row, field_column + i), 3) << i;
  }
  EXPECT_EQ(Field(f, 1), "  5");
  EXPECT_EQ(Field(f, 2), "100");
  EXPECT_EQ(Field(f, 29), "  1");
  EXPECT_EQ(Field(f, 38), " 15");
  EXPECT_EQ(Field(f, 17), "  0");
}

TEST_F(ParameterFormTest, RangeValidatorsAtAndBeyondEachMaximum) {
  ui::OpenWindow(0, 0, 24, 79, ui::kBorderDoubleSides, 27, 31);
  for (int maximum : {1, 15, 31, 63, 127}) {
    ui::FieldValidator validate = RangeValidator(maximum);
    ASSERT_NE(validate, nullptr);
    char text[4];
    ValueToText(maximum, text);
    EXPECT_EQ(validate(text), 0) << maximum;
    EXPECT_EQ(validate("   "), 0) << maximum;
    EXPECT_EQ(validate("0  "), 0) << maximum;
    size_t frames = terminal.frames().size();
    ValueToText(maximum + 1, text);
    terminal.Press(key::kEnter);
    EXPECT_EQ(validate(text), 1) << maximum;
    ASSERT_EQ(terminal.frames().size(), frames + 1);
    std::string message = "Field Must Be 0 - " + std::to_string(maximum) + " Only!";
    EXPECT_TRUE(Shows(terminal.frames().back(), message)) << message;
    terminal.Press(key::kEnter);
    EXPECT_EQ(validate("999"), 1) << maximum;
  }
  EXPECT_EQ(RangeValidator(7), nullptr);
}

TEST_F(ParameterFormTest, EscStoresNothingAndRestoresTheScreen) {
  ui::PrintAt(3, 3, 7, "menu");
  const ui::ScreenImage before = Screen();
  const auto bank = PatchBank;
  ASSERT_TRUE(Edit({C('X'), key::kTab, C('9')}));
  EXPECT_EQ(PatchBank.records, bank.records);
  EXPECT_EQ(PatchBank.names, bank.names);
  EXPECT_EQ(Screen().cells, before.cells);
  EXPECT_FALSE(ui::EscapeAllowed());
}

TEST_F(ParameterFormTest, F10StoresAndTheFormComesBackFromTheBank) {
  ASSERT_TRUE(Edit({C('N'), C('E'), C('W'), key::kCtrlU, key::kTab, C('9'), key::kF10}));
  EXPECT_EQ(Name(3), "NEW       ");  // padded with blanks to 10
  EXPECT_EQ(PatchBank.names[3][10], '\0');
  EXPECT_EQ(Value(3, 1), 9);
  EXPECT_EQ(Value(3, 2), 100);
  const ui::ScreenImage& again = terminal.frames().back();
  EXPECT_EQ(Text(again, ScreenRow(4), ScreenColumn(9), 10), "NEW       ");
  EXPECT_EQ(Field(again, 1), "  9");
  ExpectCursorInNameField(again);
}

TEST_F(ParameterFormTest, F10WithoutChangesRewritesTheSameRecord) {
  const auto before = PatchBank.records[3];
  ASSERT_TRUE(Edit({key::kF10}));
  EXPECT_EQ(PatchBank.records[3], before);
  EXPECT_EQ(Name(3), "Patch 3   ");
}

TEST_F(ParameterFormTest, TooLargeValueKeepsTheCursorOnTabAndOnF10) {
  const auto bank = PatchBank;
  // Parameter 2 ("OSC B Amount 0-127"): 200, Tab; then F10; then Esc.
  ASSERT_TRUE(Edit({key::kTab, key::kTab, C('2'), C('0'), C('0'), key::kTab, key::kEnter,
                    key::kF10, key::kEnter}));
  // One frame per key: the error box is up at keys 6 and 8, the cursor back in the field at
  // keys 7 (F10) and 9 (the final Esc).
  ASSERT_EQ(terminal.frames().size(), 2u + 10u);
  EXPECT_TRUE(Shows(FormFrame(6), "Field Must Be 0 - 127 Only!"));
  for (size_t i : {7u, 9u}) {
    EXPECT_EQ(FormFrame(i).cursor_row, ScreenRow(8));
    EXPECT_EQ(FormFrame(i).cursor_column, ScreenColumn(22));
    EXPECT_EQ(Text(FormFrame(i), ScreenRow(8), ScreenColumn(22), 3), "200");
  }
  EXPECT_TRUE(Shows(FormFrame(8), "Field Must Be 0 - 127 Only!"));
  EXPECT_EQ(PatchBank.records, bank.records);
}

TEST_F(ParameterFormTest, EmptiedNumberIsStoredAsZero) {
  ASSERT_TRUE(Edit({key::kTab, key::kCtrlU, key::kF10}));
  EXPECT_EQ(Value(3, 1), 0);
  EXPECT_EQ(Field(terminal.frames().back(), 1), "  0");
}

TEST_F(ParameterFormTest, BothKeyboardFieldsSetDropsEveryChangeOfThePass) {
  const auto bank = PatchBank;
  // Name changed, then Keyboard 1/2 (parameter 30, eight fields before the last) set to 1.
  std::vector<int> keys = {C('Z'), key::kCtrlEnd};
  for (int i = 0; i < 8; ++i) keys.push_back(key::kShiftTab);
  keys.push_back(C('1'));
  for (int ending : {key::kF10, key::kF2, key::kCtrlEnter}) {
    PatchBank = bank;
    size_t first = terminal.frames().size();
    std::vector<int> pass = keys;
    pass.push_back(ending);
    pass.push_back(key::kEnter);  // dismisses the error box
    terminal.Type("3");
    terminal.Press(key::kEnter);
    for (int k : pass) terminal.Press(k);
    terminal.Press(key::kEsc);
    ASSERT_TRUE(Run(PatchEditor));
    const auto& frames = terminal.frames();
    EXPECT_TRUE(Shows(frames[frames.size() - 2], "One Filter Keyboard Field Must Be 0!")) << ending;
    EXPECT_FALSE(Shows(frames[frames.size() - 2], "Editing Keys For Data Entry")) << ending;
    const ui::ScreenImage& again = frames.back();
    EXPECT_EQ(Text(again, ScreenRow(4), ScreenColumn(9), 10), "Patch 3   ") << ending;
    EXPECT_EQ(Field(again, 29), "  1") << ending;
    EXPECT_EQ(Field(again, 30), "  0") << ending;
    ExpectCursorInNameField(again);
    EXPECT_EQ(PatchBank.records, bank.records) << ending;
    EXPECT_EQ(PatchBank.names, bank.names) << ending;
    EXPECT_GT(frames.size(), first);
  }
}

TEST_F(ParameterFormTest, F2ShowsTheKeysAndDropsTheChanges) {
  const auto bank = PatchBank;
  ASSERT_TRUE(Edit({key::kTab, C('9'), key::kF2, C('q')}));
  const auto& frames = terminal.frames();
  const ui::ScreenImage& keys = frames[frames.size() - 2];
  EXPECT_EQ(Text(keys, 0, 22, 35), "<<< Editing Keys For Data Entry >>>");
  EXPECT_FALSE(keys.cursor_visible);
  const ui::ScreenImage& again = frames.back();
  EXPECT_EQ(Field(again, 1), "  5");
  ExpectCursorInNameField(again);
  EXPECT_TRUE(again.cursor_visible);
  EXPECT_EQ(PatchBank.records, bank.records);
}

TEST_F(ParameterFormTest, F5StoresThenShowsTheGraph) {
  // VCF Attack (parameter 31): Ctrl-End to 38, then seven fields back.
  std::vector<int> keys = {key::kCtrlEnd};
  for (int i = 0; i < 7; ++i) keys.push_back(key::kShiftTab);
  keys.insert(keys.end(), {C('1'), C('2'), key::kF5, key::kEsc});
  ASSERT_TRUE(Edit(keys));
  EXPECT_EQ(Value(3, 31), 12);
  ASSERT_EQ(terminal.graphics().shown().size(), 1u);
  EXPECT_FALSE(terminal.graphics().showing());
  // The graph's key (Esc) ended only the graph; the form came back with the change.
  const ui::ScreenImage& again = terminal.frames().back();
  EXPECT_EQ(Field(again, 31), " 12");
  EXPECT_EQ(Text(again, 0, 19, 42), "<<< Prophet 600 Patch Parameter Screen >>>");
  ExpectCursorInNameField(again);
}

TEST_F(ParameterFormTest, F5WithoutColoursShowsTheMonitorMessageAndStillStores) {
  terminal.SetColours(false);
  ASSERT_TRUE(Edit({key::kTab, C('3'), key::kF5, key::kEnter}));
  EXPECT_EQ(Value(3, 1), 3);
  EXPECT_TRUE(terminal.graphics().shown().empty());
  const auto& frames = terminal.frames();
  // The box two rows below row 9, column 21 of the form's window.
  EXPECT_EQ(Text(frames[frames.size() - 2], ScreenRow(9) + 3, ScreenColumn(21) + 2, 36),
            "  You Do Not Have A Color Monitor!  ");
  ExpectCursorInNameField(frames.back());
}

TEST_F(ParameterFormTest, F9StoresBeforeTheAudition) {
  // No instrument: the audition fails after its request, the change is stored all the same.
  ASSERT_TRUE(Edit({key::kTab, C('8'), key::kF9, key::kEnter}));
  EXPECT_EQ(Value(3, 1), 8);
  const auto& frames = terminal.frames();
  EXPECT_TRUE(Shows(frames[frames.size() - 2], "Not Sys - Ex!  Error Reading Data!"));
  EXPECT_EQ(Field(frames.back(), 1), "  8");
  ExpectCursorInNameField(frames.back());
}

TEST_F(ParameterFormTest, ClearedNameOfPatchZeroEmptiesTheBankForTheAudition) {
  terminal.Type("0");
  terminal.Press({key::kEnter, key::kCtrlU, key::kF9, key::kEnter, key::kEsc});
  ASSERT_TRUE(Run(PatchEditor));
  EXPECT_TRUE(BankIsEmpty());
  const auto& frames = terminal.frames();
  EXPECT_TRUE(Shows(frames[frames.size() - 2], "  Empty Data Set!  Load Data ...  "));
  // Edit now refuses the bank.
  terminal.Press(key::kEnter);
  ASSERT_TRUE(Run(PatchEditor));
  EXPECT_TRUE(Shows(terminal.frames().back(), "  Empty Data Set!  Load Data ...  "));
}

TEST_F(ParameterFormTest, EnterInTheLastFieldAndCtrlEnterStore) {
  ASSERT_TRUE(Edit({key::kCtrlEnd, key::kHome, key::kCtrlU, C('4'), key::kEnter}));
  EXPECT_EQ(Value(3, 38), 4);
  ExpectCursorInNameField(terminal.frames().back());
  ASSERT_TRUE(Edit({key::kTab, C('6'), key::kCtrlEnter}));
  EXPECT_EQ(Value(3, 1), 6);
}

TEST_F(ParameterFormTest, EnterWalksTheFieldsInTheirOrder) {
  // Enter 11 times from the name: parameter 11, then 12 in the second column.
  std::vector<int> keys(12, key::kEnter);
  ASSERT_TRUE(Edit(keys));
  ExpectCursorInField(terminal.frames().back(), 12);
}

// Every field in its turn, in the order of the typed-up table: one above its range is refused with
// its range's message and the cursor stays; its maximum is taken and Tab goes on to the next field.
TEST_F(ParameterFormTest, EveryFieldTakesItsMaximumAndRefusesOneMore) {
  const std::vector<TypedParameter>& typed = TypedParameterTable();
  ASSERT_EQ(typed.size(), static_cast<size_t>(kParameterCount));
  struct Marks {
    size_t entered, refused, back, taken;  // form frames at those moments
  };
  std::vector<Marks> marks;
  std::vector<int> keys = {key::kTab};
  for (const TypedParameter& t : typed) {
    Marks m{};
    m.entered = keys.size();
    keys.push_back(key::kCtrlU);
    for (char c : std::to_string(t.maximum + 1)) keys.push_back(C(c));
    keys.push_back(key::kTab);
    m.refused = keys.size();
    keys.push_back(key::kEnter);  // dismisses the error box
    m.back = keys.size();
    keys.push_back(key::kCtrlU);
    for (char c : std::to_string(t.maximum)) keys.push_back(C(c));
    keys.push_back(key::kTab);
    m.taken = keys.size();
    marks.push_back(m);
  }
  ASSERT_TRUE(Edit(keys));
  ASSERT_EQ(terminal.frames().size(), 2 + keys.size() + 1);
  for (size_t i = 0; i < typed.size(); ++i) {
    const TypedParameter& t = typed[i];
    SCOPED_TRACE("parameter " + std::to_string(t.number) + " " + t.form_label);
    ExpectCursorInField(FormFrame(marks[i].entered), t.number);
    const std::string message = "Field Must Be 0 - " + std::to_string(t.maximum) + " Only!";
    EXPECT_TRUE(Shows(FormFrame(marks[i].refused), message));
    ExpectCursorInField(FormFrame(marks[i].back), t.number);
    char text[4];
    ValueToText(t.maximum, text);
    EXPECT_EQ(Field(FormFrame(marks[i].taken), t.number), text);
    if (HasFailure()) return;  // the keys after a fault land in other fields: one report is enough
  }
  ExpectCursorInNameField(FormFrame(marks.back().taken));  // Tab from the last field goes to the first
}

}  // namespace
