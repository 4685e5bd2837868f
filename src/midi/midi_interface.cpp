#include "midi/midi_interface.h"

#include <cstdint>
#include <memory>

#include "midi/backends/none_backend.h"
#include "midi/backends/open_backend.h"
#include "midi/midi_port.h"

namespace {
// The backend in use for the whole run.
std::unique_ptr<MidiBackend> connection;
bool none_by_default = false;
}  // namespace

std::string ConnectMidiInterface(const std::string& midi) {
  std::string failure;
  std::unique_ptr<MidiBackend> backend = OpenBackend(midi, failure);
  if (!backend) return failure;
  none_by_default = midi.empty() && dynamic_cast<NoneBackend*>(backend.get()) != nullptr;
  SetMidiBackend(backend.get());
  connection = std::move(backend);
  return "";
}

bool NoMidiDeviceFound() { return none_by_default; }

void StartMidiInterface(int pacing_delay) {
  DrainInput();
  SetPacingDelay(static_cast<int16_t>(pacing_delay));
  SendCommand(kCommandUartMode);
}

std::string ConnectAndStartMidiInterface(const std::string& midi, int pacing_delay) {
  std::string failure = ConnectMidiInterface(midi);
  if (failure.empty()) StartMidiInterface(pacing_delay);
  return failure;
}

void StopMidiInterface() {
  DrainInput();
  SendCommand(kCommandReset);
}
