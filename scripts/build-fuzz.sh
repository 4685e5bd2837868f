#!/bin/sh
# Builds the libFuzzer targets into build-fuzz/ (or $FUZZ_BUILD); skipped quietly without clang++.
# Run one with, for example: build-fuzz/help_file_fuzz -max_total_time=300 build-fuzz/help_file_corpus
set -e
cd "$(dirname "$0")/.."
CXX="${FUZZ_CXX:-clang++}"
if ! command -v "$CXX" >/dev/null 2>&1; then
  echo "build-fuzz: $CXX not found, fuzz targets not built"
  exit 0
fi
OUT="${FUZZ_BUILD:-build-fuzz}"
mkdir -p "$OUT"
FLAGS="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -Wall -Wextra -Isrc"

# build_target NAME SOURCES...: fuzz/NAME.cpp with the program sources it needs.
build_target() {
  name="$1"
  shift
  echo "build-fuzz: $OUT/$name"
  "$CXX" $FLAGS "fuzz/$name.cpp" "$@" -o "$OUT/$name"
}

build_target help_file_fuzz src/ui/help_file.cpp src/ui/help_window.cpp src/ui/windows.cpp \
  src/ui/keys.cpp src/ui/key_codes.cpp src/ui/headless_terminal.cpp
