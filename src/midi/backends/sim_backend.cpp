#include "midi/backends/sim_backend.h"

SimBackend::SimBackend(SimulatedProphet& prophet, SimulatedCableTiming timing, sys::Clock& clock)
    : prophet_(prophet), timing_(timing), clock_(clock) {}

std::unique_ptr<SimBackend> SimBackend::WithOwnInstrument() {
  auto prophet = std::make_unique<SimulatedProphet>();
  auto backend = std::make_unique<SimBackend>(*prophet);
  backend->owned_ = std::move(prophet);
  return backend;
}

void SimBackend::Advance() {
  int64_t now = clock_.NowMicroseconds();
  int64_t byte_time = timing_.wire_rate ? kWireByteMicroseconds : 0;
  while (!to_instrument_.empty() && to_instrument_.front().due <= now) {
    TimedByte sent = to_instrument_.front();
    to_instrument_.pop_front();
    auto answer = prophet_.Receive(sent.value);
    if (answer.empty()) continue;
    int64_t start = sent.due + prophet_.Faults().answer_delay_us;
    for (uint8_t byte : answer) {
      if (to_program_.size() == kBufferSize) break;  // overrun: the rest is lost
      int64_t due = start > last_to_program_ + byte_time ? start : last_to_program_ + byte_time;
      // Each byte needs its own time on the cable, the first one included.
      if (byte_time > 0 && due < start + byte_time) due = start + byte_time;
      to_program_.push_back({due, byte});
      last_to_program_ = due;
    }
  }
}

int64_t SimBackend::NextEvent() const {
  int64_t next = -1;
  if (!to_instrument_.empty()) next = to_instrument_.front().due;
  if (!to_program_.empty() && (next < 0 || to_program_.front().due < next))
    next = to_program_.front().due;
  return next;
}

bool SimBackend::Arrived() const {
  return !to_program_.empty() && to_program_.front().due <= clock_.NowMicroseconds();
}

bool SimBackend::WaitTowards(int64_t deadline_us) {
  if (!timing_.waits || clock_.NowMicroseconds() >= deadline_us) return false;
  int64_t next = NextEvent();
  clock_.SleepUntil(next >= 0 && next < deadline_us ? next : deadline_us);
  Advance();
  return true;
}

DeviceError SimBackend::Write(std::span<const uint8_t> bytes, int64_t deadline_us) {
  Advance();
  while (to_instrument_.size() + bytes.size() > kBufferSize)
    if (!WaitTowards(deadline_us)) return {DeviceFault::kBusy, 0};
  int64_t byte_time = timing_.wire_rate ? kWireByteMicroseconds : 0;
  for (uint8_t value : bytes) {
    int64_t now = clock_.NowMicroseconds();
    // A byte reaches the instrument at once on an idle cable, else one byte time after the one
    // before it.
    int64_t due = now;
    if (!to_instrument_.empty() || last_to_instrument_ + byte_time > now)
      due = last_to_instrument_ + byte_time > now ? last_to_instrument_ + byte_time : now;
    to_instrument_.push_back({due, value});
    last_to_instrument_ = due;
    if (byte_time == 0) Advance();
  }
  return {};
}

ByteRead SimBackend::ReadByte(int64_t deadline_us) {
  Advance();
  while (!Arrived())
    if (!WaitTowards(deadline_us)) return {};
  uint8_t byte = to_program_.front().value;
  to_program_.pop_front();
  return {byte, {}};
}

bool SimBackend::ByteWaiting() {
  Advance();
  return Arrived();
}

void SimBackend::Flush() {
  while (!to_instrument_.empty()) {
    clock_.SleepUntil(to_instrument_.back().due);
    Advance();
  }
}

DeviceError SimBackend::WaitUntilSent(int64_t deadline_us) {
  if (!to_instrument_.empty()) {
    int64_t last = to_instrument_.back().due;
    clock_.SleepUntil(last < deadline_us ? last : deadline_us);
    Advance();
  }
  if (!to_instrument_.empty()) return {DeviceFault::kNotSent, 0};
  return {};
}
