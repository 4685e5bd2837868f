#pragma once
// The device the simulator serves: a new pseudo-terminal, or a device it is given.
#include <string>

struct SimulatorDevice {
  int fd = -1;        // where bytes are read and written
  int keep_open = -1; // the pseudo-terminal's other side, held so that clients may come and go
  std::string path;   // what a client opens
};

// A new pseudo-terminal in raw mode (or `serve_path` opened as it is, raw when a terminal);
// 0, or 1 with the reason.
int OpenSimulatorDevice(const std::string& serve_path, SimulatorDevice& device, std::string& reason);
