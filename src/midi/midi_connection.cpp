// Only "none" exists so far: every setting reaches no interface.
#include "midi/midi_connection.h"

#include "midi/midi_port.h"

int OpenMidiConnection(const std::string& /*device*/, std::ostream& /*error*/) {
  SetMidiRegisters(nullptr);
  return 0;
}

void ListMidiDevices(std::ostream& out) { out << "No raw MIDI devices found.\n"; }
