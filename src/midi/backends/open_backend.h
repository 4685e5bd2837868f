#pragma once
// The backend named by the --midi word (the rows of backend_table.h), or "" for the default
// choice (the first raw MIDI device that opens, else none). Also the device listing of
// --list-midi.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "midi/backends/midi_backend.h"
#include "midi/backends/midi_device_list.h"

// The backend for `midi`, or nullptr with the reason in `failure` ("cannot open MIDI device
// hw:9,7 (/dev/snd/midiC9D7): not found"). "none" gives the never-ready backend.
std::unique_ptr<MidiBackend> OpenBackend(const std::string& midi, std::string& failure);

// Prints what each backend offers (the raw MIDI devices of the system) and the one the default
// choice takes (for --list-midi).
void ListMidiDevices(std::ostream& out);
// The line that names what the default choice takes among `devices`: the first that opens.
void PrintDefaultChoice(std::ostream& out, const std::vector<RawMidiDevice>& devices);
// For a device that may not be opened: the group that owns it and how to join it ("" when unknown).
std::string PermissionHint(const std::string& path);
