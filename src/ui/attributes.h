#pragma once
// The text attributes the screens use, by what they show. A PC text attribute: bits 0-3 the
// foreground colour, bits 4-6 the background, bit 7 blink.

namespace ui {

constexpr int kAttrNone = 0;                // no colour of its own (help references: their default)
constexpr int kAttrFieldValue = 3;          // a form field's value (cyan on black)
constexpr int kAttrPlainText = 7;           // light grey on black (the screen before any window)
constexpr int kAttrShadow = 8;              // the shadow under a window (dark grey on black)
constexpr int kAttrMenuHotCharacter = 14;   // a menu item's hot character (yellow on black)
constexpr int kAttrMenuItem = 15;           // a menu item's text (bright white on black)
constexpr int kAttrNameRuler = 19;          // the ruler under the patch name (cyan on blue)
constexpr int kAttrFrameBorder = 27;        // a screen frame's border (bright cyan on blue)
constexpr int kAttrMatchedLetter = 30;      // the letters a search matched (yellow on blue)
constexpr int kAttrText = 31;               // the normal text (bright white on blue)
constexpr int kAttrBackground = 42;         // the background behind every screen (bright green on green)
constexpr int kAttrBar = 52;                // menu selection bar, the Prophet 600 box (red on cyan)
constexpr int kAttrSketch = 59;             // a lit cell of a sketch (bright cyan on cyan)
constexpr int kAttrMatchedOnBar = 63;       // the letters a search matched, under the bar (bright white on cyan)
constexpr int kAttrCurrentField = 64;       // the field being edited (black on red)
constexpr int kAttrTitle = 78;              // titles, key lines, boxes, error text (yellow on red)
constexpr int kAttrEntry = 79;              // entries, prompts, the error box (bright white on red)
constexpr int kAttrBlinking = 159;          // a notice while something runs (blinking bright white on blue)

}  // namespace ui
