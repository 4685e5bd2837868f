// Any bytes read as a bank file: the bank gets exactly the whole, non-empty records they hold and
// nothing else changes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "interchange/bank_file.h"

namespace {

int loaded_count;
int last_loaded;
void NoteLoaded(int n) {
  if (n <= last_loaded) __builtin_trap();  // slots come in ascending order
  last_loaded = n;
  ++loaded_count;
}

// A bank that no file byte could leave unchanged by accident: every byte 0xA5 except each
// name's terminator.
void FillBank() {
  for (int n = 0; n < kPatchCount; ++n) {
    PatchBank.names[n].fill(static_cast<char>(0xA5));
    PatchBank.records[n].fill(0xA5);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FillBank();
  // A private copy: fmemopen wants a writable buffer and at least one byte of it.
  static uint8_t copy[2 * kBankFileSize + 1];
  if (size > sizeof copy - 1) size = sizeof copy - 1;
  std::memcpy(copy, data, size);
  std::FILE* file = fmemopen(copy, size == 0 ? 1 : size, "rb");
  if (file == nullptr) return 0;
  if (size == 0) std::fgetc(file);  // an empty file: nothing left to read
  loaded_count = 0;
  last_loaded = -1;
  if (ReadBankFile(file, NoteLoaded) != 0) __builtin_trap();  // memory never fails to read
  std::fclose(file);

  int expected_loads = 0;
  for (int n = 0; n < kPatchCount; ++n) {
    const uint8_t* record = copy + n * kBankFileRecordSize;
    bool whole = static_cast<size_t>(n + 1) * kBankFileRecordSize <= size;
    if (whole && record[0] != 0) {
      ++expected_loads;
      if (std::memcmp(PatchBank.names[n].data(), record, kNameLength) != 0) __builtin_trap();
      if (PatchBank.names[n][kNameLength] != '\0') __builtin_trap();
      if (std::memcmp(PatchBank.records[n].data(), record + kNameLength, kRecordSize) != 0)
        __builtin_trap();
    } else {
      for (char ch : PatchBank.names[n])
        if (ch != static_cast<char>(0xA5)) __builtin_trap();
      for (uint8_t byte : PatchBank.records[n])
        if (byte != 0xA5) __builtin_trap();
    }
    NameCells(PatchBank.names[n]);
  }
  if (loaded_count != expected_loads) __builtin_trap();
  return 0;
}
