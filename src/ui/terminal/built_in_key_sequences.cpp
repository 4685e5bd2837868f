// The escape sequences that common terminals send for the keys the program uses, whatever their
// terminfo entries say.
#include "ui/key_codes.h"
#include "ui/terminal/key_decoder.h"

namespace ui {

namespace {

constexpr KeySequence kBuiltIn[] = {
    // Cursor keys: normal mode (CSI) and application mode (SS3).
    {"\033[A", key::kUp}, {"\033[B", key::kDown}, {"\033[C", key::kRight}, {"\033[D", key::kLeft},
    {"\033OA", key::kUp}, {"\033OB", key::kDown}, {"\033OC", key::kRight}, {"\033OD", key::kLeft},
    // Home and End: xterm both modes, VT220 and tmux/screen/Linux console, rxvt.
    {"\033[H", key::kHome}, {"\033OH", key::kHome}, {"\033[1~", key::kHome}, {"\033[7~", key::kHome},
    {"\033[F", key::kEnd}, {"\033OF", key::kEnd}, {"\033[4~", key::kEnd}, {"\033[8~", key::kEnd},
    // The VT220 editing keys.
    {"\033[2~", key::kIns}, {"\033[3~", key::kDel}, {"\033[5~", key::kPgUp}, {"\033[6~", key::kPgDn},
    // F1 to F4: xterm (SS3), rxvt and VT220 style, the Linux console (F1 to F5 as CSI [ letter).
    {"\033OP", key::kF1}, {"\033OQ", key::kF2}, {"\033OR", key::kF3}, {"\033OS", key::kF4},
    {"\033[11~", key::kF1}, {"\033[12~", key::kF2}, {"\033[13~", key::kF3}, {"\033[14~", key::kF4},
    {"\033[[A", key::kF1}, {"\033[[B", key::kF2}, {"\033[[C", key::kF3}, {"\033[[D", key::kF4},
    {"\033[[E", key::kF5},
    // F5 to F10, the same on all of them.
    {"\033[15~", key::kF5}, {"\033[17~", key::kF6}, {"\033[18~", key::kF7}, {"\033[19~", key::kF8},
    {"\033[20~", key::kF9}, {"\033[21~", key::kF10},
    // Shift-Tab; Enter on the keypad in application mode.
    {"\033[Z", key::kShiftTab}, {"\033OM", key::kEnter},
    // The keypad's digits and signs in application mode (a plain character: its typed key).
    {"\033Op", '0'}, {"\033Oq", '1'}, {"\033Or", '2'},
    {"\033Os", '3'}, {"\033Ot", '4'}, {"\033Ou", '5'},
    {"\033Ov", '6'}, {"\033Ow", '7'}, {"\033Ox", '8'},
    {"\033Oy", '9'}, {"\033On", '.'}, {"\033Ok", '+'},
    {"\033Om", '-'}, {"\033Oj", '*'}, {"\033Oo", '/'},
    // Ctrl with the cursor keys: xterm, older xterm, rxvt.
    {"\033[1;5D", key::kCtrlLeft}, {"\033[1;5C", key::kCtrlRight}, {"\033[1;5H", key::kCtrlHome},
    {"\033[1;5F", key::kCtrlEnd}, {"\033[5D", key::kCtrlLeft}, {"\033[5C", key::kCtrlRight},
    {"\033Od", key::kCtrlLeft}, {"\033Oc", key::kCtrlRight}, {"\033[7^", key::kCtrlHome},
    {"\033[8^", key::kCtrlEnd},
    // Ctrl-Enter where the terminal tells it from Enter (the kitty and xterm encodings).
    {"\033[13;5u", key::kCtrlEnter}, {"\033[27;5;13~", key::kCtrlEnter},
};

}  // namespace

std::span<const KeySequence> BuiltInKeySequences() { return kBuiltIn; }

}  // namespace ui
