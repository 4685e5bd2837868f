#pragma once
// A MIDI interface double for the editor's tests: records every byte written and read, answers
// a dump request with a scripted dump, and can chatter (one active-sensing byte after each byte
// written) so that the tests see where input is drained.
#include <deque>
#include <vector>

#include "midi/devices/midi_registers.h"

struct MidiEvent {
  bool read;  // false: written by the program
  int byte;
  bool operator==(const MidiEvent&) const = default;
};

class ScriptedInstrument : public MidiRegisters {
 public:
  // The bytes sent in answer to the next dump request (none: no answer).
  void AnswerDumpRequestWith(std::vector<int> answer) { answer_ = std::move(answer); }
  // From the first byte written after the dump request on, each written byte is followed by one
  // waiting 0xFE.
  void ChatterAfterRequest() { chatter_ = true; }
  void Queue(int byte) { input_.push_back(byte); }

  int ReadStatus() override { return input_.empty() ? kStatusInputEmpty : 0; }
  int ReadData() override {
    if (input_.empty()) return 0xFF;
    int byte = input_.front();
    input_.pop_front();
    events_.push_back({true, byte});
    return byte;
  }
  bool WriteData(int value) override {
    events_.push_back({false, value});
    written_.push_back(value);
    if (requested_ && chatter_) input_.push_back(0xFE);
    size_t n = written_.size();
    if (n >= 5 && written_[n - 5] == 0xF0 && written_[n - 4] == 0x01 && written_[n - 3] == 0x00 &&
        written_[n - 1] == 0xF7 && !requested_) {
      requested_ = true;
      for (int b : answer_) input_.push_back(b);
    }
    return true;
  }
  void WriteCommand(int) override {}

  const std::vector<MidiEvent>& events() const { return events_; }
  const std::vector<int>& written() const { return written_; }

 private:
  std::vector<int> answer_;
  std::deque<int> input_;
  std::vector<MidiEvent> events_;
  std::vector<int> written_;
  bool chatter_ = false;
  bool requested_ = false;
};
