#include "midi/backends/backend_table.h"

#include "midi/backends/device_backend.h"
#include "midi/backends/midi_device_list.h"
#include "midi/backends/none_backend.h"
#include "midi/backends/open_backend.h"
#include "midi/backends/sim_backend.h"

namespace {

std::unique_ptr<MidiBackend> OpenDevice(const std::string& midi, std::string& failure) {
  std::string path = MidiDevicePath(midi);
  std::string reason;
  auto device = DeviceBackend::Open(path, reason);
  if (!device) {
    std::string shown = path == midi ? path : midi + " (" + path + ")";
    std::string hint = reason == "permission denied" ? PermissionHint(path) : "";
    failure = "cannot open MIDI device " + shown + ": " + reason + hint;
    return nullptr;
  }
  return device;
}

void ListRawDevices(std::ostream& out) { PrintRawMidiDevices(out, FindRawMidiDevices()); }

}  // namespace

const std::vector<BackendRow>& Backends() {
  static const std::vector<BackendRow> rows = {
      {"a device path", nullptr, OpenDevice, nullptr, nullptr},
      {"hw:C,D", [](const std::string& midi) { return midi.rfind("hw:", 0) == 0; }, OpenDevice,
       ListRawDevices, nullptr},
      {"sim", [](const std::string& midi) { return midi == "sim"; },
       [](const std::string&, std::string&) -> std::unique_ptr<MidiBackend> {
         return SimBackend::WithOwnInstrument();
       },
       nullptr, "sim"},
      {"none", [](const std::string& midi) { return midi == "none"; },
       [](const std::string&, std::string&) -> std::unique_ptr<MidiBackend> {
         return std::make_unique<NoneBackend>();
       },
       nullptr, "none"},
  };
  return rows;
}

const BackendRow& BackendFor(const std::string& midi) {
  const BackendRow* any = nullptr;
  for (const BackendRow& row : Backends()) {
    if (row.takes == nullptr) any = &row;
    else if (row.takes(midi)) return row;
  }
  return *any;
}

std::string MidiWordList() {
  const std::vector<BackendRow>& rows = Backends();
  std::string list;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) list += i + 1 == rows.size() ? " or " : ", ";
    list += rows[i].shown;
  }
  return list;
}

std::string MidiOptionHelp() {
  return "MIDI interface: " + MidiWordList() + " (default: the first raw MIDI device found, else "
         "none)";
}
