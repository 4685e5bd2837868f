// The help window: pages, page indicator, the cross-reference menu and the failure texts.
#include "ui/help_window.h"

#include <cctype>
#include <cstdio>

#include "ui/key_codes.h"
#include "ui/list_movement.h"

namespace ui {

namespace {

// A page of many more lines than the window holds has long scrolled its first lines away; beyond
// this many lines the rest of such a page is read but no longer printed.
constexpr int kMostShownLines = 200;
// More cross references than the window can show are not entries of the menu.
constexpr int kMostReferences = 512;

struct ReferenceEntry {
  int row = 0, column = 0;
  HelpReference reference;
};

struct PageReferences {
  std::array<ReferenceEntry, kMostReferences> entries{};
  int count = 0;
};

// The references of the page on the screen.
PageReferences page_references;

struct HelpColours {
  int window, text, entry, bar;
};

HelpColours ColoursOf(const HelpDefinition& definition) {
  int text = definition.text_attribute;
  int swapped = ((text & 0x07) << 4) | ((text >> 4) & 0x07);
  return {definition.window_attribute, text,
          definition.reference_attribute != kAttrNone ? definition.reference_attribute
                                                      : definition.window_attribute,
          definition.reference_bar_attribute != kAttrNone ? definition.reference_bar_attribute
                                                          : swapped};
}

// At the cursor like PrintAtCursor, but a bell byte in the text shows its glyph instead of beeping.
void PrintText(std::string_view text) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\a') continue;
    PrintAtCursor(text.substr(start, i - start));
    PrintAtCursor(" ");
    PrintAt(CursorRow(), CursorColumn() - 1, TextAttribute(), "\a");
    start = i + 1;
  }
  PrintAtCursor(text.substr(start));
}

void ShowFailure(std::string_view what, std::string_view detail) {
  PrintAtCursor(what);
  PrintText(detail);
  PrintAtCursor("\nPress a key to continue.");
  ReadKey();
}

// Prints the page that starts at the file's position, collecting its cross references; gives how
// the page ended.
HelpLineKind ShowPage(HelpFile& file, PageReferences& references) {
  references.count = 0;
  HelpLine line;
  ShownHelpLine shown;
  // A line's line feed moves to the next row only when another line follows, so that a page of
  // as many lines as the window has rows does not scroll its first line away.
  bool line_feed = false;
  for (int row = 0;;) {
    HelpLineKind kind = file.ReadLine(line);
    if (kind != HelpLineKind::kText) return kind;
    if (row == kMostShownLines) continue;
    ParseHelpMarkup(line.View(), shown);
    std::string_view text = shown.View();
    if (line_feed) PrintAtCursor("\n");
    line_feed = !text.empty() && text.back() == '\n';
    if (line_feed) text.remove_suffix(1);
    PrintText(text);
    for (int i = 0; i < shown.reference_count && references.count < kMostReferences; ++i)
      references.entries[references.count++] = {row, shown.references[i].column,
                                                shown.references[i]};
    ++row;
  }
}

void ShowPageIndicator(bool first, bool last, int attribute) {
  const char* indicator = first && last ? "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
                          : first       ? "\xC4\xC4\xC4\xC4\xC4PgDn"
                          : last        ? "\xC4\xC4\xC4\xC4\xC4PgUp"
                                        : "PgUp/PgDn";
  PrintOnBorder(indicator, kBorderBottom, kHelpIndicatorColumn, attribute);
}

void DrawEntry(const ReferenceEntry& entry, int attribute) {
  PrintAt(entry.row, entry.column, attribute, entry.reference.View());
}

int FirstCharacterOf(const ReferenceEntry& entry) {
  return std::toupper(static_cast<unsigned char>(entry.reference.text[0]));
}

