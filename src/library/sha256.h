#pragma once
// SHA-256 of a byte string: the content hash that names sounds and the files they came from.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace library {

using Sha256Digest = std::array<uint8_t, 32>;

class Sha256 {
 public:
  // True when the blocks go through the processor's SHA extensions (for the tests).
  static bool UsesExtensions();
  Sha256();
  void Add(std::span<const uint8_t> bytes);
  Sha256Digest Finish();

 private:
  void Block(const uint8_t* block);
  void PortableBlock(const uint8_t* block);
  std::array<uint32_t, 8> state_;
  std::array<uint8_t, 64> buffer_{};
  size_t buffered_ = 0;
  uint64_t length_ = 0;
};

Sha256Digest Sha256Of(std::span<const uint8_t> bytes);
// Lower-case hex, two digits a byte.
std::string HexOf(std::span<const uint8_t> bytes);

}  // namespace library
