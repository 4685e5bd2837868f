#include "midi/devices/simulated_interface.h"

SimulatedInterface::SimulatedInterface(SimulatedProphet& prophet, SimulatedInterfaceTiming timing,
                                       sys::Clock& clock)
    : prophet_(prophet), timing_(timing), clock_(clock) {}

void SimulatedInterface::Advance() {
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

int64_t SimulatedInterface::NextEvent() const {
  int64_t next = -1;
  if (!to_instrument_.empty()) next = to_instrument_.front().due;
  if (!to_program_.empty() && (next < 0 || to_program_.front().due < next))
    next = to_program_.front().due;
  return next;
}

int SimulatedInterface::StatusNow() {
  Advance();
  int64_t now = clock_.NowMicroseconds();
  int status = 0;
  if (to_instrument_.size() >= kBufferSize) status |= kStatusOutputBusy;
  if (to_program_.empty() || to_program_.front().due > now) status |= kStatusInputEmpty;
  return status;
}

int SimulatedInterface::ReadStatus() {
  int status = StatusNow();
  int awaited = run_.BitsToAwait(status);
  if (awaited != 0 && timing_.status_read_wait_us > 0) {
    int64_t until = clock_.NowMicroseconds() + timing_.status_read_wait_us;
    int64_t next = NextEvent();
    // Waking at the next byte's time is enough when it can change the awaited state; waiting
    // the rest of the read's time otherwise is what a device does.
    if (next >= 0 && next < until) until = next;
    clock_.SleepUntil(until);
    status = StatusNow();
  }
  run_.Record(status);
  return status;
}

int SimulatedInterface::ReadData() {
  run_.End();
  Advance();
  if (to_program_.empty() || to_program_.front().due > clock_.NowMicroseconds()) return 0xFF;
  uint8_t byte = to_program_.front().value;
  to_program_.pop_front();
  return byte;
}

bool SimulatedInterface::WriteData(int value) {
  run_.End();
  Advance();
  if (to_instrument_.size() >= kBufferSize) return false;
  int64_t now = clock_.NowMicroseconds();
  int64_t byte_time = timing_.wire_rate ? kWireByteMicroseconds : 0;
  // A byte reaches the instrument at once on an idle cable, else one byte time after the one
  // before it.
  int64_t due = now;
  if (!to_instrument_.empty() || last_to_instrument_ + byte_time > now)
    due = last_to_instrument_ + byte_time > now ? last_to_instrument_ + byte_time : now;
  to_instrument_.push_back({due, static_cast<uint8_t>(value)});
  last_to_instrument_ = due;
  if (byte_time == 0) Advance();
  return true;
}

void SimulatedInterface::WriteCommand(int command) {
  run_.End();
  Advance();
  if (command == kCommandReset) {
    to_program_.clear();
    return;
  }
  // The interface itself acknowledges, ahead of anything still on the cable.
  to_program_.push_front({clock_.NowMicroseconds(), static_cast<uint8_t>(kAcknowledge)});
}

void SimulatedInterface::Flush() {
  while (!to_instrument_.empty()) {
    clock_.SleepUntil(to_instrument_.back().due);
    Advance();
  }
}

bool SimulatedInterface::WaitUntilSent(int timeout_us) {
  if (to_instrument_.empty()) return true;
  int64_t deadline = clock_.NowMicroseconds() + timeout_us;
  int64_t last = to_instrument_.back().due;
  clock_.SleepUntil(last < deadline ? last : deadline);
  Advance();
  return to_instrument_.empty();
}
