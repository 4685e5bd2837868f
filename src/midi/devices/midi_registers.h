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
// Status reads allowed for one wait on a status bit.
constexpr int kPollLimit = 16;

class MidiRegisters {
 public:
  virtual ~MidiRegisters() = default;
  virtual int ReadStatus() = 0;
  virtual int ReadData() = 0;
  // False when the byte was not taken after all (the device refused it or failed).
  virtual bool WriteData(int value) = 0;
  virtual void WriteCommand(int command) = 0;
  // The driver has stopped reading the status without a data or command access (a drain that
  // found nothing): the next status read begins a new wait.
  virtual void EndStatusReads() {}
  // Waits, at most `timeout_us`, until the bytes written have left for the instrument; true once
  // they have. An interface that holds nothing back has nothing to wait for.
  virtual bool WaitUntilSent(int /*timeout_us*/) { return true; }
};

// No interface at all: never ready, never holds a byte.
class NoInterface : public MidiRegisters {
 public:
  int ReadStatus() override { return kStatusOutputBusy | kStatusInputEmpty; }
  int ReadData() override { return 0xFF; }
  bool WriteData(int) override { return false; }
  void WriteCommand(int) override {}
};

// Installs the interface the driver talks to (not owned); nullptr means no interface.
void SetMidiRegisters(MidiRegisters* registers);
MidiRegisters& ActiveMidiRegisters();
