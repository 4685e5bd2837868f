// The main menu: ten entries, each one screen of the program.
#include <array>

#include "screens/common/screen_frame.h"
#include "app/startup.h"
#include "screens/editor/patch_editor.h"
#include "screens/files/copy_and_swap.h"
#include "screens/files/load_bank.h"
#include "screens/files/save_bank.h"
#include "screens/transfer/receive_bank.h"
#include "screens/transfer/upload_bank.h"
#include "screens/print/print_charts.h"
#include "screens/print/print_patches.h"
#include "ui/attributes.h"
#include "ui/menu.h"

namespace {

void Info() {}

struct MainMenuItem {
  int row;
  const char* text;
  char hot_character;
  int tag;
  ui::MenuAction action;
  int help_category;
};

constexpr std::array<MainMenuItem, 10> kItems = {{
    {1, "Receive ", 'R', 1, ReceiveBank, 40},
    {2, "Upload  ", 'U', 2, UploadBank, 41},
    {3, "Save    ", 'S', 3, SaveBank, 42},
    {4, "Load    ", 'L', 4, LoadBank, 43},
    {5, "Move    ", 'M', 5, CopyAndSwap, 44},
    {6, "Edit    ", 'E', 6, PatchEditor, 45},
    {7, "Print   ", 'P', 7, PrintPatches, 46},
    {8, "Charts  ", 'C', 8, PrintCharts, 47},
    {9, "Info    ", 'I', 9, Info, 48},
    {10, "Quit    ", 'Q', 10, QuitPrompt, 49},
}};

}  // namespace

void MainMenu() {
  ui::Menu menu;
  menu.Begin(8, 29, 21, 49, ui::kBorderDoubleTop, ui::kAttrTitle, ui::kAttrText,
             ShadowOnOpen);
  for (const MainMenuItem& item : kItems)
    menu.AddItem(item.row, 5, item.text, item.hot_character, item.tag, item.action,
                 item.help_category);
  menu.End(1, 10, 1, ui::kAttrMenuItem, ui::kAttrMenuHotCharacter, ui::kAttrBar);
  menu.Run();
  QuitPrompt();
}
