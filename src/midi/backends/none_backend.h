#pragma once
// --midi none: no interface at all. It never takes a byte and never holds one, and says so at
// once, without waiting for any deadline.
#include "midi/backends/midi_backend.h"

class NoneBackend : public MidiBackend {
 public:
  DeviceError Write(std::span<const uint8_t>, int64_t) override { return {DeviceFault::kBusy, 0}; }
  ByteRead ReadByte(int64_t) override { return {}; }
  bool ByteWaiting() override { return false; }
  DeviceError WaitUntilSent(int64_t) override { return {}; }
};
