#include "midi/devices/device_registers.h"

#include <fcntl.h>
#include <poll.h>
#include <sound/asound.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "midi/devices/device_error.h"
#include "system/clock.h"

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
  // Only a character device, a FIFO or a terminal carries MIDI; a regular file would be written.
  struct stat info {};
  if (fstat(fd, &info) != 0 || !(S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode) || isatty(fd))) {
    ::close(fd);
    reason = S_ISREG(info.st_mode) ? "a regular file, not a MIDI device" : "not a MIDI device";
    return nullptr;
  }
  std::unique_ptr<DeviceRegisters> device(new DeviceRegisters(fd));
  int version = 0;
  device->raw_midi_ = ioctl(fd, SNDRV_RAWMIDI_IOCTL_PVERSION, &version) == 0;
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

void DeviceRegisters::MarkGone(int error_number) {
  if (!gone_) NoteDeviceError(DeviceFault::kGone, error_number);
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
    // MIDI real-time bytes (clock, start, continue, stop, active sensing, reset) may come at any
    // moment, even inside a System Exclusive message, and mean nothing to this protocol.
    for (ssize_t i = 0; i < n; ++i)
      if (buffer[static_cast<size_t>(i)] < kFirstRealTimeByte) Push(buffer[static_cast<size_t>(i)]);
  } else if (n == 0) {
    // End of file on a terminal is a hang-up: the other side has gone.
    MarkGone(0);
  } else if (LostDeviceError(errno)) {
    MarkGone(errno);
  }
}

int DeviceRegisters::StatusNow() {
  if (gone_) return kStatusOutputBusy | kStatusInputEmpty;
  struct pollfd p {fd_, static_cast<short>(POLLOUT | (count_ == 0 ? POLLIN : 0)), 0};
  struct timespec zero {0, 0};
  int status = 0;
  if (ppoll(&p, 1, &zero, nullptr) < 0) {
    if (errno != EINTR) MarkGone(errno);
    return kStatusOutputBusy | kStatusInputEmpty;
  }
  if (p.revents & POLLIN) TakeInput();
  if (!gone_ && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) && count_ == 0) {
    // A hang-up may still leave bytes to read; only an empty device counts as gone.
    if (p.revents & POLLNVAL)
      MarkGone(EBADF);
    else
      TakeInput();
    if (count_ == 0) MarkGone(0);
  }
  if (gone_) return kStatusOutputBusy | kStatusInputEmpty;
  if (!(p.revents & POLLOUT)) status |= kStatusOutputBusy;
  if (count_ == 0) status |= kStatusInputEmpty;
  return status;
}

void DeviceRegisters::Await(int bits, int64_t microseconds) {
  short events = 0;
  if (bits & kStatusInputEmpty) events |= POLLIN;
  if (bits & kStatusOutputBusy) events |= POLLOUT;
  struct pollfd p {fd_, events, 0};
  struct timespec wait {static_cast<time_t>(microseconds / 1'000'000),
                        static_cast<long>(microseconds % 1'000'000) * 1000};
  ppoll(&p, 1, &wait, nullptr);
}

int DeviceRegisters::ReadStatus() {
  int status = StatusNow();
  int awaited = run_.BitsToAwait(status);
  if (awaited != 0 && !gone_) {
    // Real-time bytes wake the wait but are dropped, leaving nothing to read: wait on to the end
    // of this read's time, so that a clock or active sensing never shortens the window.
    sys::Clock& clock = sys::CurrentClock();
    int64_t deadline = clock.NowMicroseconds() + kStatusReadWaitMicroseconds;
    for (;;) {
      int64_t left = deadline - clock.NowMicroseconds();
      if (left <= 0) break;
      Await(awaited, left);
      status = StatusNow();
      if ((status & awaited) == 0 || gone_) break;
    }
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

bool DeviceRegisters::WriteData(int value) {
  run_.End();
  if (gone_) return false;
  uint8_t byte = static_cast<uint8_t>(value);
  ssize_t n;
  do {
    n = ::write(fd_, &byte, 1);
  } while (n < 0 && errno == EINTR);
  if (n == 1) return true;
  // Every failed write is a byte the instrument does not get.
  if (n < 0 && LostDeviceError(errno)) {
    MarkGone(errno);
  } else if (n < 0 && errno == EAGAIN) {
    NoteDeviceError(DeviceFault::kRefused, errno);
  } else {
    NoteDeviceError(DeviceFault::kWriteError, n < 0 ? errno : 0);
  }
  return false;
}

bool DeviceRegisters::WaitUntilSent(int timeout_us) {
  if (gone_) return false;
  sys::Clock& clock = sys::CurrentClock();
  int64_t deadline = clock.NowMicroseconds() + timeout_us;
  if (raw_midi_) {
    // The driver's own drain waits until the hardware has sent everything (the system bounds it).
    int stream = SNDRV_RAWMIDI_STREAM_OUTPUT;
    if (ioctl(fd_, SNDRV_RAWMIDI_IOCTL_DRAIN, &stream) != 0 && errno != EINTR) {
      NoteDeviceError(DeviceFault::kWriteError, errno);
      return false;
    }
  } else if (isatty(fd_)) {
    // A serial line: wait, a millisecond at a time, for its output queue to empty (tcdrain
    // without the risk of waiting for ever on a line that flow control holds up).
    for (;;) {
      int queued = 0;
      if (ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0) break;
      if (clock.NowMicroseconds() >= deadline) break;
      clock.SleepUntil(clock.NowMicroseconds() + 1000);
    }
  }
  if (clock.NowMicroseconds() > deadline) {
    NoteDeviceError(DeviceFault::kNotSent, 0);
    return false;
  }
  return true;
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
