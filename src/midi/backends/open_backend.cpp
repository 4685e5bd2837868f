#include "midi/backends/open_backend.h"

#include <grp.h>
#include <sys/stat.h>

#include "midi/backends/backend_table.h"
#include "midi/backends/device_backend.h"
#include "midi/backends/none_backend.h"

namespace {

// The first of `devices` that opens, with its index in `chosen` (-1 when none opens).
std::unique_ptr<DeviceBackend> OpenFirst(const std::vector<RawMidiDevice>& devices, int& chosen) {
  chosen = -1;
  for (size_t i = 0; i < devices.size(); ++i) {
    std::string reason;
    if (auto backend = DeviceBackend::Open(devices[i].path, reason)) {
      chosen = static_cast<int>(i);
      return backend;
    }
  }
  return nullptr;
}

}  // namespace

std::string PermissionHint(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return "";
  const group* owner = getgrgid(info.st_gid);
  if (owner == nullptr || owner->gr_name == nullptr) return "";
  std::string name = owner->gr_name;
  return " (the device belongs to group \"" + name + "\": add your user to it with 'sudo usermod -aG " +
         name + " $USER' and log in again)";
}

std::unique_ptr<MidiBackend> OpenBackend(const std::string& midi, std::string& failure) {
  if (midi.empty()) {
    // The first raw MIDI device that opens; without one, no interface.
    int chosen = -1;
    if (auto device = OpenFirst(FindRawMidiDevices(), chosen)) return device;
    return std::make_unique<NoneBackend>();
  }
  return BackendFor(midi).open(midi, failure);
}

void PrintDefaultChoice(std::ostream& out, const std::vector<RawMidiDevice>& devices) {
  int chosen = -1;
  OpenFirst(devices, chosen);
  if (chosen >= 0) {
    const RawMidiDevice& d = devices[static_cast<size_t>(chosen)];
    out << "default (without --midi): hw:" << d.card << "," << d.device << "  " << d.path << "\n";
  } else if (devices.empty()) {
    out << "default (without --midi): none; --midi PATH names a device, --midi sim the simulated "
           "Prophet 600\n";
  } else {
    out << "default (without --midi): none, as no device above could be opened\n";
  }
}

void ListMidiDevices(std::ostream& out) {
  for (const BackendRow& row : Backends())
    if (row.list != nullptr) row.list(out);
  PrintDefaultChoice(out, FindRawMidiDevices());
}
