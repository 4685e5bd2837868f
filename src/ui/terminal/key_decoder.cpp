#include "ui/terminal/key_decoder.h"

#include "ui/codepage437.h"
#include "ui/key_codes.h"

namespace ui {

namespace {

constexpr unsigned char kEscape = 0x1B;
// Longer than any key sequence: what runs on past it is not a key.
constexpr size_t kLongestSequence = 32;

// A table entry below 0x100 is a character: the code of the key that types it.
int CodeOf(int table_code) { return table_code < 0x100 ? key::ForCharacter(table_code) : table_code; }

bool IsParameter(unsigned char b) { return b >= 0x30 && b <= 0x3F; }
bool IsIntermediate(unsigned char b) { return b >= 0x20 && b <= 0x2F; }
bool IsFinal(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

// The key of a control character typed on its own; -1 for those that mean nothing here.
int ControlKey(unsigned char b) {
  switch (b) {
    case 13: return key::kEnter;
    case 10: return key::kCtrlEnter;
    case 9: return key::kTab;
    case 8: return key::kCtrlBackspace;
    case 127: return key::kBackspace;
    default: break;
  }
  if (b >= 1 && b <= 26) return key::ForControlLetter(static_cast<char>('A' + b - 1));
  return -1;
}

}  // namespace

KeyDecoder::KeyDecoder(std::span<const KeySequence> terminal_sequences, bool utf8) : utf8_(utf8) {
  auto add = [this](const KeySequence& s) {
    if (s.bytes.empty()) return;
    if (s.bytes.size() == 1) {
      if (static_cast<unsigned char>(s.bytes[0]) != kEscape)
        single_bytes_[static_cast<unsigned char>(s.bytes[0])] = CodeOf(s.code);
      return;
    }
    if (static_cast<unsigned char>(s.bytes[0]) != kEscape || s.bytes.size() > kLongestSequence)
      return;
    sequences_[std::string(s.bytes)] = CodeOf(s.code);
    for (size_t n = 1; n < s.bytes.size(); ++n) prefixes_.insert(std::string(s.bytes.substr(0, n)));
  };
  for (const KeySequence& s : BuiltInKeySequences()) add(s);
  for (const KeySequence& s : terminal_sequences) add(s);
}

int KeyDecoder::Take() {
  if (ready_.empty()) return -1;
  int code = ready_.front();
  ready_.pop_front();
  return code;
}

void KeyDecoder::Feed(unsigned char byte) {
  if (!pending_.empty()) {
    FeedSequence(byte);
    return;
  }
  if (utf8_missing_ > 0) {
    if ((byte & 0xC0) == 0x80) {
      utf8_value_ = (utf8_value_ << 6) | (byte & 0x3F);
      if (--utf8_missing_ == 0) FeedCharacter(utf8_value_);
      return;
    }
    utf8_missing_ = 0;  // a character broken off: dropped, and this byte starts afresh
  }
  FeedFresh(byte);
}

void KeyDecoder::FeedFresh(unsigned char byte) {
  if (byte == kEscape) {
    pending_.assign(1, static_cast<char>(byte));
    return;
  }
  auto single = single_bytes_.find(byte);
  if (single != single_bytes_.end()) {
    Emit(single->second);
    return;
  }
  if (byte < 0x20 || byte == 0x7F) {
    int code = ControlKey(byte);
    if (code >= 0) Emit(code);
    return;
  }
  if (byte < 0x80 || !utf8_) {
    FeedCharacter(byte);
    return;
  }
  // The lead byte of a UTF-8 character; continuation bytes and invalid leads on their own are
  // dropped.
  if (byte >= 0xC2 && byte <= 0xDF) {
    utf8_value_ = byte & 0x1F;
    utf8_missing_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    utf8_value_ = byte & 0x0F;
    utf8_missing_ = 2;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    utf8_value_ = byte & 0x07;
    utf8_missing_ = 3;
  }
}

void KeyDecoder::FeedCharacter(char32_t code_point) {
  int byte = UnicodeToCp437(code_point);
  if (byte >= 0x20) Emit(key::ForCharacter(static_cast<unsigned char>(byte)));
}

// How far `sequence` (Esc and what followed) has got by the usual grammar of terminal input:
// CSI (Esc [) parameters, intermediates and a final byte; the Linux console's Esc [ [ letter;
// SS3 (Esc O) parameters and a final byte; Esc and any other byte, an Alt key.
KeyDecoder::Shape KeyDecoder::ShapeOf(std::string_view sequence) const {
  if (sequence.size() < 2) return Shape::kIncomplete;
  const unsigned char introducer = static_cast<unsigned char>(sequence[1]);
  if (introducer != '[' && introducer != 'O') return Shape::kComplete;
  const std::string_view body = sequence.substr(2);
  if (body.empty()) return Shape::kIncomplete;
  if (introducer == '[' && body[0] == '[') return body.size() < 2 ? Shape::kIncomplete : Shape::kComplete;
  for (size_t i = 0; i < body.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(body[i]);
    const bool last = i + 1 == body.size();
    if (IsFinal(b) || b == '$') return last ? Shape::kComplete : Shape::kBroken;  // rxvt ends with $
    if (IsParameter(b) || (introducer == '[' && IsIntermediate(b))) continue;
    return Shape::kBroken;
  }
  return Shape::kIncomplete;
}

void KeyDecoder::FeedSequence(unsigned char byte) {
  pending_.push_back(static_cast<char>(byte));
  // Esc Esc: Alt with a key that sends a sequence, or Esc pressed twice.
  if (pending_.size() == 2 && byte == kEscape) return;
  if (pending_.size() == 2 && (byte == 'p' || byte == 'P')) {
    Emit(key::kAltP);
    pending_.clear();
    return;
  }
  const bool alt = pending_.size() > 2 && static_cast<unsigned char>(pending_[1]) == kEscape;
  if (alt && pending_.size() == 3 && byte != '[' && byte != 'O') {
    // Esc twice, then something that starts no sequence: the first Esc was a key of its own.
    Emit(key::kEsc);
    pending_.assign(1, static_cast<char>(kEscape));
    FeedSequence(byte);
    return;
  }
  std::string_view sequence = pending_;
  if (alt) sequence.remove_prefix(1);
  auto known = sequences_.find(sequence);
  if (known != sequences_.end() && !prefixes_.contains(sequence)) {
    if (!alt) Emit(known->second);
    pending_.clear();
    return;
  }
  if (prefixes_.contains(sequence)) return;
  Shape shape = ShapeOf(sequence);
  if (shape == Shape::kIncomplete) {
    // A sequence that runs on is still swallowed to its end; only its start and its last byte
    // matter by then.
    if (pending_.size() > kLongestSequence) pending_.erase(3, 1);
    return;
  }
  if (shape == Shape::kComplete) {
    if (known != sequences_.end() && !alt) Emit(known->second);
    pending_.clear();
    return;
  }
  // Broken off: everything before this byte is dropped, and a byte
  // that cannot belong to a sequence (a control character, a new Esc) starts afresh.
  pending_.clear();
  if (shape == Shape::kBroken && (byte < 0x20 || byte >= 0x7F)) FeedFresh(byte);
}

void KeyDecoder::Expire() {
  if (pending_ == "\033") Emit(key::kEsc);
  if (pending_ == "\033\033") {
    Emit(key::kEsc);
    Emit(key::kEsc);
  }
  pending_.clear();
  utf8_missing_ = 0;
}

}  // namespace ui
