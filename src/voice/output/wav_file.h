#pragma once
// A rendering written as a WAV file (wav_encoding.h) through the safe file replacement: the file
// appears whole or not at all, and an old file of that name stays as it was on failure.
#include <string>
#include <vector>

namespace voice {

// "" when written, else the reason in one line (the path not included).
std::string WriteWavFile(const std::string& path, const std::vector<float>& samples);

}  // namespace voice
