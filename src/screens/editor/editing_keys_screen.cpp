/*
 * Shows a fixed page of key names over the parameter form until a key is pressed. It saves the
 * screen and opens a full-size window of its own instead of drawing into the form's, so leaving
 * closes that window and puts the earlier screen back. The text is a table of ready-made lines
 * whose columns are laid out with spaces, so a changed line must keep its width.
 */
#include "screens/editor/editing_keys_screen.h"

#include "screens/common/screen_frame.h"
#include "ui/attributes.h"
#include "ui/kit.h"

namespace {

// Each line is 76 characters.
constexpr const char* kLines[20] = {
    "                               Cursor Movement                              ",
    "                               ---------------                              ",
    "                   Ctrl-LeftArrow  - word left                              ",
    "                   Ctrl-RightArrow - word right                             ",
    "                   Home            - beginning of field                     ",
    "                   End             - end of line/field                      ",
    "                   Ctrl-Home       - beginning of first field               ",
    "                   Ctrl-End        - end of last field                      ",
    "                   Tab             - next field                             ",
    "                   Shift-Tab       - previous field                         ",
    "                                                                            ",
    "         Inserting and Deleting                   Other Editing Keys        ",
    "         ----------------------                   ------------------        ",
    " Ins             - toggle insert mode     Enter      - process current field",
    " Del             - delete character       Ctrl-Enter - process all fields   ",
    " BackSpace       - delete character left  Ctrl-R     - restore field        ",
    " Ctrl-BackSpace  - delete word left       Esc        - abort data entry     ",
    " Ctrl-T          - delete word right                                        ",
    " Ctrl-U          - delete to end of field                                   ",
    " Ctrl-Y          - delete to end of form                                    ",
};

}  // namespace

void EditingKeysScreen() {
  auto saved = ui::SaveScreen();
  ui::HideCursor();
  ui::OpenWindow(0, 0, 24, 79, ui::kBorderDoubleSides, ui::kAttrFrameBorder, ui::kAttrText);
  ui::TitleWindow("<<< Editing Keys For Data Entry >>>", ui::kTitleCentre, ui::kAttrTitle);
  ui::PrintOnBorder("[ Hit Any Key To Exit ]", ui::kBorderBottom, 29, ui::kAttrTitle);
  // The border leaves 23 rows of 78 columns inside the window. Lines of 76 characters end before
  // the right edge, and 20 of them starting on row 1 reach row 20, so the last line feed still
  // stays inside.
  ui::MoveCursor(1, 0);
  for (const char* line : kLines) {
    ui::PrintAtCursor(line);
    ui::PrintAtCursor("\n");
  }
  ui::WaitKey();
  // The key was already awaited above, hence wait 0. This exit also hides the cursor and disallows
  // Esc; the form's next pass sets both back.
  LeaveScreen(std::move(saved), 0);
}
