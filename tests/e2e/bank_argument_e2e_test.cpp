// `tulvex BANK`: a bank file named on the command line is in the bank when the menu comes up, as
// if it had been loaded: the editor lists its patches and shows their parameters.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "vterm_session.h"

namespace {

const std::string kProgram = std::string(TULVEX_BINARY_DIR) + "/tulvex";

// Programs 0 and 42 as the instrument dumps them (F0 01 02 pp, 32 data bytes, F7): all zero but
// program 42's first byte, oscillator A's pulse width, = 9.
std::string TwoProgramDump() {
  std::string bytes;
  for (int program : {0, 42}) {
    bytes += std::string("\xF0\x01\x02", 3) + static_cast<char>(program);
    std::string record(32, '\0');
    if (program == 42) record[0] = 9;
    bytes += record + "\xF7";
  }
  return bytes;
}

TEST(BankArgumentEndToEnd, ASyxFileIsInTheBankAtStart) {
  char pattern[] = "/tmp/tulvex-bank-argument-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  std::ofstream(folder + "/Dump.SYX", std::ios::binary) << TwoProgramDump();
  {
    VtermSession session(kProgram, {"--midi", "none", "Dump.SYX"}, 25, 80, "xterm-256color",
                         folder);
    ASSERT_TRUE(session.WaitForText("Welcome To The Prophet 600 Editor / Librarian", 2))
        << session.ScreenText();
    session.Send("E");
    ASSERT_TRUE(session.WaitForText("Patch Number: [  ]", 23)) << session.ScreenText();
    const std::string list = session.ScreenText();
    EXPECT_NE(list.find(" 0)Patch   0"), std::string::npos) << list;
    EXPECT_NE(list.find("42)Patch  42"), std::string::npos) << list;
    session.Send("42" + keys::kEnter);
    ASSERT_TRUE(session.WaitForText("<<< Prophet 600 Patch Parameter Screen >>>", 0))
        << session.ScreenText();
    EXPECT_NE(session.Row(8).find("Pulse Width  0-127   9"), std::string::npos) << session.Row(8);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
