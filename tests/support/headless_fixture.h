#pragma once
// A test fixture with the kit on the headless terminal, and helpers to read the screen.
#include <gtest/gtest.h>

#include <string>

#include "app/program_exit.h"
#include "support/headless_terminal.h"
#include "ui/key_codes.h"
#include "ui/kit.h"

// Thrown in place of ending the process when the program quits.
struct ProgramEnded {
  int status;
};

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::InitialiseVideo(terminal);
    SetProgramEnding([](int status) { throw ProgramEnded{status}; });
  }
  void TearDown() override { SetProgramEnding(nullptr); }

  // Runs a screen until it returns or the key script runs out; true when it returned by itself.
  template <typename Screen>
  bool Run(Screen&& screen) {
    try {
      screen();
      return true;
    } catch (const ui::KeysExhausted&) {
      return false;
    }
  }

  const ui::ScreenImage& Screen() const { return ui::CurrentScreen(); }
  std::string Text(int row, int column, int length) const {
    return ui::RowText(ui::CurrentScreen(), row, column, length);
  }
  // Text on a frame captured at a key wait.
  static std::string Text(const ui::ScreenImage& frame, int row, int column, int length) {
    return ui::RowText(frame, row, column, length);
  }
  int Attribute(int row, int column) const {
    return ui::CurrentScreen().cells[row][column].attribute;
  }
  static int Attribute(const ui::ScreenImage& frame, int row, int column) {
    return frame.cells[row][column].attribute;
  }

  ui::HeadlessTerminal terminal;
};
