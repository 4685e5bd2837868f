#pragma once
// Choosing the way to an instrument from the --midi setting, before the screen starts.
#include <ostream>
#include <string>

// Opens the interface named by `device` ("" for the default choice) and installs it in MidiPort.
// Returns 0, or writes one line naming the device and the reason to `error` and returns 1.
int OpenMidiConnection(const std::string& device, std::ostream& error);
#include <vector>

#include "midi/devices/midi_device_list.h"

// Prints the raw MIDI devices the system offers and the one the default choice takes (for
// --list-midi).
void ListMidiDevices(std::ostream& out);
// The line that names what the default choice takes among `devices`: the first that opens.
void PrintDefaultChoice(std::ostream& out, const std::vector<RawMidiDevice>& devices);
// For a device that may not be opened: the group that owns it and how to join it ("" when unknown).
std::string PermissionHint(const std::string& path);
