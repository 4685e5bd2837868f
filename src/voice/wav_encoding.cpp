#include "voice/wav_encoding.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "voice/render.h"

namespace voice {
namespace {

// libsndfile writes into memory through these.
struct Memory {
  std::vector<uint8_t>* bytes;
  sf_count_t position = 0;
};

sf_count_t Length(void* user) {
  return static_cast<sf_count_t>(static_cast<Memory*>(user)->bytes->size());
}
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  Memory& m = *static_cast<Memory*>(user);
  const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m.position : Length(user);
  m.position = std::max<sf_count_t>(0, base + offset);
  return m.position;
}
sf_count_t Read(void* out, sf_count_t count, void* user) {
  Memory& m = *static_cast<Memory*>(user);
  const sf_count_t size = Length(user);
  const sf_count_t n = std::clamp<sf_count_t>(size - m.position, 0, count);
  if (n > 0) std::memcpy(out, m.bytes->data() + m.position, static_cast<size_t>(n));
  m.position += n;
  return n;
}
sf_count_t Write(const void* in, sf_count_t count, void* user) {
  Memory& m = *static_cast<Memory*>(user);
  const size_t end = static_cast<size_t>(m.position + count);
  if (m.bytes->size() < end) m.bytes->resize(end);
  std::memcpy(m.bytes->data() + m.position, in, static_cast<size_t>(count));
  m.position += count;
  return count;
}
sf_count_t Tell(void* user) { return static_cast<Memory*>(user)->position; }

}  // namespace

std::string EncodeWav(const std::vector<float>& samples, std::vector<uint8_t>& bytes) {
  bytes.clear();
  Memory memory{&bytes};
  SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
  if (file == nullptr) return std::string("cannot make the WAV file (") + sf_strerror(nullptr) + ")";
  // Samples at full scale become the largest 24-bit value, never a wrapped one.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const sf_count_t written = sf_write_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  std::string error;
  if (written != static_cast<sf_count_t>(samples.size()))
    error = std::string("cannot write the WAV file (") + sf_strerror(file) + ")";
  sf_close(file);
  return error;
}

}  // namespace voice
