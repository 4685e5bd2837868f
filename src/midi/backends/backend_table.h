#pragma once
// The MIDI backends, one row each: the --midi word (or the kind of name) that chooses it, how it
// is opened, what it lists for --list-midi and how the programs' help names it. OpenBackend, the
// device listing and the --midi help of every program are made from these rows.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "midi/backends/midi_backend.h"

struct BackendRow {
  // The word as help shows it ("sim", "hw:C,D", "a device path"): its help text.
  const char* shown;
  // True for the --midi words the row takes; nullptr for the row that takes every word no other
  // row does (a device path).
  bool (*takes)(const std::string& midi);
  // The backend, or nullptr with the reason in one line in `failure`.
  std::unique_ptr<MidiBackend> (*open)(const std::string& midi, std::string& failure);
  // The lines --list-midi shows for the row; nullptr when it has nothing to list.
  void (*list)(std::ostream& out);
  // The fixed word a shell completes, or nullptr for a name the shell finds itself.
  const char* word;
};

// Every backend, in the order help names them.
const std::vector<BackendRow>& Backends();
// The row that takes `midi` (never "": that is the default choice).
const BackendRow& BackendFor(const std::string& midi);
// "a device path, hw:C,D, sim or none".
std::string MidiWordList();
// The --midi option's help: "MIDI interface: a device path, hw:C,D, sim or none (default: the
// first raw MIDI device found, else none)".
std::string MidiOptionHelp();
