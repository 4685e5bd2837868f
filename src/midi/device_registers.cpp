#include "midi/device_registers.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

bool LostDeviceError(int error) {
  return error == EIO || error == ENXIO || error == ENODEV || error == EPIPE || error == EBADF ||
         error == ESHUTDOWN;
}

std::string Reason(int error) {
  switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
      return "not found";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EBUSY:
    case EWOULDBLOCK:
      return "busy (held by another program)";
    case EISDIR:
      return "is a directory, not a MIDI device";
    default: {
      std::string text = std::strerror(error);
      if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
      return text;
    }
  }
}

}  // namespace

std::string MidiDevicePath(const std::string& name) {
  if (name.rfind("hw:", 0) != 0) return name;
  std::string rest = name.substr(3);
  size_t comma = rest.find(',');
  std::string card = rest.substr(0, comma);
  std::string device = comma == std::string::npos ? "0" : rest.substr(comma + 1);
  auto digits = [](const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
  };
  if (!digits(card) || !digits(device)) return name;
  return "/dev/snd/midiC" + card + "D" + device;
}

std::unique_ptr<DeviceRegisters> DeviceRegisters::Open(const std::string& path,
                                                       std::string& reason) {
  int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    reason = Reason(errno);
    return nullptr;
  }
  std::unique_ptr<DeviceRegisters> device(new DeviceRegisters(fd));
  // The readiness waits are a few hundred microseconds each; the default timer slack of 50
  // microseconds on every one would stretch the window by a sixth.
  prctl(PR_SET_TIMERSLACK, 1UL);
  if (isatty(fd)) {
    // Another Tulvex on the same serial line or pseudo-terminal would steal its bytes.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      reason = Reason(EBUSY);
      return nullptr;
    }
    struct termios raw {};
    if (tcgetattr(fd, &device->saved_terminal_) == 0) {
      raw = device->saved_terminal_;
      cfmakeraw(&raw);
      raw.c_cflag |= CLOCAL | CREAD;
      raw.c_cc[VMIN] = 0;
      raw.c_cc[VTIME] = 0;
      if (tcsetattr(fd, TCSANOW, &raw) != 0) {
        reason = Reason(errno);
        return nullptr;
      }
      device->restore_terminal_ = true;
    }
  }
  return device;
}

DeviceRegisters::~DeviceRegisters() {
  if (fd_ < 0) return;
  if (restore_terminal_ && !gone_) tcsetattr(fd_, TCSANOW, &saved_terminal_);
  ::close(fd_);
}

void DeviceRegisters::MarkGone() {
  gone_ = true;
  count_ = 0;
}

void DeviceRegisters::Push(uint8_t byte) {
  if (count_ == queue_.size()) return;  // overrun: the byte is lost, as in a full interface
  queue_[(head_ + count_) % queue_.size()] = byte;
  ++count_;
}

void DeviceRegisters::TakeInput() {
  std::array<uint8_t, 256> buffer;
  size_t room = queue_.size() - count_;
  if (room == 0) return;
  ssize_t n = ::read(fd_, buffer.data(), room < buffer.size() ? room : buffer.size());
  if (n > 0) {
    for (ssize_t i = 0; i < n; ++i) Push(buffer[static_cast<size_t>(i)]);
  } else if (n == 0 || LostDeviceError(errno)) {
    // End of file on a terminal is a hang-up: the other side has gone.
    MarkGone();
  }
}

int DeviceRegisters::StatusNow() {
  if (gone_) return kStatusOutputBusy | kStatusInputEmpty;
  struct pollfd p {fd_, static_cast<short>(POLLOUT | (count_ == 0 ? POLLIN : 0)), 0};
  struct timespec zero {0, 0};
  int status = 0;
  if (ppoll(&p, 1, &zero, nullptr) < 0) {
    if (errno != EINTR) MarkGone();
    return kStatusOutputBusy | kStatusInputEmpty;
  }
  if (p.revents & POLLIN) TakeInput();
  if (!gone_ && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) && count_ == 0) {
    // A hang-up may still leave bytes to read; only an empty device counts as gone.
    if (p.revents & POLLNVAL)
      MarkGone();
    else
      TakeInput();
    if (count_ == 0) MarkGone();
  }
  if (gone_) return kStatusOutputBusy | kStatusInputEmpty;
  if (!(p.revents & POLLOUT)) status |= kStatusOutputBusy;
  if (count_ == 0) status |= kStatusInputEmpty;
  return status;
}

void DeviceRegisters::Await(int bits) {
  short events = 0;
  if (bits & kStatusInputEmpty) events |= POLLIN;
  if (bits & kStatusOutputBusy) events |= POLLOUT;
  struct pollfd p {fd_, events, 0};
  struct timespec wait {0, static_cast<long>(kStatusReadWaitMicroseconds) * 1000};
  ppoll(&p, 1, &wait, nullptr);
}

int DeviceRegisters::ReadStatus() {
  int status = StatusNow();
  int awaited = run_.BitsToAwait(status);
  if (awaited != 0 && !gone_) {
    Await(awaited);
    status = StatusNow();
  }
  run_.Record(status);
  return status;
}

int DeviceRegisters::ReadData() {
  run_.End();
  if (count_ == 0) return 0xFF;
  uint8_t byte = queue_[head_];
  head_ = (head_ + 1) % queue_.size();
  --count_;
  return byte;
}

void DeviceRegisters::WriteData(int value) {
  run_.End();
  if (gone_) return;
  uint8_t byte = static_cast<uint8_t>(value);
  ssize_t n = ::write(fd_, &byte, 1);
  if (n < 0 && LostDeviceError(errno)) MarkGone();
}

void DeviceRegisters::WriteCommand(int command) {
  run_.End();
  if (gone_) return;
  if (command == kCommandReset) {
    count_ = 0;
    return;
  }
  Push(static_cast<uint8_t>(kAcknowledge));
}
