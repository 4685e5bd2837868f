// The screen update encoder against a real terminal emulator (libvterm): after every update the
// emulator shows the wanted cells in their colours with the cursor at its place, whatever
// changed, wherever the screen stands on the display; and a key costs the bytes it must.
#include <gtest/gtest.h>

#if __has_include(<vterm.h>)
#include <vterm.h>

#include <random>
#include <string>

#include "ui/codepage437.h"
#include "ui/terminal/screen_update_encoder.h"

namespace {

using ui::ColourDepth;
using ui::ScreenImage;
using ui::ScreenUpdateEncoder;

// The ANSI colour index of each PC colour 0 to 7 (PC blue is 1, ANSI blue 4).
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

class Display {
 public:
  Display(int rows, int columns) : rows_(rows), columns_(columns) {
    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~Display() { vterm_free(vt_); }
  void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  // Every difference between the display and `wanted` drawn at (top, left), as text.
  std::string Differences(const ScreenImage& wanted, int top, int left, ColourDepth depth) {
    std::string found;
    for (int r = 0; r < wanted.rows(); ++r) {
      for (int c = 0; c < wanted.columns(); ++c) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{top + r, left + c}, &cell);
        const ui::Cell& want = wanted.cells[r][c];
        const uint32_t glyph = cell.chars[0] == 0 ? U' ' : cell.chars[0];
        std::string where = "(" + std::to_string(r) + "," + std::to_string(c) + ") ";
        if (glyph != ui::Cp437ToUnicode(want.character)) found += where + "character\n";
        const int fg = want.attribute & 0x0F, bg = (want.attribute >> 4) & 0x07;
        if (!!cell.attrs.blink != !!(want.attribute & 0x80)) found += where + "blink\n";
        if (depth == ColourDepth::kNone) {
          if (!!cell.attrs.reverse != (bg > 1)) found += where + "reverse\n";
          if (!!cell.attrs.bold != (fg != 8 && (fg & 8))) found += where + "bold\n";
          continue;
        }
        const int want_fg = kAnsiOfPc[fg & 7] + (depth == ColourDepth::kSixteen && (fg & 8) ? 8 : 0);
        if (!VTERM_COLOR_IS_INDEXED(&cell.fg) || cell.fg.indexed.idx != want_fg)
          found += where + "foreground\n";
        if (!VTERM_COLOR_IS_INDEXED(&cell.bg) || cell.bg.indexed.idx != kAnsiOfPc[bg])
          found += where + "background\n";
        if (depth == ColourDepth::kEight && !!cell.attrs.bold != !!(fg & 8)) found += where + "bold\n";
      }
    }
    if (wanted.cursor_visible) {
      VTermPos cursor{};
      vterm_state_get_cursorpos(vterm_obtain_state(vt_), &cursor);
      if (cursor.row != top + wanted.cursor_row || cursor.col != left + wanted.cursor_column)
        found += "cursor\n";
    }
    return found;
  }

 private:
  int rows_, columns_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
};

// A few cells changed at random places, runs of them now and then, in few or many attributes.
void Change(ScreenImage& screen, std::mt19937& random) {
  std::uniform_int_distribution<int> row(0, screen.rows() - 1), column(0, screen.columns() - 1),
      byte(0, 255), count(1, 12), run(1, 30);
  const int changes = count(random);
  for (int i = 0; i < changes; ++i) {
    const int r = row(random), c = column(random), length = random() % 4 == 0 ? run(random) : 1;
    const uint8_t attribute = random() % 3 == 0 ? static_cast<uint8_t>(byte(random)) : 0x1F;
    for (int k = c; k < c + length && k < screen.columns(); ++k) {
      uint8_t ch = static_cast<uint8_t>(byte(random));
      if (ch < 0x20) ch = static_cast<uint8_t>('a' + ch);  // control pictures aside
      screen.cells[r][k] = ui::Cell{ch, attribute};
    }
  }
  screen.cursor_row = row(random);
  screen.cursor_column = column(random);
  screen.cursor_visible = random() % 4 != 0;
}

TEST(ScreenUpdateEncoder, EveryUpdateLeavesTheWantedCellsColoursAndCursor) {
  struct Case {
    ColourDepth depth;
    int display_rows, display_columns;
    ui::ScreenSize screen{};
  };
  // The standard screen on displays of its size and larger, and a screen as large as the display.
  for (Case c : {Case{ColourDepth::kSixteen, 25, 80}, Case{ColourDepth::kEight, 25, 80},
                 Case{ColourDepth::kNone, 25, 80}, Case{ColourDepth::kSixteen, 31, 101},
                 Case{ColourDepth::kSixteen, 40, 120, {40, 120}}}) {
    SCOPED_TRACE(std::to_string(c.display_rows) + "x" + std::to_string(c.display_columns) +
                 " depth " + std::to_string(static_cast<int>(c.depth)));
    const int top = (c.display_rows - c.screen.rows) / 2;
    const int left = (c.display_columns - c.screen.columns) / 2;
    Display display(c.display_rows, c.display_columns);
    display.Feed("\x1b[1;33;44mnoise left by another writer\x1b[10;70Hmore");
    ScreenUpdateEncoder encoder(c.depth);
    encoder.SetPlace(top, left, {c.display_rows, c.display_columns});
    std::mt19937 random(7);
    ScreenImage screen(c.screen);
    for (int update = 0; update < 300; ++update) {
      Change(screen, random);
      if (update == 150) encoder.Forget();  // as after a picture: everything drawn anew
      std::string bytes;
      encoder.Encode(screen, bytes);
      display.Feed(bytes);
      const std::string differences = display.Differences(screen, top, left, c.depth);
      ASSERT_EQ(differences, "") << "update " << update;
    }
  }
}

TEST(ScreenUpdateEncoder, TypingInAFieldCostsTheCharacterAndAtMostOneColourChange) {
  ScreenUpdateEncoder encoder(ColourDepth::kSixteen);
  encoder.SetPlace(0, 0, {25, 80});
  ScreenImage screen;
  screen.cells.Fill(ui::Cell{' ', 0x1F});
  screen.cursor_row = 4;
  screen.cursor_column = 10;
  std::string bytes;
  encoder.Encode(screen, bytes);
  // The field's colours come in with the first key, then each key is its character alone.
  screen.cells[4][10] = ui::Cell{'A', 0x40};
  screen.cursor_column = 11;
  bytes.clear();
  encoder.Encode(screen, bytes);
  EXPECT_EQ(bytes, "\x1b[30;41mA");
  screen.cells[4][11] = ui::Cell{'B', 0x40};
  screen.cursor_column = 12;
  bytes.clear();
  encoder.Encode(screen, bytes);
  EXPECT_EQ(bytes, "B");
  // A cursor step alone.
  screen.cursor_column = 11;
  bytes.clear();
  encoder.Encode(screen, bytes);
  EXPECT_EQ(bytes, "\b");
}

}  // namespace
#endif
