// The --midi setting: a device path or hw:C,D, "none", "sim", or the first raw MIDI device found.
#include "midi/devices/midi_connection.h"

#include <grp.h>
#include <sys/stat.h>

#include <memory>

#include "midi/devices/device_registers.h"
#include "midi/devices/midi_device_list.h"
#include "midi/devices/midi_registers.h"
#include "midi/devices/simulated_interface.h"

namespace {

// The interface in use for the whole run.
// The instrument of --midi sim (declared first, so that it outlives the interface in front of it).
std::unique_ptr<SimulatedProphet> simulated_prophet;
std::unique_ptr<MidiRegisters> connection;

void Install(std::unique_ptr<MidiRegisters> registers) {
  connection = std::move(registers);
  SetMidiRegisters(connection.get());
}

// The first of `devices` that opens, with its index in `chosen` (-1 when none opens).
std::unique_ptr<DeviceRegisters> OpenFirst(const std::vector<RawMidiDevice>& devices, int& chosen) {
  chosen = -1;
  for (size_t i = 0; i < devices.size(); ++i) {
    std::string reason;
    if (auto registers = DeviceRegisters::Open(devices[i].path, reason)) {
      chosen = static_cast<int>(i);
      return registers;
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

int OpenMidiConnection(const std::string& device, std::ostream& error) {
  if (device == "none") {
    Install(nullptr);
    return 0;
  }
  if (device == "sim") {
    simulated_prophet = std::make_unique<SimulatedProphet>();
    Install(std::make_unique<SimulatedInterface>(*simulated_prophet));
    return 0;
  }
  if (device.empty()) {
    // The first raw MIDI device that opens; without one, no interface.
    int chosen = -1;
    Install(OpenFirst(FindRawMidiDevices(), chosen));
    return 0;
  }
  std::string path = MidiDevicePath(device);
  std::string reason;
  auto registers = DeviceRegisters::Open(path, reason);
  if (!registers) {
    std::string shown = path == device ? path : device + " (" + path + ")";
    std::string hint = reason == "permission denied" ? PermissionHint(path) : "";
    error << "tulvex: cannot open MIDI device " << shown << ": " << reason << hint << "\n";
    return 1;
  }
  Install(std::move(registers));
  return 0;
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
