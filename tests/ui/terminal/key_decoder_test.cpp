// The key decoder as a table: bytes as terminals send them, and the keys they must give.
#include "ui/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/key_codes.h"

namespace {

// The escape delay passes after each piece.
std::vector<int> Decode(ui::KeyDecoder& decoder, const std::vector<std::string>& pieces) {
  std::vector<int> keys;
  for (const std::string& piece : pieces) {
    for (char byte : piece) decoder.Feed(static_cast<unsigned char>(byte));
    decoder.Expire();
    for (int code = decoder.Take(); code >= 0; code = decoder.Take()) keys.push_back(code);
  }
  return keys;
}

struct Case {
  const char* what;
  std::vector<std::string> pieces;
  std::vector<int> keys;
};

void Check(const std::vector<Case>& cases, bool utf8 = true) {
  for (const Case& c : cases) {
    ui::KeyDecoder decoder({}, utf8);
    EXPECT_EQ(Decode(decoder, c.pieces), c.keys) << c.what;
  }
}

const int kA = key::ForCharacter('a'), kZ = key::ForCharacter('z');

TEST(KeyDecoder, SpecialKeysFromEveryCommonTerminal) {
  Check({
      {"xterm normal-mode Up", {"\x1b[A"}, {key::kUp}},
      {"xterm application-mode Down", {"\x1bOB"}, {key::kDown}},
      {"arrows", {"\x1b[C\x1b[D\x1bOC\x1bOD"}, {key::kRight, key::kLeft, key::kRight, key::kLeft}},
      {"xterm Home and End", {"\x1b[H\x1b[F\x1bOH\x1bOF"}, {key::kHome, key::kEnd, key::kHome, key::kEnd}},
      {"VT220, tmux, screen, Linux Home and End", {"\x1b[1~\x1b[4~"}, {key::kHome, key::kEnd}},
      {"rxvt Home and End", {"\x1b[7~\x1b[8~"}, {key::kHome, key::kEnd}},
      {"Ins Del PgUp PgDn", {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"}, {key::kIns, key::kDel, key::kPgUp, key::kPgDn}},
      {"xterm F1 to F4", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, {key::kF1, key::kF2, key::kF3, key::kF4}},
      {"rxvt F1 to F4", {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~"}, {key::kF1, key::kF2, key::kF3, key::kF4}},
      {"Linux console F1 to F5", {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"},
       {key::kF1, key::kF2, key::kF3, key::kF4, key::kF5}},
      {"F5 to F10", {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"},
       {key::kF5, key::kF6, key::kF7, key::kF8, key::kF9, key::kF10}},
      {"Shift-Tab, keypad Enter", {"\x1b[Z\x1bOM"}, {key::kShiftTab, key::kEnter}},
      {"keypad digits in application mode", {"\x1bOw\x1bOp"}, {key::ForCharacter('7'), key::ForCharacter('0')}},
      {"Ctrl with cursor keys", {"\x1b[1;5D\x1b[1;5C\x1bOd\x1b[7^"},
       {key::kCtrlLeft, key::kCtrlRight, key::kCtrlLeft, key::kCtrlHome}},
      {"Ctrl-Enter", {"\x1b[13;5u\x1b[27;5;13~"}, {key::kCtrlEnter, key::kCtrlEnter}},
  });
}

TEST(KeyDecoder, EscOnlyWhenPressedAlone) {
  Check({
      {"Esc, then the delay", {"\x1b"}, {key::kEsc}},
      {"Esc twice", {"\x1b\x1b"}, {key::kEsc, key::kEsc}},
      {"Esc, delay, then [A typed", {"\x1b", "[A"}, {key::kEsc, key::ForCharacter('['), key::ForCharacter('A')}},
      {"Alt+letter is ignored", {"\x1bx"}, {}},
      {"Alt+letter, then a letter", {"\x1bxa"}, {kA}},
      {"Alt+P, either case, then a letter", {"\x1bp\x1bPa"}, {0x1900, 0x1900, kA}},
      {"Esc, then Alt+P", {"\x1b\x1bp"}, {key::kEsc, 0x1900}},
      {"Alt+[ and Alt+O are ignored", {"\x1b[", "\x1bO"}, {}},
      {"Alt+Enter, Alt+Backspace", {"\x1b\r\x1b\x7f"}, {}},
      {"Alt with a sequence key (Esc Esc [ A)", {"\x1b\x1b[A"}, {}},
      {"Esc, then Alt+letter", {"\x1b\x1bx"}, {key::kEsc}},
      {"Alt+Down, then Esc", {"\x1b\x1b[B", "\x1b"}, {key::kEsc}},
  });
}

TEST(KeyDecoder, UnknownAndBrokenSequencesAreSwallowedWhole) {
  Check({
      {"unknown CSI key", {"\x1b[1;2A" "a"}, {kA}},
      {"unknown tilde key", {"\x1b[99~z"}, {kZ}},
      {"unknown SS3 key", {"\x1bOXa"}, {kA}},
      {"a device attributes reply", {"\x1b[?62;4;22ca"}, {kA}},
      {"rxvt Shift-Ins", {"\x1b[2$a"}, {kA}},
      {"cut off by the delay", {"\x1b[1", "z"}, {kZ}},
      {"cut off by the delay after SS3", {"\x1bO", "a"}, {kA}},
      {"broken by Enter", {"\x1b[1\r"}, {key::kEnter}},
      {"broken by a new sequence", {"\x1b[1\x1b[B"}, {key::kDown}},
      {"runs on far past any key", {"\x1b[" + std::string(200, '1') + "~a"}, {kA}},
      {"Linux console prefix cut off", {"\x1b[[", "a"}, {kA}},
  });
}

TEST(KeyDecoder, ASequenceSplitAcrossReadsWithinTheDelayIsOneKey) {
  for (const ui::KeySequence& s : ui::BuiltInKeySequences()) {
    ui::KeyDecoder decoder;
    for (size_t i = 0; i + 1 < s.bytes.size(); ++i) {
      decoder.Feed(static_cast<unsigned char>(s.bytes[i]));
      EXPECT_EQ(decoder.Take(), -1) << s.bytes.substr(1);
      EXPECT_TRUE(decoder.Waiting());
    }
    decoder.Feed(static_cast<unsigned char>(s.bytes.back()));
    int code = decoder.Take();
    EXPECT_GE(code, 0) << s.bytes.substr(1);
    EXPECT_FALSE(decoder.Waiting()) << s.bytes.substr(1);
  }
}

TEST(KeyDecoder, CharactersAndControlKeys) {
  Check({
      {"letters and digits", {"a7"}, {kA, key::ForCharacter('7')}},
      {"Enter, Ctrl-Enter, Tab", {"\r\n\t"}, {key::kEnter, key::kCtrlEnter, key::kTab}},
      {"Backspace (DEL) and Ctrl-Backspace (BS)", {"\x7f\x08"}, {key::kBackspace, key::kCtrlBackspace}},
      {"Ctrl-R, Ctrl-Y", {"\x12\x19"}, {key::kCtrlR, key::kCtrlY}},
      {"NUL and other controls mean nothing", {std::string("\0\x1c", 2) + "a"}, {kA}},
      {"UTF-8 e acute is code page 437 0x82", {"\xc3\xa9"}, {key::ForCharacter(0x82)}},
      {"UTF-8 cut off", {"\xc3", "a"}, {kA}},
      {"UTF-8 broken by a letter", {"\xe2\x82" "a"}, {kA}},
      {"a character outside code page 437", {"\xe2\x82\xac" "a"}, {kA}},
      {"stray continuation bytes", {"\xa9\xa9" "a"}, {kA}},
  });
  Check({{"Latin-1 e acute", {"\xe9"}, {key::ForCharacter(0x82)}}}, false);
}

TEST(KeyDecoder, TheTerminalsOwnSequencesWin) {
  const ui::KeySequence own[] = {{"\x1b[H", key::kEnd}, {"\x1b[G", key::kHome}, {"\x08", key::kBackspace},
                                 {"\x1bZ", key::kF2}};
  ui::KeyDecoder decoder(own);
  EXPECT_EQ(Decode(decoder, {"\x1b[H\x1b[G\x08\x1bZ\x1b[A"}),
            (std::vector<int>{key::kEnd, key::kHome, key::kBackspace, key::kF2, key::kUp}));
}

}  // namespace
