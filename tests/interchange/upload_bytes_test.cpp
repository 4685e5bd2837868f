// A bank written as .syx is byte for byte what the Upload screen's exchange sends for it.
#include <gtest/gtest.h>

#include <random>

#include "interchange/interchange_fixture.h"
#include "interchange/syx_format.h"
#include "midi/bank_transfer.h"
#include "midi/midi_port.h"
#include "support/scripted_backend.h"

namespace {

using namespace interchange;
using namespace interchange_test;

TEST(UploadBytes, SyxFileIsWhatAnUploadSends) {
  std::mt19937 random(600);
  PatchBankData bank = RandomBank(random, RecordBits::kLowFour);
  ScriptedBackend interface;
  SetPacingDelay(0);
  SetMidiBackend(&interface);
  TransferResult result = UploadPrograms(bank, AllPrograms(), nullptr);
  SetMidiBackend(nullptr);
  ASSERT_TRUE(result.Succeeded());

  Bytes syx;
  std::string error;
  ASSERT_EQ(WriteSyx(bank, AllPatches(), syx, error), 0);
  EXPECT_EQ(Bytes(interface.written.begin(), interface.written.end()), syx);
}

}  // namespace
