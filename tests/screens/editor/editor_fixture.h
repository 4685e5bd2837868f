#pragma once
// The editor's tests: the kit on the headless terminal, a bank with names, and everything the
// editor touches put back to zero afterwards.
#include <cstring>
#include <string>

#include "bank/field_conversion.h"
#include "bank/parameter_table.h"
#include "bank/patch_bank.h"
#include "midi/midi_port.h"
#include "support/headless_fixture.h"
#include "ui/form.h"

class EditorTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ResetAll();
  }
  void TearDown() override {
    ResetAll();
    HeadlessTest::TearDown();
  }
  static void ResetAll() {
    PatchBank = {};
    ParameterValues = {};
    EditFields = {};
    CurrentPatch = 0;
    SetMidiBackend(nullptr);
    SetPacingDelay(0);
    ui::SetFormInsertMode(false);
  }
  static void SetName(int n, const char* name) {
    PatchBank.names[n] = {};
    std::memcpy(PatchBank.names[n].data(), name, std::strlen(name) < 10 ? std::strlen(name) : 10);
  }
  // Every patch named "Patch n", patch 3 with a few known values.
  static void FillBank() {
    for (int n = 0; n < kPatchCount; ++n) SetName(n, ("Patch " + std::to_string(n)).c_str());
    ParameterValues = {};
    ParameterValues[0] = 5;     // Fil Env Amt
    ParameterValues[1] = 100;   // OSC B Amount
    ParameterValues[28] = 1;    // Keyboard Full
    ParameterValues[30] = 7;    // VCF Attack
    ParameterValues[37] = 15;   // VCA Release
    EditFields.name = PatchBank.names[3];
    PackPatch(3);
    ParameterValues = {};
  }
  static int Value(int patch, int parameter) {
    UnpackPatch(patch);
    return ParameterValues[parameter - 1];
  }
  static std::string Name(int patch) { return std::string(PatchBank.names[patch].data()); }
};

// Screen positions of the editor's full-screen window: inside (r, c) is screen (r + 1, c + 1).
constexpr int ScreenRow(int row) { return row + 1; }
constexpr int ScreenColumn(int column) { return column + 1; }
