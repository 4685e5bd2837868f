#pragma once
// PC key codes: scan code x 256 + character code, as the BIOS keyboard service gives them.

namespace key {

constexpr int kF1 = 0x3B00, kF2 = 0x3C00, kF3 = 0x3D00, kF4 = 0x3E00, kF5 = 0x3F00;
constexpr int kF6 = 0x4000, kF7 = 0x4100, kF8 = 0x4200, kF9 = 0x4300, kF10 = 0x4400;
constexpr int kEsc = 0x011B;
constexpr int kEnter = 0x1C0D;
constexpr int kCtrlEnter = 0x1C0A;
constexpr int kBackspace = 0x0E08;
constexpr int kCtrlBackspace = 0x0E7F;
constexpr int kTab = 0x0F09;
constexpr int kShiftTab = 0x0F00;
constexpr int kUp = 0x4800, kDown = 0x5000, kLeft = 0x4B00, kRight = 0x4D00;
constexpr int kHome = 0x4700, kEnd = 0x4F00, kPgUp = 0x4900, kPgDn = 0x5100;
constexpr int kIns = 0x5200, kDel = 0x5300;
constexpr int kCtrlLeft = 0x7300, kCtrlRight = 0x7400, kCtrlHome = 0x7700, kCtrlEnd = 0x7500;
constexpr int kCtrlR = 0x1312, kCtrlT = 0x1414, kCtrlU = 0x1615, kCtrlY = 0x1519, kCtrlZ = 0x2C1A;
// The line editor's and the library browser's Ctrl keys.
constexpr int kCtrlA = 0x1E01, kCtrlE = 0x1205, kCtrlK = 0x250B, kCtrlL = 0x260C, kCtrlN = 0x310E;
constexpr int kCtrlO = 0x180F, kCtrlP = 0x1910, kCtrlS = 0x1F13, kCtrlW = 0x1117;
// Alt with a letter (the terminal sends Esc and the letter): the PC's codes of the ones read.
constexpr int kAltB = 0x3000, kAltC = 0x2E00, kAltL = 0x2600, kAltN = 0x3100, kAltP = 0x1900;
// Not a key: the display changed size (given only to a program that follows the display's size).
constexpr int kResize = 0xFF00;

// The key code of a typed character (US layout scan codes; 0 scan code for characters off the keyboard).
int ForCharacter(unsigned char character);
// The key code of Ctrl with a letter ('A' to 'Z', either case).
int ForControlLetter(char letter);
// The character code of a key code (its low byte).
constexpr int CharacterOf(int code) { return code & 0xFF; }
// True for a key whose character is printable (blank to tilde).
constexpr bool IsPrintable(int code) { return CharacterOf(code) >= 0x20 && CharacterOf(code) < 0x7F; }

}  // namespace key
