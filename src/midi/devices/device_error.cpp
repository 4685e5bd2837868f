#include "midi/devices/device_error.h"

#include <cstring>

namespace {
DeviceError last_error;
}

void NoteDeviceError(DeviceFault fault, int error_number) { last_error = {fault, error_number}; }
void ClearDeviceError() { last_error = {}; }
DeviceError LastDeviceError() { return last_error; }

std::string DeviceErrorText(const DeviceError& error) {
  std::string text;
  switch (error.fault) {
    case DeviceFault::kNone: return "";
    case DeviceFault::kGone: text = "the device has gone"; break;
    case DeviceFault::kRefused: text = "the device refused a byte"; break;
    case DeviceFault::kWriteError: text = "write error"; break;
    case DeviceFault::kNotSent: text = "the device did not send its bytes in time"; break;
  }
  if (error.error_number != 0) {
    text += error.fault == DeviceFault::kWriteError ? ": " : " (";
    text += std::strerror(error.error_number);
    if (error.fault != DeviceFault::kWriteError) text += ")";
  }
  return text;
}
