#!/bin/sh
# Builds the fuzz targets with clang's libFuzzer (and ASan, UBSan) into build-fuzz/.
# Skips with a message when clang++ or libFuzzer is missing. Run a target with, for example,
#   build-fuzz/bank_file_fuzz -max_total_time=180 build-fuzz/corpus-bank_file
set -e
cd "$(dirname "$0")/.."
OUT=build-fuzz
CXX=${FUZZ_CXX:-clang++}

# The bank readers and what they build on (the transfers give SysEx programs their names).
INTERCHANGE="src/interchange/sysex_reader.cpp src/interchange/syx_format.cpp src/interchange/mid_format.cpp src/interchange/json_format.cpp src/interchange/json_format_parser.cpp src/interchange/parameter_keys.cpp src/bank/field_conversion.cpp src/bank/parameter_table.cpp src/bank/patch_bank.cpp src/midi/bank_transfer.cpp src/midi/midi_port.cpp src/midi/sysex_messages.cpp src/midi/devices/device_error.cpp src/midi/devices/active_registers.cpp src/ui/clock.cpp src/ui/system/system_clock.cpp src/ui/text_fields.cpp"

# One line per target: its name (the source is fuzz/NAME_fuzz.cpp), a colon, the sources it needs.
TARGETS="
bank_file: src/files/bank_file.cpp src/bank/patch_bank.cpp src/ui/text_fields.cpp
syx: $INTERCHANGE
mid: $INTERCHANGE
json: $INTERCHANGE
sysex_dump: src/midi/sysex_messages.cpp src/midi/midi_port.cpp src/midi/devices/active_registers.cpp src/ui/clock.cpp src/ui/system/system_clock.cpp
help_file: src/ui/help_file.cpp src/ui/help_window.cpp src/ui/windows.cpp src/ui/keys.cpp src/ui/text_fields.cpp src/ui/key_codes.cpp tests/support/headless_terminal.cpp src/ui/clock.cpp src/ui/system/system_clock.cpp src/ui/list_movement.cpp
"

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

mkdir -p "$OUT"
echo "$TARGETS" | while IFS=: read -r name sources; do
  [ -n "$name" ] || continue
  echo "build-fuzz: $OUT/${name}_fuzz"
  # shellcheck disable=SC2086
  "$CXX" -std=c++20 -g -O1 -Wall -Wextra -fsanitize=fuzzer,address,undefined \
    -fno-sanitize-recover=undefined -Isrc -Itests "fuzz/${name}_fuzz.cpp" $sources -o "$OUT/${name}_fuzz"
  mkdir -p "$OUT/corpus-$name"
done
