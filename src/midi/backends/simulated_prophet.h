#pragma once
// A simulated Prophet 600 on the far side of the MIDI cable: it takes the bytes the program
// sends one at a time, frames them into messages, answers each dump request with a program
// dump laid out like a program write, stores program writes, and follows program changes and
// notes. Timing is not its concern: the transports (the in-program interface, tulvex-p600sim)
// decide when bytes reach it and when its answers reach the program.
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "bank/patch_bank.h"

// Ways the simulated instrument can misbehave, for trying the program's error paths.
struct SimulatedFaults {
  int stop_from_program = -1;    // no answer to requests for this program and later ones (-1: off)
  int program_offset = 0;        // answers carry program (pp + offset) mod 100
  int dump_length = kRecordSize; // payload bytes per answer: fewer or more than 32 (0 to 64)
  bool bad_first_byte = false;   // answers start with 0xF1 in place of 0xF0
  int answer_delay_us = 0;       // time before each answer starts (used by the transports)
};

constexpr int kMaxDumpLength = 64;
constexpr int kMaxAnswerLength = kMaxDumpLength + 5;

class SimulatedProphet {
 public:
  // Called with every message received, when it is complete (or cut short by the next one).
  using MessageObserver = std::function<void(std::span<const uint8_t> message)>;

  SimulatedProphet();
  void SetFaults(const SimulatedFaults& faults) { faults_ = faults; }
  const SimulatedFaults& Faults() const { return faults_; }
  void SetMessageObserver(MessageObserver observer) { observer_ = std::move(observer); }

  // The 100 programs.
  PatchRecord& Program(int n) { return programs_[n]; }
  const PatchRecord& Program(int n) const { return programs_[n]; }
  // The fixed demo bank (also what a new instrument holds).
  void LoadDemoBank();

  // Takes one byte from the cable. Returns the bytes of the answer it starts, if any (empty
  // otherwise); the span stays valid until the next call.
  std::span<const uint8_t> Receive(uint8_t byte);

  int SelectedProgram() const { return selected_program_; }
  int SoundingNotes() const { return static_cast<int>(sounding_.count()); }
  int ProgramWrites() const { return program_writes_; }
  int DumpRequests() const { return dump_requests_; }

 private:
  void Finish();
  void Handle();
  void Answer(int program);

  SimulatedFaults faults_;
  MessageObserver observer_;
  std::array<PatchRecord, kPatchCount> programs_{};
  std::array<uint8_t, 128> message_{};
  size_t length_ = 0;        // bytes of the message in progress kept in message_
  size_t full_length_ = 0;   // bytes of it received (a long System Exclusive is cut in message_)
  int expected_data_ = 0;    // data bytes a channel message still needs
  uint8_t running_status_ = 0;
  bool in_sysex_ = false;
  std::array<uint8_t, kMaxAnswerLength> answer_{};
  size_t answer_length_ = 0;
  int selected_program_ = 0;
  std::bitset<128> sounding_;
  int program_writes_ = 0;
  int dump_requests_ = 0;
};

// The demo bank's record for program n: fixed and different for every program.
PatchRecord DemoProgram(int n);

// A message as one line of hex bytes ("F0 01 00 05 F7").
std::string HexLine(std::span<const uint8_t> bytes);