// The menu of the page's cross references, first entry selected. Arrows, Tab, Home and End move the
// bar; Enter or an entry's first character chooses it (`chosen`, and Enter is given back). PgUp
// (not on the first page), PgDn (not on the last) and Esc end the menu and are given back.
int RunReferenceMenu(const PageReferences& references, bool first, bool last,
                     const HelpColours& colours, int& chosen) {
  int count = references.count;
  int selected = 0;
  for (int i = 0; i < count; ++i)
    DrawEntry(references.entries[i], i == selected ? colours.bar : colours.entry);
  for (;;) {
    int code = ReadKey();
    if (code == key::kEsc || code == key::kResize || (code == key::kPgUp && !first) ||
        (code == key::kPgDn && !last))
      return code;
    if (code == key::kEnter) {
      chosen = selected;
      return key::kEnter;
    }
    // Left and Shift-Tab move as Up does, Right and Tab as Down; the bar wraps at both ends.
    int movement = code;
    if (code == key::kLeft || code == key::kShiftTab) movement = key::kUp;
    if (code == key::kRight || code == key::kTab) movement = key::kDown;
    int next = MoveInList(selected, count, movement, ListEnds::kWrap);
    if (next == selected && key::CharacterOf(code) >= ' ') {
      int typed = std::toupper(key::CharacterOf(code));
      for (int i = 0; i < count; ++i) {
        if (FirstCharacterOf(references.entries[i]) == typed) {
          chosen = i;
          return key::kEnter;
        }
      }
    }
    if (next == selected) continue;
    DrawEntry(references.entries[selected], colours.entry);
    selected = next;
    DrawEntry(references.entries[selected], colours.bar);
  }
}

// Shows the category the file is positioned at, from its first page, until Esc.
void ShowCategory(HelpFile& file, const HelpColours& colours) {
  uint64_t start = file.Position();
  int page = 0;
  SetTextAttribute(colours.text);
  bool blank = true;  // the window has nothing on it yet
  for (;;) {
    if (!blank) ClearWindow(colours.window);
    blank = false;
    HelpLineKind end = ShowPage(file, page_references);
    bool last = end != HelpLineKind::kPageBreak;
    ShowPageIndicator(page == 0, last, colours.window);
    for (bool page_changed = false; !page_changed;) {
      int chosen = -1;
      int code = page_references.count > 0
                     ? RunReferenceMenu(page_references, page == 0, last, colours, chosen)
                     : ReadKey();
      if (code == key::kEsc || code == key::kResize) return;
      if (code == key::kEnter && chosen >= 0) {
        HelpReference reference = page_references.entries[chosen].reference;
        if (file.FindCategory(reference.View())) {
          start = file.Position();
        } else {
          ClearWindow(colours.window);
          ShowFailure("Help category not found:  ", reference.View());
          file.Seek(start);
        }
        page = 0;
        page_changed = true;
        continue;
      }
      int target = code == key::kPgUp ? page - 1 : code == key::kPgDn ? page + 1 : -1;
      if (target < 0) continue;
      // Going to a page counts its page breaks from the category's start; when the category ends
      // first, the page stays.
      file.Seek(start);
      if (file.SkipPages(target)) {
        page = target;
        page_changed = true;
      }
    }
  }
}

void ShowHelpText(const HelpDefinition& definition, HelpSourceOpener open, int category) {
  HelpColours colours = ColoursOf(definition);
  SetTextAttribute(colours.text);
  if (category == 0) {
    PrintAtCursor("No help category defined.\nPress a key to continue.");
    ReadKey();
    return;
  }
  std::unique_ptr<ByteSource> source = open(definition.file_name.data());
  if (!source) {
    ShowFailure("Help file not found:  ", definition.file_name.data());
    return;
  }
  HelpFile file(*source);
  if (!file.FindCategory(category)) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", category);
    ShowFailure("Help category not found:  ", number);
    return;
  }
  ShowCategory(file, colours);
}

}  // namespace

void ShowHelpWindow(const HelpDefinition& definition, HelpSourceOpener open) {
  int category = HelpCategory();
  bool escape = EscapeAllowed();
  AllowEscape(true);
  int a = definition.window_attribute;
  // Where it stands on the standard screen, moved to the middle of a larger one.
  const int down = (ScreenRows() - kScreenRows) / 2, across = (ScreenColumns() - kScreenColumns) / 2;
  if (OpenWindow(kHelpWindowTop + down, kHelpWindowLeft + across, kHelpWindowBottom + down,
                 kHelpWindowRight + across, kBorderSingle, a, a)) {
    TitleWindow("[ Help ]", kTitleCentre, a);
    if (definition.on_open != nullptr) definition.on_open();
    HideCursor();
    ShowHelpText(definition, open, category);  // the file is closed when this returns
    CloseWindow();
    ShowCursor();
  }
  AllowEscape(escape);
  SetHelpCategory(category);
}

}  // namespace ui
