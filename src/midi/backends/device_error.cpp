#include "midi/backends/device_error.h"

#include <cstring>

std::string DeviceErrorText(const DeviceError& error) {
  std::string text;
  switch (error.fault) {
    case DeviceFault::kNone:
    case DeviceFault::kBusy: return "";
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
