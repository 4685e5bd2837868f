#include "midi/backends/open_backend.h"

#include <grp.h>
#include <sys/stat.h>

#include "midi/backends/device_backend.h"
#include "midi/backends/none_backend.h"
#include "midi/backends/sim_backend.h"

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
  if (midi == "none") return std::make_unique<NoneBackend>();
  if (midi == "sim") return SimBackend::WithOwnInstrument();
  if (midi.empty()) {
    // The first raw MIDI device that opens; without one, no interface.
    int chosen = -1;
    if (auto device = OpenFirst(FindRawMidiDevices(), chosen)) return device;
    return std::make_unique<NoneBackend>();
  }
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
  std::vector<RawMidiDevice> devices = FindRawMidiDevices();
  PrintRawMidiDevices(out, devices);
  PrintDefaultChoice(out, devices);
}
