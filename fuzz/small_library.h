#pragma once
// The library the library's fuzz targets work on: four sounds received as one snapshot, in a
// file of the process's own under /tmp (`path` names it), made on first use.
#include <unistd.h>

#include <memory>
#include <string>

#include "library/library.h"

inline library::Library& SmallLibrary(const std::string& name, std::string* path = nullptr) {
  static std::string file = "/tmp/tulvex-" + name + "-fuzz-" + std::to_string(getpid()) + ".sqlite";
  static std::unique_ptr<library::Library> library = [] {
    std::string error;
    auto opened = library::Library::Open(file, library::OpenMode::kCreate, error);
    PatchBankData bank{};
    const char* names[] = {"Slow Pad", "Brass 1", "Bass 2", "Strings"};
    for (int n = 0; n < 4; ++n) {
      for (int i = 0; i < 10 && names[n][i]; ++i) bank.names[static_cast<size_t>(n)][static_cast<size_t>(i)] = names[n][i];
      bank.records[static_cast<size_t>(n)].fill(static_cast<uint8_t>(n * 3 + 1));
    }
    opened->AddSnapshot(bank, 1, error);
    return opened;
  }();
  if (path) *path = file;
  return *library;
}
