#include "midi/backends/device_backend.h"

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

std::unique_ptr<DeviceBackend> DeviceBackend::Open(const std::string& path,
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
  std::unique_ptr<DeviceBackend> device(new DeviceBackend(fd));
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

DeviceBackend::~DeviceBackend() {
  if (fd_ < 0) return;
  if (restore_terminal_ && !gone_) tcsetattr(fd_, TCSANOW, &saved_terminal_);
  ::close(fd_);
}

void DeviceBackend::MarkGone(int error_number) {
  if (!gone_) gone_errno_ = error_number;
  gone_ = true;
  count_ = 0;
}

void DeviceBackend::Push(uint8_t byte) {
  if (count_ == queue_.size()) return;  // overrun: the byte is lost, as in a full interface
  queue_[(head_ + count_) % queue_.size()] = byte;
  ++count_;
}

void DeviceBackend::TakeInput() {
  size_t room = queue_.size() - count_;
  if (room == 0) return;
  std::array<uint8_t, 256> buffer;
  ssize_t n = ::read(fd_, buffer.data(), room < buffer.size() ? room : buffer.size());
  if (n > 0) {
    for (ssize_t i = 0; i < n; ++i) Push(buffer[static_cast<size_t>(i)]);
  } else if (n == 0) {
    // End of file on a terminal is a hang-up: the other side has gone.
    MarkGone(0);
  } else if (LostDeviceError(errno)) {
    MarkGone(errno);
  }
}

short DeviceBackend::Poll(short events, int64_t deadline_us) {
  if (gone_) return 0;
  sys::Clock& clock = sys::CurrentClock();
  int64_t left = deadline_us - clock.NowMicroseconds();
  if (left < 0) left = 0;
  if (count_ == 0) events |= POLLIN;
  struct pollfd p {fd_, events, 0};
  struct timespec wait {static_cast<time_t>(left / 1'000'000), static_cast<long>(left % 1'000'000) * 1000};
  int ready = ppoll(&p, 1, &wait, nullptr);
  if (ready < 0) {
    if (errno != EINTR) MarkGone(errno);
    return 0;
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
  return gone_ ? 0 : p.revents;
}

DeviceError DeviceBackend::Write(std::span<const uint8_t> bytes, int64_t deadline_us) {
  size_t done = 0;
  for (;;) {
    if (gone_) return GoneError();
    if (!(Poll(POLLOUT, deadline_us) & POLLOUT)) {
      if (gone_) return GoneError();
      if (sys::CurrentClock().NowMicroseconds() >= deadline_us) return {DeviceFault::kBusy, 0};
      continue;  // woken by input: wait on for the output
    }
    if (done == bytes.size()) return {};
    ssize_t n;
    do {
      n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
      done += static_cast<size_t>(n);
      if (done == bytes.size()) return {};
      continue;
    }
    // Every failed write is a byte the instrument does not get.
    int error = n < 0 ? errno : 0;
    if (n < 0 && LostDeviceError(error)) {
      MarkGone(error);
      return GoneError();
    }
    if (n < 0 && error == EAGAIN) return {DeviceFault::kRefused, error};
    return {DeviceFault::kWriteError, error};
  }
}

ByteRead DeviceBackend::ReadByte(int64_t deadline_us) {
  sys::Clock& clock = sys::CurrentClock();
  for (;;) {
    if (count_ > 0) {
      uint8_t byte = queue_[head_];
      head_ = (head_ + 1) % queue_.size();
      --count_;
      return {byte, {}};
    }
    if (gone_) return {-1, GoneError()};
    Poll(0, deadline_us);
    if (count_ == 0 && !gone_ && clock.NowMicroseconds() >= deadline_us) return {};
  }
}

bool DeviceBackend::ByteWaiting() {
  if (count_ == 0) Poll(0, 0);
  return count_ > 0;
}

DeviceError DeviceBackend::WaitUntilSent(int64_t deadline_us) {
  if (gone_) return GoneError();
  sys::Clock& clock = sys::CurrentClock();
  if (raw_midi_) {
    // The driver's own drain waits until the hardware has sent everything (the system bounds it).
    int stream = SNDRV_RAWMIDI_STREAM_OUTPUT;
    if (ioctl(fd_, SNDRV_RAWMIDI_IOCTL_DRAIN, &stream) != 0 && errno != EINTR)
      return {DeviceFault::kWriteError, errno};
  } else if (isatty(fd_)) {
    // A serial line: wait, a millisecond at a time, for its output queue to empty (tcdrain
    // without the risk of waiting for ever on a line that flow control holds up).
    for (;;) {
      int queued = 0;
      if (ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0) break;
      if (clock.NowMicroseconds() >= deadline_us) break;
      clock.SleepUntil(clock.NowMicroseconds() + 1000);
    }
  }
  if (clock.NowMicroseconds() > deadline_us) return {DeviceFault::kNotSent, 0};
  return {};
}
