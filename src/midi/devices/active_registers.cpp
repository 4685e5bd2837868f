// The interface installed for the driver.
#include "midi/devices/midi_registers.h"

namespace {
NoInterface no_interface;
MidiRegisters* active = &no_interface;
}  // namespace

void SetMidiRegisters(MidiRegisters* registers) {
  active = registers != nullptr ? registers : &no_interface;
}
MidiRegisters& ActiveMidiRegisters() { return *active; }
