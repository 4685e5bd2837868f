// Key codes for characters: the scan code of the US keyboard key that types each ASCII character.
#include <array>
#include <cctype>

#include "ui/key_codes.h"

namespace key {

namespace {

constexpr std::array<unsigned char, 128> MakeScanCodes() {
  std::array<unsigned char, 128> scan{};
  auto set = [&scan](const char* characters, unsigned char code) {
    for (const char* c = characters; *c != '\0'; ++c) scan[static_cast<unsigned char>(*c)] = code;
  };
  set("1!", 0x02); set("2@", 0x03); set("3#", 0x04); set("4$", 0x05); set("5%", 0x06);
  set("6^", 0x07); set("7&", 0x08); set("8*", 0x09); set("9(", 0x0A); set("0)", 0x0B);
  set("-_", 0x0C); set("=+", 0x0D); set("qQ", 0x10); set("wW", 0x11); set("eE", 0x12);
  set("rR", 0x13); set("tT", 0x14); set("yY", 0x15); set("uU", 0x16); set("iI", 0x17);
  set("oO", 0x18); set("pP", 0x19); set("[{", 0x1A); set("]}", 0x1B); set("aA", 0x1E);
  set("sS", 0x1F); set("dD", 0x20); set("fF", 0x21); set("gG", 0x22); set("hH", 0x23);
  set("jJ", 0x24); set("kK", 0x25); set("lL", 0x26); set(";:", 0x27); set("'\"", 0x28);
  set("`~", 0x29); set("\\|", 0x2B); set("zZ", 0x2C); set("xX", 0x2D); set("cC", 0x2E);
  set("vV", 0x2F); set("bB", 0x30); set("nN", 0x31); set("mM", 0x32); set(",<", 0x33);
  set(".>", 0x34); set("/?", 0x35); set(" ", 0x39);
  return scan;
}

constexpr auto kScanCodes = MakeScanCodes();

}  // namespace

int ForCharacter(unsigned char character) {
  int scan = character < 128 ? kScanCodes[character] : 0;
  return scan * 256 + character;
}

int ForControlLetter(char letter) {
  char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return kScanCodes[static_cast<unsigned char>(upper)] * 256 + (upper - '@');
}

}  // namespace key
