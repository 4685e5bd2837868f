#pragma once
// The random numbers of the operations on sounds: a seed and nothing else decides them, on every
// machine and with every standard library (the standard's distributions may differ between
// libraries, so none is used). SplitMix64.
#include <cstdint>

namespace library {

class SeededRandom {
 public:
  explicit SeededRandom(uint64_t seed) : state_(seed) {}
  // The seed of the n-th of several runs made from one seed.
  static uint64_t Derived(uint64_t seed, uint64_t n) { return SeededRandom(seed ^ (n * 0xD1B54A32D192ED03ULL)).Next(); }

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 <= value < 1, from the top 53 bits.
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  // 0 to n - 1 (n > 0); the bias of the modulo is below 2^-40 for the small n used here.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t state_;
};

}  // namespace library
