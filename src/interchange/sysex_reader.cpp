#include "interchange/sysex_reader.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "bank/program_message.h"

namespace interchange {

namespace {

// F0, manufacturer, type, program number, the record, F7.
constexpr size_t kProgramMessageSize = 4 + kRecordSize + 1;
// Skipped messages named in the warning line; the rest are only counted.
constexpr size_t kNamedSkips = 3;
constexpr size_t kShownBytes = 6;

bool IsProgramMessage(std::span<const uint8_t> message) {
  return message.size() == kProgramMessageSize && message[1] == kManufacturerId &&
         message[2] == kTypeProgramData && message[3] < kPatchCount;
}

class ProgramCollector {
 public:
  explicit ProgramCollector(PatchBankData& bank) : bank_(bank) {}

  void Take(std::span<const uint8_t> message, size_t offset, ReadReport& report) {
    if (!IsProgramMessage(message)) {
      if (skipped_ < kNamedSkips) {
        if (skipped_ > 0) skips_ += ", ";
        skips_ += "offset " + OffsetText(offset) + " (" + HexBytes(message, kShownBytes) + ")";
      }
      ++skipped_;
      return;
    }
    int program = message[3];
    if (report.held[program]) {
      report.Warn("program " + std::to_string(program) + " again at offset " +
                                OffsetText(offset) + " (first at " +
                                OffsetText(first_offset_[program]) + "): the later one is used");
    } else {
      first_offset_[program] = offset;
    }
    report.held.set(program);
    std::copy_n(message.begin() + 4, kRecordSize, bank_.records[program].begin());
    SetGeneratedName(bank_, program);  // SysEx carries no names
  }

  void Finish(ReadReport& report) {
    if (skipped_ > 0) {
      std::string more =
          skipped_ > kNamedSkips ? " and " + std::to_string(skipped_ - kNamedSkips) + " more" : "";
      report.Warn("skipped " + std::to_string(skipped_) + " SysEx message" +
                                (skipped_ == 1 ? " that is" : "s that are") +
                                " not a Prophet 600 program: " + skips_ + more);
    }
    if (report.held.none() && report.ok())
      report.error = "no Prophet 600 program in the file (F0 01 02 pp, 32 data bytes, F7)";
  }

 private:
  PatchBankData& bank_;
  size_t skipped_ = 0;
  std::string skips_;
  std::array<size_t, kPatchCount> first_offset_{};
};

// MIDI real-time bytes (clock, start, stop, active sensing...) may stand between and inside
// any other messages; a recording of the link keeps them, and the link itself skips them.
bool IsRealTime(uint8_t byte) { return byte >= 0xF8; }

class RealTimeBytes {
 public:
  void Skip(size_t offset) {
    if (count_++ == 0) first_ = offset;
  }
  void Finish(ReadReport& report) const {
    if (count_ == 0) return;
    report.Warn("skipped " + std::to_string(count_) + " MIDI real-time byte" +
                (count_ == 1 ? "" : "s") + " (0xF8 to 0xFF), the first at offset " +
                OffsetText(first_));
  }

 private:
  size_t count_ = 0;
  size_t first_ = 0;
};

}  // namespace

std::string OffsetText(size_t offset) {
  char text[32];
  std::snprintf(text, sizeof text, "%zu", offset);
  return text;
}

std::string HexBytes(std::span<const uint8_t> bytes, size_t at_most) {
  std::string text;
  char hex[4];
  for (size_t i = 0; i < bytes.size() && i < at_most; ++i) {
    std::snprintf(hex, sizeof hex, i == 0 ? "%02X" : " %02X", bytes[i]);
    text += hex;
  }
  if (bytes.size() > at_most) text += " ...";
  return text;
}

ReadReport ReadSysExStream(std::span<const uint8_t> stream, const FileOffset& offset,
                           PatchBankData& bank) {
  ReadReport report;
  PatchBankData read = bank;
  ProgramCollector collector(read);
  RealTimeBytes real_time;
  std::vector<uint8_t> message;
  char byte_text[8];
  size_t i = 0;
  while (i < stream.size()) {
    if (IsRealTime(stream[i])) {
      real_time.Skip(offset(i++));
      continue;
    }
    if (stream[i] != kSysExStart) {
      std::snprintf(byte_text, sizeof byte_text, "0x%02X", stream[i]);
      report.error =
          "offset " + OffsetText(offset(i)) + ": byte " + byte_text + " outside any SysEx message";
      return report;
    }
    size_t start = i++;
    message.assign(1, kSysExStart);
    while (i < stream.size() && stream[i] != kSysExEnd) {
      if (IsRealTime(stream[i])) {
        real_time.Skip(offset(i++));
        continue;
      }
      if (stream[i] & 0x80) {
        std::snprintf(byte_text, sizeof byte_text, "0x%02X", stream[i]);
        report.error = "offset " + OffsetText(offset(i)) + ": data byte " + byte_text +
                       " with bit 7 set in the SysEx message at offset " +
                       OffsetText(offset(start));
        return report;
      }
      message.push_back(stream[i++]);
    }
    if (i == stream.size()) {
      report.error = "offset " + OffsetText(offset(start)) +
                     ": SysEx message without its F7 before the end of the file";
      return report;
    }
    message.push_back(stream[i++]);
    collector.Take(message, offset(start), report);
  }
  real_time.Finish(report);
  collector.Finish(report);
  if (report.ok()) bank = read;
  return report;
}

}  // namespace interchange
