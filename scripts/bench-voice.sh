#!/bin/sh
# The software voice's speed run (not a test): tulvex-voice-bench renders a 1 s hold with its
# release for a few patches on one core, timed beside Debian's sox synthesising a plain saw of
# 2 s (`sox -n out.wav synth 2 saw 110`) in the same run; the key-to-output figure plays
# through an ALSA configuration whose default device is a file, as the tests do. With faust
# installed, the aliasing of the Faust library's saws is measured beside the voice's.
#
# Usage: scripts/bench-voice.sh [BUILD_DIR] [RUNS]
set -e
BUILD=${1:-build}
RUNS=${2:-50}
BENCH="$BUILD/tulvex-voice-bench"
if [ ! -x "$BENCH" ]; then
  echo "bench-voice: build $BUILD first (tulvex-voice-bench)"
  exit 0
fi
WORK=$(mktemp -d /tmp/tulvex-bench-voice-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
printf 'pcm.!default { type file slave.pcm { type null } file "%s/out.raw" format "raw" }\n' \
  "$WORK" >"$WORK/asound.conf"

echo "bench-voice: tulvex's voice, $RUNS renderings each, on one thread"
ALSA_CONFIG_PATH="$WORK/asound.conf" "$BENCH" "$RUNS"

if command -v sox >/dev/null 2>&1; then
  start=$(date +%s.%N)
  i=0
  while [ $i -lt "$RUNS" ]; do
    sox -n "$WORK/saw.wav" synth 2 saw 110
    i=$((i + 1))
  done
  end=$(date +%s.%N)
  echo "$start $end $RUNS" | awk '{ t = $2 - $1; printf "sox synth 2 saw 110 (2 s, process start included): %.0fx real time\n", 2 * $3 / t }'
else
  echo "bench-voice: sox is not installed (apt-get install sox)"
fi

# The Faust library's saws beside the voice's (why the voice's oscillators are written here).
if command -v faust >/dev/null 2>&1 && pkg-config --exists kissfft-float; then
  printf 'import("stdfaust.lib");\nprocess = os.sawtooth(1975.533);\n' >"$WORK/saw2.dsp"
  printf 'import("stdfaust.lib");\nprocess = os.sawN(4, 1975.533);\n' >"$WORK/saw4.dsp"
  faust -cn faust_saw2 "$WORK/saw2.dsp" -o "$WORK/faust_saw2.h"
  faust -cn faust_saw4 "$WORK/saw4.dsp" -o "$WORK/faust_saw4.h"
  SOURCE=$(dirname "$0")/..
  g++ -O2 -std=c++20 -I"$WORK" -I"$SOURCE/src" -I"$SOURCE/tests" \
    "$SOURCE/bench/voice/faust_aliasing.cpp" "$BUILD/libtulvex_voice.a" "$BUILD/libtulvex_bank.a" \
    "$BUILD/libtulvex_system.a" $(pkg-config --libs kissfft-float sndfile) -o "$WORK/aliasing"
  "$WORK/aliasing"
else
  echo "bench-voice: faust or kissfft is not installed: no comparison with the Faust library"
fi
