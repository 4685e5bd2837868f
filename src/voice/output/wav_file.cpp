#include "voice/output/wav_file.h"

#include <cerrno>
#include <cstring>

#include "interchange/file_replacement.h"
#include "voice/wav_encoding.h"

namespace voice {

std::string WriteWavFile(const std::string& path, const std::vector<float>& samples) {
  std::vector<uint8_t> bytes;
  if (std::string error = EncodeWav(samples, bytes); !error.empty()) return error;
  FileReplacement file;
  if (file.Begin(path.c_str()) != 0)
    return std::string("cannot write the file (") + std::strerror(errno) + ")";
  if (file.Write(bytes.data(), bytes.size()) != 0 || file.Commit() != 0)
    return std::string("cannot write the file (") + std::strerror(errno) + "); nothing written";
  return "";
}

}  // namespace voice
