#!/bin/sh
# MIDI speed and reliability run (not a test): full bank receives and uploads of tulvex against
# tulvex-p600sim through a pseudo-terminal at the MIDI rate, RUNS times each, at DELAY 1, at the
# default 500 and at the smallest DELAY that never failed; once on the machine as it is and once
# with every core kept busy; then the time from F10 to the error box when the instrument is silent.
# Times are ratios to the wire time of the bytes moved (4200 bytes for a receive, 3700 for an
# upload, at 3125 bytes per second; an upload is timed until the instrument has the last byte).
#
# Usage: scripts/bench-midi.sh [BUILD_DIR] [RUNS]
# To measure another readiness window, build with it and point the script at that build:
#   CXXFLAGS=-DTULVEX_READINESS_WINDOW_US=6000 cmake -S . -B build-w6000 -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build-w6000 --target tulvex tulvex-p600sim tulvex-midi-bench -j4
#   scripts/bench-midi.sh build-w6000
set -e
BUILD=${1:-build}
RUNS=${2:-20}
BENCH="$BUILD/tulvex-midi-bench"
if [ ! -x "$BENCH" ] || [ ! -x "$BUILD/tulvex-p600sim" ] || [ ! -x "$BUILD/tulvex" ]; then
  echo "bench-midi: build $BUILD first (tulvex, tulvex-p600sim, tulvex-midi-bench)"
  exit 0
fi

# The smallest DELAY among the candidates with no failure in RUNS receives and uploads.
smallest_reliable() {
  for delay in 1 50 100 200 320 500; do
    out=$("$BENCH" "$BUILD" "$RUNS" "$delay")
    echo "$out" >&2
    if ! echo "$out" | grep -q "failures  *[1-9]"; then
      echo "$delay"
      return
    fi
  done
  echo 500
}

run_all() {
  echo "== $1 (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
  "$BENCH" "$BUILD" "$RUNS" 500
  smallest=$(smallest_reliable)
  echo "smallest DELAY without a failure: $smallest"
  "$BENCH" "$BUILD" "$RUNS" 0
}

echo "MIDI benchmark: $(nproc) cores, $RUNS runs per setting"
run_all "machine as it is"

busy=""
for i in $(seq "$(nproc)"); do
  sh -c 'while :; do :; done' &
  busy="$busy $!"
done
trap 'kill $busy 2>/dev/null' EXIT INT TERM
run_all "every core busy"
kill $busy 2>/dev/null || true
trap - EXIT INT TERM
