#include "interchange/mid_format.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "interchange/sysex_reader.h"
#include "interchange/syx_format.h"
#include "bank/program_message.h"

namespace interchange {

namespace {

constexpr int kTicksPerQuarter = 1000;
constexpr int kMicrosecondsPerQuarter = 1'000'000;
constexpr int kWireMicrosecondsPerByte = 320;
constexpr int kProgramMessageBytes = 37;
static_assert(kMidMessageSpacingMilliseconds * 1000 >=
              kProgramMessageBytes * kWireMicrosecondsPerByte + 20'000);
static_assert(kMicrosecondsPerQuarter / kTicksPerQuarter == 1000);  // a tick is a millisecond

constexpr uint8_t kMetaEvent = 0xFF;
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaEndOfTrack = 0x2F;

void PutVariableLength(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t groups[5];
  int count = 0;
  do {
    groups[count++] = value & 0x7F;
    value >>= 7;
  } while (value != 0);
  while (count > 1) out.push_back(groups[--count] | 0x80);
  out.push_back(groups[0]);
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// One SysEx message as the track's events gathered it, and where its pieces stand in the file.
struct GatheredMessage {
  uint64_t tick = 0;
  size_t track = 0;
  size_t order = 0;
  std::vector<uint8_t> bytes;
  // (position in `bytes`, file offset) of the first byte of each piece.
  std::vector<std::pair<size_t, size_t>> pieces;
};

class TrackReader {
 public:
  TrackReader(std::span<const uint8_t> file, size_t begin, size_t end, size_t track,
              std::vector<GatheredMessage>& messages, size_t& escapes)
      : file_(file),
        position_(begin),
        end_(end),
        track_(track),
        messages_(messages),
        escapes_(escapes) {}

  // "" when the track was read to its end, else the reason.
  std::string Read() {
    uint64_t tick = 0;
    int running_status = 0;
    while (position_ < end_) {
      uint32_t delta = 0;
      std::string error = VariableLength(delta);
      if (!error.empty()) return error;
      tick += delta;
      if (position_ >= end_) return At(position_) + "the track ends inside an event";
      size_t event_offset = position_;
      uint8_t status = file_[position_];
      if (status < 0x80) {
        if (running_status == 0)
          return At(event_offset) + "data byte " + Hex(status) + " with no running status";
        status = static_cast<uint8_t>(running_status);
      } else {
        ++position_;
      }
      if (status < 0xF0) {
        running_status = status;
        int data = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
        for (int i = 0; i < data; ++i, ++position_) {
          if (position_ >= end_) return At(event_offset) + "the track ends inside an event";
          if (file_[position_] & 0x80)
            return At(position_) + "byte " + Hex(file_[position_]) + " where a data byte belongs";
        }
        continue;
      }
      running_status = 0;
      if (status == kMetaEvent) {
        if (position_ >= end_) return At(event_offset) + "the track ends inside an event";
        uint8_t type = file_[position_++];
        std::span<const uint8_t> data;
        error = Data(event_offset, data);
        if (!error.empty()) return error;
        if (type == kMetaEndOfTrack) {
          end_of_track_ = event_offset;
          unread_after_end_ = end_ - position_;
          break;
        }
        continue;
      }
      if (status != kSysExStart && status != kSysExEnd)
        return At(event_offset) + "status " + Hex(status) + " is no event of a MIDI file";
      std::span<const uint8_t> data;
      size_t data_offset = 0;
      error = Data(event_offset, data, &data_offset);
      if (!error.empty()) return error;
      error = SysExEvent(status, tick, event_offset, data_offset, data);
      if (!error.empty()) return error;
    }
    if (pending_) return Unfinished();
    return "";
  }

  // Bytes of the track after its End of Track event, which no reader takes, and where that
  // event stands.
  size_t UnreadAfterEnd() const { return unread_after_end_; }
  size_t EndOfTrackOffset() const { return end_of_track_; }

 private:
  static std::string At(size_t offset) { return "offset " + OffsetText(offset) + ": "; }
  static std::string Hex(uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
  }

  std::string VariableLength(uint32_t& value) {
    size_t start = position_;
    value = 0;
    for (int i = 0; i < 4; ++i) {
      if (position_ >= end_) return At(start) + "the track ends inside a number";
      uint8_t byte = file_[position_++];
      value = (value << 7) | (byte & 0x7F);
      if ((byte & 0x80) == 0) return "";
    }
    return At(start) + "a number longer than 4 bytes";
  }

  // The length and the bytes of a meta or SysEx event, which must lie inside the track.
  std::string Data(size_t event_offset, std::span<const uint8_t>& data,
                   size_t* data_offset = nullptr) {
    uint32_t length = 0;
    std::string error = VariableLength(length);
    if (!error.empty()) return error;
    if (length > end_ - position_)
      return At(event_offset) + "an event of " + std::to_string(length) +
             " bytes runs past the end of its track (" + std::to_string(end_ - position_) +
             " bytes left)";
    if (data_offset != nullptr) *data_offset = position_;
    data = file_.subspan(position_, length);
    position_ += length;
    return "";
  }

  std::string Unfinished() const {
    return At(messages_[*pending_].pieces.front().second) +
           "SysEx event without its F7, and no continuation follows";
  }

  // An F0 event starts a message, an F7 event continues the one still open; an F7 event with
  // none open is an escape (bytes sent as they stand) and no part of a message.
  std::string SysExEvent(uint8_t status, uint64_t tick, size_t event_offset, size_t data_offset,
                         std::span<const uint8_t> data) {
    if (status == kSysExStart) {
      if (pending_) return Unfinished();
      GatheredMessage& message = messages_.emplace_back();
      message.tick = tick;
      message.track = track_;
      message.order = messages_.size();
      message.bytes.push_back(kSysExStart);
      message.pieces.emplace_back(0, event_offset);
      pending_ = messages_.size() - 1;
    } else if (!pending_) {
      ++escapes_;
      return "";
    }
    GatheredMessage& message = messages_[*pending_];
    message.pieces.emplace_back(message.bytes.size(), data_offset);
    message.bytes.insert(message.bytes.end(), data.begin(), data.end());
    if (message.bytes.back() == kSysExEnd) pending_.reset();
    return "";
  }

  std::span<const uint8_t> file_;
  size_t position_;
  size_t end_;
  size_t track_;
  std::vector<GatheredMessage>& messages_;
  size_t& escapes_;
  std::optional<size_t> pending_;  // the message an F7 event would continue
  size_t end_of_track_ = 0;
  size_t unread_after_end_ = 0;
};

uint32_t BigEndian(std::span<const uint8_t> bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[at + i];
  return value;
}

bool ChunkIs(std::span<const uint8_t> bytes, size_t at, const char* type) {
  return std::equal(type, type + 4, bytes.begin() + static_cast<long>(at));
}

}  // namespace

int WriteMid(const PatchBankData& bank, const PatchSet& programs, std::vector<uint8_t>& bytes,
             std::string& error) {
  std::vector<uint8_t> track;
  track.push_back(0);  // the tempo at the start
  track.insert(track.end(), {kMetaEvent, kMetaTempo, 3});
  PutBigEndian(track, kMicrosecondsPerQuarter, 3);
  uint32_t delta = 0;
  for (int pp = 0; pp < kPatchCount; ++pp) {
    if (!programs[pp] || !PatchHoldsData(bank, pp)) continue;
    PatchSet one;
    one.set(pp);
    std::vector<uint8_t> message;
    if (WriteSyx(bank, one, message, error) != 0) return -1;
    PutVariableLength(track, delta);
    track.push_back(kSysExStart);
    PutVariableLength(track, static_cast<uint32_t>(message.size() - 1));
    track.insert(track.end(), message.begin() + 1, message.end());
    delta = kMidMessageSpacingMilliseconds;
  }
  PutVariableLength(track, delta);  // the last message's time before the track ends
  track.insert(track.end(), {kMetaEvent, kMetaEndOfTrack, 0});

  bytes.clear();
  bytes.insert(bytes.end(), {'M', 'T', 'h', 'd'});
  PutBigEndian(bytes, 6, 4);
  PutBigEndian(bytes, 0, 2);  // format 0
  PutBigEndian(bytes, 1, 2);  // one track
  PutBigEndian(bytes, kTicksPerQuarter, 2);
  bytes.insert(bytes.end(), {'M', 'T', 'r', 'k'});
  PutBigEndian(bytes, static_cast<uint32_t>(track.size()), 4);
  bytes.insert(bytes.end(), track.begin(), track.end());
  return 0;
}

ReadReport ReadMid(std::span<const uint8_t> bytes, PatchBankData& bank) {
  ReadReport report;
  constexpr size_t kHeaderSize = 14;  // "MThd", its length, format, tracks, division
  const char* header_type = "MThd";
  size_t prefix = std::min<size_t>(bytes.size(), 4);
  if (bytes.empty() || !std::equal(bytes.begin(), bytes.begin() + static_cast<long>(prefix),
                                   header_type)) {
    report.error = bytes.empty() ? "an empty file, not a Standard MIDI File"
                                 : "not a Standard MIDI File (it does not begin with an MThd header)";
    return report;
  }
  if (bytes.size() < kHeaderSize) {
    report.error = "truncated: the file ends inside its MThd header (" +
                   std::to_string(bytes.size()) + " of " + std::to_string(kHeaderSize) + " bytes)";
    return report;
  }
  uint32_t header_length = BigEndian(bytes, 4, 4);
  if (header_length < 6 || header_length > bytes.size() - 8) {
    report.error = "offset 4: the MThd header claims " + std::to_string(header_length) +
                   " bytes (6 or more, within the file)";
    return report;
  }
  uint32_t format = BigEndian(bytes, 8, 2);
  uint32_t declared_tracks = BigEndian(bytes, 10, 2);
  if (format > 1) {
    report.error =
        "a format " + std::to_string(format) + " MIDI file: only formats 0 and 1 are read";
    return report;
  }

  std::vector<GatheredMessage> messages;
  size_t escapes = 0;
  size_t tracks = 0;
  size_t at = 8 + header_length;
  // Bytes after the tracks, such as the 0x1A padding of a file kept on an old archive, are left
  // out as other MIDI file readers leave them out: after the tracks the header announces, or
  // where no whole chunk follows the last track.
  auto trailing = [&](size_t from) {
    report.Warn("offset " + OffsetText(from) + ": " + std::to_string(bytes.size() - from) +
                " bytes after the last track ignored");
  };
  while (at < bytes.size()) {
    if ((tracks > 0 && tracks == declared_tracks) || bytes.size() - at < 8) {
      trailing(at);
      break;
    }
    uint32_t length = BigEndian(bytes, at + 4, 4);
    if (length > bytes.size() - at - 8) {
      if (tracks > 0) {
        trailing(at);
        break;
      }
      report.error = "offset " + OffsetText(at) + ": a chunk claims " + std::to_string(length) +
                     " bytes, but only " + std::to_string(bytes.size() - at - 8) + " follow";
      return report;
    }
    if (ChunkIs(bytes, at, "MTrk")) {
      TrackReader reader(bytes, at + 8, at + 8 + length, tracks, messages, escapes);
      std::string error = reader.Read();
      if (!error.empty()) {
        report.error = error;
        return report;
      }
      if (reader.UnreadAfterEnd() > 0)
        report.Warn("offset " + OffsetText(reader.EndOfTrackOffset()) + ": " +
                    std::to_string(reader.UnreadAfterEnd()) + " bytes after the End of Track "
                    "event of track " + std::to_string(tracks + 1) + " ignored");
      ++tracks;
    }
    at += 8 + static_cast<size_t>(length);
  }
  if (tracks == 0) {
    report.error = "no MTrk track in the file";
    return report;
  }
  if (tracks != declared_tracks)
    report.Warn("the header announces " + std::to_string(declared_tracks) +
                              " tracks, the file holds " + std::to_string(tracks));
  if (escapes > 0)
    report.Warn("skipped " + std::to_string(escapes) + " F7 escape event" +
                              (escapes == 1 ? " that continues" : "s that continue") +
                              " no SysEx message");

  std::stable_sort(messages.begin(), messages.end(),
                   [](const GatheredMessage& a, const GatheredMessage& b) {
                     if (a.tick != b.tick) return a.tick < b.tick;
                     if (a.track != b.track) return a.track < b.track;
                     return a.order < b.order;
                   });
  std::vector<uint8_t> stream;
  std::vector<std::pair<size_t, size_t>> pieces;  // (stream position, file offset)
  for (const GatheredMessage& message : messages) {
    for (const auto& [position, offset] : message.pieces)
      pieces.emplace_back(stream.size() + position, offset);
    stream.insert(stream.end(), message.bytes.begin(), message.bytes.end());
  }
  auto file_offset = [&pieces](size_t position) -> size_t {
    auto after = std::upper_bound(
        pieces.begin(), pieces.end(), position,
        [](size_t p, const std::pair<size_t, size_t>& piece) { return p < piece.first; });
    if (after == pieces.begin()) return position;
    --after;
    // The F0 of a message stands for its status byte; its data start in the next piece.
    return after->second + (position - after->first);
  };
  ReadReport messages_report = ReadSysExStream(stream, file_offset, bank);
  messages_report.warnings.swap(report.warnings);
  std::swap(messages_report.unlisted_warnings, report.unlisted_warnings);
  messages_report.AddWarnings(report);
  return messages_report;
}

}  // namespace interchange
