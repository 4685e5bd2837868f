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
    for (const RawMidiDevice& d : FindRawMidiDevices()) {
      std::string reason;
      if (auto registers = DeviceRegisters::Open(d.path, reason)) {
        Install(std::move(registers));
        return 0;
      }
    }
    Install(nullptr);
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

void ListMidiDevices(std::ostream& out) { PrintRawMidiDevices(out, FindRawMidiDevices()); }
