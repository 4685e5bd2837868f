#include "interchange/syx_format.h"

#include "interchange/sysex_reader.h"
#include "bank/program_message.h"

namespace interchange {

std::vector<uint8_t> ProgramMessage(int program, const PatchRecord& record) {
  auto message = ProgramWriteMessage(program, record);
  return {message.begin(), message.end()};
}

int WriteSyx(const PatchBankData& bank, const PatchSet& programs, std::vector<uint8_t>& bytes,
             std::string& error) {
  bytes.clear();
  for (int pp = 0; pp < kPatchCount; ++pp) {
    if (!programs[pp] || !PatchHoldsData(bank, pp)) continue;
    for (int i = 0; i < kRecordSize; ++i) {
      if (bank.records[pp][i] & 0x80) {
        error = "patch " + std::to_string(pp) + ": record byte " + std::to_string(i) + " is " +
                std::to_string(bank.records[pp][i]) +
                ", above 127, which a SysEx message cannot carry";
        return -1;
      }
    }
    std::vector<uint8_t> message = ProgramMessage(pp, bank.records[pp]);
    bytes.insert(bytes.end(), message.begin(), message.end());
  }
  return 0;
}

ReadReport ReadSyx(std::span<const uint8_t> bytes, PatchBankData& bank) {
  return ReadSysExStream(
      bytes, [](size_t position) { return position; }, bank);
}

}  // namespace interchange
