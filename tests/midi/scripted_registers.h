#pragma once
// A register layer driven by a script, counting every access, for the driver and message tests.
#include <deque>
#include <map>
#include <vector>

#include "midi/devices/midi_registers.h"

class ScriptedRegisters : public MidiRegisters {
 public:
  // Bytes waiting at the data port, in order.
  std::deque<int> input;
  // Bytes that arrive one after each data read (as from a device that goes on sending); with
  // `arrive_for_ever`, a 0xF8 arrives after every data read without end.
  std::deque<int> arriving;
  bool arrive_for_ever = false;
  // Status reads that still show the interface busy for output (-1: busy for ever).
  int busy_reads = 0;
  // Data writes the interface takes before it stays busy for ever (-1: no limit).
  int writes_before_busy = -1;
  // What the interface puts at the data port when it is given a command, one list per write.
  std::map<int, std::deque<std::vector<int>>> answers;

  int status_reads = 0, data_reads = 0;
  std::vector<int> written;   // data bytes, in order
  std::vector<int> commands;  // commands, in order

  int ReadStatus() override {
    ++status_reads;
    int status = 0;
    bool full = writes_before_busy >= 0 && static_cast<int>(written.size()) >= writes_before_busy;
    if (busy_reads < 0 || full) {
      status |= kStatusOutputBusy;
    } else if (busy_reads > 0) {
      --busy_reads;
      status |= kStatusOutputBusy;
    }
    if (input.empty()) status |= kStatusInputEmpty;
    return status;
  }
  int ReadData() override {
    ++data_reads;
    if (input.empty()) return 0xFF;
    int byte = input.front();
    input.pop_front();
    if (!arriving.empty()) {
      input.push_back(arriving.front());
      arriving.pop_front();
    } else if (arrive_for_ever) {
      input.push_back(0xF8);
    }
    return byte;
  }
  // From this write on (counting from 1; 0: never) a write fails: the byte is noted in `written`
  // but not taken, as a device that gives an error.
  int failing_write_from = 0;
  bool WriteData(int value) override {
    written.push_back(value);
    return failing_write_from == 0 || static_cast<int>(written.size()) < failing_write_from;
  }
  void WriteCommand(int command) override {
    commands.push_back(command);
    auto& queue = answers[command];
    if (queue.empty()) return;
    for (int byte : queue.front()) input.push_back(byte);
    queue.pop_front();
  }
};
