#pragma once
// The sound output of the tests: alsa-lib reads its configuration from a file of the test's
// (ALSA_CONFIG_PATH) instead of the system's, whose default device writes the samples it is
// given (raw floats) to a file or a pipe, or is a sound card that is not there. The system's
// configuration is back when the object goes.
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>

class DefaultSoundDevice {
 public:
  // The default device writes to `file`; the configuration is written to `config`.
  static DefaultSoundDevice WritingTo(const std::string& config, const std::string& file) {
    return DefaultSoundDevice(config, "pcm.!default { type file slave.pcm { type null } file \"" +
                                          file + "\" format \"raw\" }\n");
  }
  static DefaultSoundDevice Missing(const std::string& config) {
    return DefaultSoundDevice(config, "pcm.!default { type hw card 31 device 0 }\n");
  }
  DefaultSoundDevice(const DefaultSoundDevice&) = delete;
  DefaultSoundDevice& operator=(const DefaultSoundDevice&) = delete;
  ~DefaultSoundDevice() { unsetenv("ALSA_CONFIG_PATH"); }

 private:
  DefaultSoundDevice(const std::string& config, const std::string& text) {
    std::ofstream(config) << text;
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
  }
};

// The bytes of a file, "" when it is not there.
inline std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}
