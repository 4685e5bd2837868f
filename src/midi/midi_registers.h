#pragma once
// The four register operations of an MPU-401 style interface. Each way of reaching an
// instrument (a device node, no interface, the simulated instrument, a test script) is one
// implementation; MidiPort runs the driver's algorithm over whichever is installed.

// Status bits: 0x40 clear when the interface can take a byte, 0x80 clear when a byte is waiting.
constexpr int kStatusOutputBusy = 0x40;
constexpr int kStatusInputEmpty = 0x80;
constexpr int kCommandUartMode = 0x3F;
constexpr int kCommandReset = 0xFF;
constexpr int kAcknowledge = 0xFE;

class MidiRegisters {
 public:
  virtual ~MidiRegisters() = default;
  virtual int ReadStatus() = 0;
  virtual int ReadData() = 0;
  virtual void WriteData(int value) = 0;
  virtual void WriteCommand(int command) = 0;
};

// No interface at all: never ready, never holds a byte.
class NoInterface : public MidiRegisters {
 public:
  int ReadStatus() override { return kStatusOutputBusy | kStatusInputEmpty; }
  int ReadData() override { return 0xFF; }
  void WriteData(int) override {}
  void WriteCommand(int) override {}
};
