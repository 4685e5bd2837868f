#pragma once
// Why the device layer last failed, in one place: the driver only sees -1, the screens keep
// their canned messages, and tulvex-bank and the logs can name the reason.
#include <string>

enum class DeviceFault {
  kNone,
  kGone,        // unplugged, hung up, an I/O error: never ready again
  kRefused,     // the device would not take a byte (its buffer stayed full)
  kWriteError,  // a write failed for another reason (error_number says which)
  kNotSent,     // the bytes written did not leave within the time allowed
};

struct DeviceError {
  DeviceFault fault = DeviceFault::kNone;
  int error_number = 0;  // errno of the failing call, 0 when there was none
};

// Records a failure (a later one replaces an earlier one).
void NoteDeviceError(DeviceFault fault, int error_number);
void ClearDeviceError();
DeviceError LastDeviceError();
// "write error: No space left on device", "the device has gone (Input/output error)", "" for none.
std::string DeviceErrorText(const DeviceError& error);
