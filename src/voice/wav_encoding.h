#pragma once
// A rendering as the bytes of a WAV file: mono, kSampleRate, 24-bit PCM (libsndfile).
#include <cstdint>
#include <string>
#include <vector>

namespace voice {

// "" and the file's bytes in `bytes`, or the reason in one line.
std::string EncodeWav(const std::vector<float>& samples, std::vector<uint8_t>& bytes);

}  // namespace voice
