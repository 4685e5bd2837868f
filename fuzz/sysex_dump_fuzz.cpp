// Any bytes from the instrument read as a program dump, with either program check: the outcome
// and the destination are exactly what the reading rules give, and at most 37 bytes are read.
// The first input byte chooses the check; the rest are the bytes the interface receives, after
// which it holds nothing (every further read times out).
#include <array>
#include <cstddef>
#include <cstdint>

#include "midi/midi_port.h"
#include "midi/sysex_messages.h"

namespace {

// Serves the input as received bytes; takes every byte written.
class ScriptedSource : public MidiBackend {
 public:
  ScriptedSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  DeviceError Write(std::span<const uint8_t>, int64_t) override { return {}; }
  ByteRead ReadByte(int64_t) override {
    if (next_ >= size_) return {};
    return {data_[next_++], {}};
  }
  bool ByteWaiting() override { return next_ < size_; }
  DeviceError WaitUntilSent(int64_t) override { return {}; }
  // Bytes taken that are not real-time bytes.
  size_t taken() const {
    size_t n = 0;
    for (size_t i = 0; i < next_; ++i) n += data_[i] < kFirstRealTimeByte;
    return n;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t next_ = 0;
};

// The rules, over the same bytes: the outcome and the destination they leave.
DumpOutcome Expected(const uint8_t* data, size_t size, DumpCheck check,
                     std::array<uint8_t, 32>& destination) {
  size_t next = 0;
  // The port drops real-time bytes wherever they come.
  auto read = [&]() -> int {
    while (next < size && data[next] >= kFirstRealTimeByte) ++next;
    return next < size ? data[next++] : -1;
  };
  int first = read();
  if (first < 0) return DumpOutcome::kNoAnswer;
  if (first != 0xF0) return DumpOutcome::kNotSysEx;
  read();
  read();
  int program = read();
  if (check == DumpCheck::kRequireProgramZero && program != 0) return DumpOutcome::kWrongProgram;
  for (size_t count = 0;; ++count) {
    int byte = read();
    if (byte == 0xF7) return DumpOutcome::kComplete;
    if (count == 32) return DumpOutcome::kTooLong;
    destination[count] = static_cast<uint8_t>(byte & 0xFF);  // a timeout lands as 0xFF
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  DumpCheck check = (data[0] & 1) ? DumpCheck::kRequireProgramZero : DumpCheck::kIgnoreProgram;
  const uint8_t* bytes = data + 1;
  size_t count = size - 1;

  std::array<uint8_t, 32> before;
  for (size_t i = 0; i < before.size(); ++i) before[i] = static_cast<uint8_t>(0xA0 + i);
  std::array<uint8_t, 32> got = before, expected = before;

  ScriptedSource source(bytes, count);
  SetMidiBackend(&source);
  SetPacingDelay(0);
  DumpOutcome outcome = ReadProgramDump(got, check);
  SetMidiBackend(nullptr);

  if (outcome != Expected(bytes, count, check, expected)) __builtin_trap();
  if (got != expected) __builtin_trap();
  if (source.taken() > 4 + 33) __builtin_trap();
  // Only a complete dump or one cut at its 33rd payload byte can have stored anything, and a
  // failure before the payload stores nothing.
  if ((outcome == DumpOutcome::kNoAnswer || outcome == DumpOutcome::kNotSysEx ||
       outcome == DumpOutcome::kWrongProgram) &&
      got != before)
    __builtin_trap();
  return 0;
}
