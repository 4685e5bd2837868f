// libFuzzer target for the help file reader and the help window.
// Input: byte 0 = number of keys (0-15), bytes 1-2 = the category (little-endian, signed),
// then one byte per key choosing from the keys of the help window, then the help file itself.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "support/headless_terminal.h"
#include "ui/help_file.h"
#include "ui/help_window.h"
#include "ui/key_codes.h"
#include "ui/kit.h"

namespace {

std::span<const uint8_t> help_bytes;

std::unique_ptr<ui::ByteSource> OpenFuzzedFile(const char*) {
  return std::make_unique<ui::MemoryByteSource>(help_bytes);
}

const int kKeys[] = {key::kPgUp, key::kPgDn, key::kEsc,  key::kEnter, key::kUp,
                     key::kDown, key::kTab,  key::kHome, key::kEnd,   key::kF1,
                     'a',        'c',        'n',        'x',         '^',
                     'P'};

// The reader on its own: the category read to its end, then its references looked up.
void ReadCategory(int category) {
  ui::MemoryByteSource source(help_bytes);
  ui::HelpFile file(source);
  if (!file.FindCategory(category)) return;
  std::vector<std::string> references;
  ui::HelpLine line;
  ui::ShownHelpLine shown;
  while (file.ReadLine(line) != ui::HelpLineKind::kCategoryEnd) {
    if (line.length > ui::kHelpLineLength) __builtin_trap();
    ui::ParseHelpMarkup(line.View(), shown);
    if (shown.length > line.length) __builtin_trap();
    for (int i = 0; i < shown.reference_count && references.size() < 32; ++i)
      references.emplace_back(shown.references[i].View());
  }
  for (const std::string& name : references)
    if (file.FindCategory(name)) file.SkipPages(3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  size_t key_count = data[0] % 16;
  int category = static_cast<int16_t>(data[1] | (data[2] << 8));
  size_t at = 3;
  std::vector<int> keys;
  for (; keys.size() < key_count && at < size; ++at) {
    int chosen = kKeys[data[at] % (sizeof kKeys / sizeof kKeys[0])];
    keys.push_back(chosen < 0x100 ? key::ForCharacter(static_cast<unsigned char>(chosen)) : chosen);
  }
  help_bytes = std::span<const uint8_t>(data + at, size - at);

  ReadCategory(category);

  ui::HeadlessTerminal terminal;
  ui::InitialiseVideo(terminal);
  for (int code : keys) terminal.Press(code);
  ui::SetHelpCategory(category);
  ui::HelpDefinition definition;
  try {
    ui::ShowHelpWindow(definition, OpenFuzzedFile);
  } catch (const ui::KeysExhausted&) {
  }
  return 0;
}
