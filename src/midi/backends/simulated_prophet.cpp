#include "midi/backends/simulated_prophet.h"

#include <cstdio>

#include "bank/field_conversion.h"

namespace {

// The instrument's side of the messages it knows.
constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;
constexpr uint8_t kManufacturerId = 0x01;
constexpr uint8_t kTypeDumpRequest = 0x00;
constexpr uint8_t kTypeProgramData = 0x02;

constexpr uint8_t kBadFirstByte = 0xF1;
// Parameters 29 and 30, Keyboard Full and Keyboard 1/2, by table index.
constexpr int kKeyboardFull = 29 - 1;
constexpr int kKeyboardHalf = 30 - 1;

// Data bytes that follow a status byte (channel messages and the system common ones).
int DataBytesAfter(uint8_t status) {
  switch (status & 0xF0) {
    case 0x80: case 0x90: case 0xA0: case 0xB0: case 0xE0: return 2;
    case 0xC0: case 0xD0: return 1;
    default: break;
  }
  switch (status) {
    case 0xF1: case 0xF3: return 1;
    case 0xF2: return 2;
    default: return 0;
  }
}

}  // namespace

PatchRecord DemoProgram(int n) {
  // A small generator per program gives every program its own mixture of settings; programs
  // 0 and 99 are kept recognisable (a rising ramp and a falling one).
  PatchRecord record{};
  uint32_t state = 0x9E3779B9u * static_cast<uint32_t>(n + 1);
  for (int i = 0; i < kRecordSize; ++i) {
    state = state * 1664525u + 1013904223u;
    record[i] = static_cast<uint8_t>((state >> 24) & 0x0F);
  }
  if (n == 0)
    for (int i = 0; i < kRecordSize; ++i) record[i] = static_cast<uint8_t>(i & 0x0F);
  if (n == kPatchCount - 1)
    for (int i = 0; i < kRecordSize; ++i) record[i] = static_cast<uint8_t>(15 - (i & 0x0F));
  // An instrument never holds both filter keyboard settings on (the form refuses such a
  // program): Keyboard 1/2 gives way to Keyboard Full.
  ParameterSet values = UnpackRecord(record);
  if (values[kKeyboardFull] != 0 && values[kKeyboardHalf] != 0) {
    values[kKeyboardHalf] = 0;
    record = PackRecord(values);
  }
  return record;
}

SimulatedProphet::SimulatedProphet() { LoadDemoBank(); }

void SimulatedProphet::LoadDemoBank() {
  for (int n = 0; n < kPatchCount; ++n) programs_[n] = DemoProgram(n);
}

std::span<const uint8_t> SimulatedProphet::Receive(uint8_t byte) {
  answer_length_ = 0;
  if (byte >= 0xF8) {
    // Real-time messages stand alone and may come in the middle of any other.
    if (observer_) observer_(std::span<const uint8_t>(&byte, 1));
    return {};
  }
  auto append = [&] {
    if (length_ < message_.size()) message_[length_++] = byte;
    ++full_length_;
  };
  if (byte & 0x80) {
    if (byte == kSysExEnd && in_sysex_) {
      append();
      Finish();
      return {answer_.data(), answer_length_};
    }
    if (full_length_ > 0) Finish();  // a status byte ends the message in progress
    append();
    if (byte == kSysExStart) {
      in_sysex_ = true;
      running_status_ = 0;
      return {};
    }
    running_status_ = byte < 0xF0 ? byte : 0;
    expected_data_ = DataBytesAfter(byte);
    if (expected_data_ == 0) Finish();
    return {};
  }
  if (full_length_ == 0) {
    if (running_status_ == 0) {
      // A data byte with no status before it: a stray, reported on its own.
      append();
      Finish();
      return {};
    }
    message_[length_++] = running_status_;
    ++full_length_;
    expected_data_ = DataBytesAfter(running_status_);
  }
  append();
  if (!in_sysex_ && --expected_data_ <= 0) Finish();
  return {answer_.data(), answer_length_};
}

void SimulatedProphet::Finish() {
  if (full_length_ == 0) return;
  std::span<const uint8_t> message(message_.data(), length_);
  if (observer_) observer_(message);
  bool complete = in_sysex_ ? message_[length_ - 1] == kSysExEnd : expected_data_ <= 0;
  if (complete && full_length_ == length_) Handle();
  length_ = full_length_ = 0;
  in_sysex_ = false;
  expected_data_ = 0;
}

void SimulatedProphet::Handle() {
  const uint8_t* m = message_.data();
  size_t n = length_;
  if (m[0] == kSysExStart) {
    if (n < 5 || m[n - 1] != kSysExEnd || m[1] != kManufacturerId || m[3] >= kPatchCount) return;
    if (m[2] == kTypeDumpRequest && n == 5) {
      ++dump_requests_;
      Answer(m[3]);
    } else if (m[2] == kTypeProgramData && n == 5 + kRecordSize) {
      // Only a complete write is stored; a cut or over-long one is ignored.
      for (int i = 0; i < kRecordSize; ++i) programs_[m[3]][i] = m[4 + i];
      ++program_writes_;
    }
    return;
  }
  switch (m[0] & 0xF0) {
    case 0xC0:
      if (m[1] < kPatchCount) selected_program_ = m[1];
      break;
    case 0x90:
      sounding_[m[1] & 0x7F] = m[2] != 0;
      break;
    case 0x80:
      sounding_[m[1] & 0x7F] = false;
      break;
    default:
      break;
  }
}

void SimulatedProphet::Answer(int program) {
  if (faults_.stop_from_program >= 0 && program >= faults_.stop_from_program) return;
  int length = faults_.dump_length < 0 ? 0
               : faults_.dump_length > kMaxDumpLength ? kMaxDumpLength
                                                      : faults_.dump_length;
  size_t k = 0;
  answer_[k++] = faults_.bad_first_byte ? kBadFirstByte : kSysExStart;
  answer_[k++] = kManufacturerId;
  answer_[k++] = kTypeProgramData;
  answer_[k++] = static_cast<uint8_t>(((program + faults_.program_offset) % kPatchCount +
                                       kPatchCount) % kPatchCount);
  // Bytes past the 32 of the record repeat it from the start.
  for (int i = 0; i < length; ++i) answer_[k++] = programs_[program][i % kRecordSize];
  answer_[k++] = kSysExEnd;
  answer_length_ = k;
}

std::string HexLine(std::span<const uint8_t> bytes) {
  std::string line;
  char hex[4];
  for (uint8_t b : bytes) {
    std::snprintf(hex, sizeof hex, "%02X", b);
    if (!line.empty()) line += ' ';
    line += hex;
  }
  return line;
}
