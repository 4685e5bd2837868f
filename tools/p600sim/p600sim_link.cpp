#include "p600sim_link.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

void MakeRaw(int fd) {
  struct termios t {};
  if (tcgetattr(fd, &t) != 0) return;
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &t);
}

}  // namespace

int OpenSimulatorDevice(const std::string& serve_path, SimulatorDevice& device,
                        std::string& reason) {
  if (!serve_path.empty()) {
    device.fd = open(serve_path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (device.fd < 0) {
      reason = "cannot open " + serve_path + ": " + std::strerror(errno);
      return 1;
    }
    if (isatty(device.fd)) MakeRaw(device.fd);
    device.path = serve_path;
    return 0;
  }
  int master = -1, slave = -1;
  char name[256] = {};
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
    reason = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
    return 1;
  }
  MakeRaw(slave);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  device.fd = master;
  device.keep_open = slave;
  device.path = name;
  return 0;
}
