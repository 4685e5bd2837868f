#pragma once
// The raw MIDI devices the system offers: /dev/snd/midiC<card>D<device>, named from /proc/asound.
#include <ostream>
#include <string>
#include <vector>

struct RawMidiDevice {
  int card = 0, device = 0;
  std::string path;  // /dev/snd/midiC1D0
  std::string name;  // the name the system gives it, "" when unknown
};

// Found under `device_directory` (normally /dev/snd) in card and device order, named from
// `proc_directory` (normally /proc/asound).
std::vector<RawMidiDevice> FindRawMidiDevices(const std::string& device_directory = "/dev/snd",
                                              const std::string& proc_directory = "/proc/asound");
// One line per device ("hw:1,0  /dev/snd/midiC1D0  UM-ONE (card 1: UM-ONE)"), or
// "no raw MIDI devices found".
void PrintRawMidiDevices(std::ostream& out, const std::vector<RawMidiDevice>& devices);
