#include "bank/name_text.h"

#include <algorithm>

std::string NameText(const PatchName& name) {
  size_t length = 0;
  while (length < static_cast<size_t>(kNameLength) && name[length] != '\0') ++length;
  return std::string(name.data(), length);
}

PatchName NameSlotOf(std::string_view text) {
  PatchName slot{};
  std::copy_n(text.begin(), std::min<size_t>(text.size(), kNameLength), slot.begin());
  return slot;
}

std::string NameBytesToUtf8(std::string_view bytes) {
  std::string text;
  for (char ch : bytes) {
    auto code = static_cast<unsigned char>(ch);
    if (code < 0x80) {
      text += ch;
    } else {
      text += static_cast<char>(0xC0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return text;
}

std::optional<std::string> Utf8ToNameBytes(std::string_view utf8) {
  std::string bytes;
  for (size_t i = 0; i < utf8.size(); ++i) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      bytes += static_cast<char>(lead);
      continue;
    }
    // U+0080 to U+00FF are the two-byte sequences led by 0xC2 and 0xC3.
    if (lead != 0xC2 && lead != 0xC3) return std::nullopt;
    if (i + 1 == utf8.size()) return std::nullopt;
    auto next = static_cast<unsigned char>(utf8[i + 1]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    bytes += static_cast<char>(((lead & 0x1F) << 6) | (next & 0x3F));
    ++i;
  }
  return bytes;
}
