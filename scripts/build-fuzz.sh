#!/bin/sh
# Builds the fuzz targets with clang's libFuzzer (and ASan, UBSan) into build-fuzz/.
# Skips with a message when clang++ or libFuzzer is missing. Run a target with, for example,
#   build-fuzz/bank_file_fuzz -max_total_time=180 build-fuzz/corpus-bank_file
set -e
cd "$(dirname "$0")/.."
OUT=build-fuzz
CXX=${FUZZ_CXX:-clang++}

if ! command -v "$CXX" >/dev/null 2>&1; then
  echo "build-fuzz: $CXX not found; fuzz targets not built"
  exit 0
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf '#include <cstddef>\n#include <cstdint>\nextern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n' >"$probe/probe.cpp"
if ! "$CXX" -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1; then
  echo "build-fuzz: libFuzzer not available to $CXX; fuzz targets not built"
  exit 0
fi

# The targets link the room libraries they read with (fuzz/CMakeLists.txt), built here with clang.
cmake -S . -B "$OUT" -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="-g -O1" \
  -DTULVEX_FUZZ=ON >/dev/null
cmake --build "$OUT" --target fuzz_targets -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}"
for name in bank_file syx mid json sysex_dump help_file query archive library voice journal; do
  echo "build-fuzz: $OUT/${name}_fuzz"
  mkdir -p "$OUT/corpus-$name"
done
