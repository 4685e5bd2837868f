#pragma once
// The test double of a MIDI backend (midi/backends/midi_backend.h): bytes waiting and arriving
// by script, a device that stays busy or fails its writes, an instrument that answers a dump
// request (or every one) and chatters, and a record of every look, byte written and byte read.
#include <deque>
#include <functional>
#include <vector>

#include "midi/backends/midi_backend.h"

struct MidiEvent {
  bool read;  // false: written by the program
  int byte;
  bool operator==(const MidiEvent&) const = default;
};

class ScriptedBackend : public MidiBackend {
 public:
  // Bytes waiting to be read, in order.
  std::deque<int> input;
  // Bytes that arrive one after each byte read (as from a device that goes on sending); with
  // `arrive_for_ever`, a 0xF8 arrives after every byte read without end.
  std::deque<int> arriving;
  bool arrive_for_ever = false;
  // Looks for output that still find the device busy (-1: busy for ever).
  int busy_reads = 0;
  // Bytes the device takes before it stays busy for ever (-1: no limit).
  int writes_before_busy = -1;
  // From this write on (counting from 1; 0: never) a write fails: the byte is noted in `written`
  // but not taken, as a device that gives an error.
  int failing_write_from = 0;
  // What WaitUntilSent says.
  DeviceError sent_result;

  // Looks: every write (an empty one asks only whether a byte could go) and every read.
  int looks = 0, data_reads = 0;
  std::vector<int> written;  // bytes taken, in order

  // The bytes sent in answer to the first dump request (none: no answer).
  void AnswerDumpRequestWith(std::vector<int> answer) { answer_ = std::move(answer); }
  // Every dump request answered with what `answer` gives for its program, as an instrument that
  // holds programs (and may have lost one) would.
  void AnswerEachDumpRequest(std::function<std::vector<int>(int program)> answer) {
    answer_each_ = std::move(answer);
  }
  // From the first byte written after the dump request on, each written byte is followed by one
  // waiting 0xFE.
  void ChatterAfterRequest() { chatter_ = true; }
  // Every byte written and read, in order.
  const std::vector<MidiEvent>& events() const { return events_; }

  DeviceError Write(std::span<const uint8_t> bytes, int64_t) override {
    ++looks;
    bool full = writes_before_busy >= 0 && static_cast<int>(written.size()) >= writes_before_busy;
    if (busy_reads < 0 || full) return {DeviceFault::kBusy, 0};
    if (busy_reads > 0) {
      --busy_reads;
      return {DeviceFault::kBusy, 0};
    }
    for (uint8_t value : bytes) {
      written.push_back(value);
      if (failing_write_from != 0 && static_cast<int>(written.size()) >= failing_write_from)
        return {DeviceFault::kWriteError, 0};
      events_.push_back({false, value});
      Answer();
    }
    return {};
  }
  ByteRead ReadByte(int64_t) override {
    ++looks;
    if (input.empty()) return {};
    ++data_reads;
    int byte = input.front();
    input.pop_front();
    events_.push_back({true, byte});
    if (!arriving.empty()) {
      input.push_back(arriving.front());
      arriving.pop_front();
    } else if (arrive_for_ever) {
      input.push_back(0xF8);
    }
    return {byte, {}};
  }
  bool ByteWaiting() override { return !input.empty(); }
  DeviceError WaitUntilSent(int64_t) override { return sent_result; }

 private:
  // After each byte written: the chatter, and the answer once a dump request is complete.
  void Answer() {
    if (requested_ && chatter_) input.push_back(0xFE);
    size_t n = written.size();
    bool request = n >= 5 && written[n - 5] == 0xF0 && written[n - 4] == 0x01 &&
                   written[n - 3] == 0x00 && written[n - 1] == 0xF7;
    if (request && answer_each_) {
      for (int b : answer_each_(written[n - 2])) input.push_back(b);
      return;
    }
    if (request && !requested_) {
      requested_ = true;
      for (int b : answer_) input.push_back(b);
    }
  }

  std::vector<int> answer_;
  std::function<std::vector<int>(int program)> answer_each_;
  std::vector<MidiEvent> events_;
  bool chatter_ = false;
  bool requested_ = false;
};
