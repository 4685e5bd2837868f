#pragma once
// Why a backend failed, as a value: the port notes the last one (midi_port.h), the screens keep
// their canned messages, and tulvex-bank and the logs can name the reason.
#include <string>

enum class DeviceFault {
  kNone,
  kGone,        // unplugged, hung up, an I/O error: never ready again
  kRefused,     // the device would not take a byte (its buffer stayed full)
  kBusy,        // the device could not take a byte before the deadline (a timeout, not an error)
  kWriteError,  // a write failed for another reason (error_number says which)
  kNotSent,     // the bytes written did not leave within the time allowed
};

struct DeviceError {
  DeviceFault fault = DeviceFault::kNone;
  int error_number = 0;  // errno of the failing call, 0 when there was none
  bool Failed() const { return fault != DeviceFault::kNone; }
};

// "write error: No space left on device", "the device has gone (Input/output error)", "" for
// none and for a busy device (a timeout, which the caller names).
std::string DeviceErrorText(const DeviceError& error);
