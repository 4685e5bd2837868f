#!/bin/sh
# MIDI speed and reliability run (not a test): full bank receives and uploads of tulvex against
# tulvex-p600sim through a pseudo-terminal at the MIDI rate, at DELAY 1, 100, 500 and 2000, with
# the simulator plain, sending active sensing every 300 ms, and sending a MIDI clock at 240 BPM;
# the time from F10 to the error box with a silent instrument; start-up and quit with a device
# against --midi none. Everything once on the machine as it is and once with every core kept busy,
# where the simulator runs at real-time priority (chrt -f 50) so that its own lateness under the
# load is not counted as the program's. Times are ratios to the wire time of the bytes moved
# (4200 bytes for a receive, 3700 for an upload, at 3125 bytes per second; an upload is timed
# until the instrument has the last byte). Ends with one table of the figures beside their goals.
#
# Usage: scripts/bench-midi.sh [BUILD_DIR] [RUNS] [EXTRA_RUNS]
#   RUNS (default 20): runs per DELAY with the plain simulator;
#   EXTRA_RUNS (default RUNS): runs per DELAY with active sensing and with the clock.
# To measure another readiness window, build with it and point the script at that build:
#   CXXFLAGS=-DTULVEX_READINESS_WINDOW_US=6000 cmake -S . -B build-w6000 -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build-w6000 --target tulvex tulvex-p600sim tulvex-midi-bench -j4
#   scripts/bench-midi.sh build-w6000
set -e
BUILD=${1:-build}
RUNS=${2:-20}
EXTRA_RUNS=${3:-$RUNS}
BENCH="$BUILD/tulvex-midi-bench"
if [ ! -x "$BENCH" ] || [ ! -x "$BUILD/tulvex-p600sim" ] || [ ! -x "$BUILD/tulvex" ]; then
  echo "bench-midi: build $BUILD first (tulvex, tulvex-p600sim, tulvex-midi-bench)"
  exit 1
fi
FIGURES=$(mktemp)
trap 'rm -f "$FIGURES"' EXIT

# Runs the bench with a prefix for its figures: PREFIX RUNS ARGUMENTS...
measure() {
  prefix=$1
  runs=$2
  shift 2
  { "$BENCH" "$BUILD" "$runs" "$@" || echo "@ broken 1"; } | while IFS= read -r line; do
    case "$line" in
      "@ "*) echo "$prefix.${line#@ }" >>"$FIGURES" ;;
      *) echo "$line" ;;
    esac
  done
}

run_phase() {
  phase=$1
  rt=$2
  echo "== $phase (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
  measure "$phase.plain" "$RUNS" $rt 1 100 500 2000 silent startup
  echo "-- active sensing every 300 ms"
  measure "$phase.sensing" "$EXTRA_RUNS" $rt --sim "--active-sensing 300" 1 100 500 2000
  echo "-- MIDI clock at 240 BPM"
  measure "$phase.clock" "$EXTRA_RUNS" $rt --sim "--clock 240" 1 100 500 2000
}

echo "MIDI benchmark: $(nproc) cores, $RUNS runs per DELAY ($EXTRA_RUNS with active sensing or the clock)"
run_phase idle ""

busy=""
for i in $(seq "$(nproc)"); do
  sh -c 'while :; do :; done' &
  busy="$busy $!"
done
trap 'kill $busy 2>/dev/null; rm -f "$FIGURES"' EXIT INT TERM
if chrt -f 50 true 2>/dev/null; then
  run_phase loaded --rt
else
  echo "(chrt -f 50 not permitted here: the simulator runs at normal priority under the load)"
  run_phase loaded ""
fi
kill $busy 2>/dev/null || true
trap 'rm -f "$FIGURES"' EXIT

# The table: one row per goal, idle and loaded side by side.
awk '
  { value[$1] = $2 }
  function v(k) { return (k in value) ? value[k] : "-" }
  function fail(p, variant,    d, f, r, out) {
    out = ""
    split("1 100 500 2000", ds, " ")
    for (i = 1; i <= 4; i++) {
      d = ds[i]
      f = v(p "." variant ".receive." d ".failures") + v(p "." variant ".upload." d ".failures")
      r = v(p "." variant ".receive." d ".runs")
      out = out (i > 1 ? " " : "") sprintf("%d/%d", f, r)
    }
    return out
  }
  function row(what, goal, a, b) { printf "| %-44s | %-19s | %-19s | %-9s |\n", what, a, b, goal }
  # A goal: the figure k at most (or, with below, under) limit; a missing figure misses it too.
  function goal(k, limit, below) {
    if (!(k in value) || (below ? value[k] + 0 >= limit : value[k] + 0 > limit)) {
      missed = missed "  " k " = " v(k) (below ? " (goal < " : " (goal <= ") limit ")\n"
    }
  }
  END {
    for (k in value) if (k ~ /\.failures$/ || k ~ /\.broken$/) goal(k, 0)
    for (p = 0; p < 2; p++) {
      ph = p == 0 ? "idle" : "loaded"
      split("receive upload", ws, " ")
      for (n = 1; n <= 2; n++) {
        split("1 100 500 2000", ds, " ")
        for (i = 1; i <= 4; i++)
          for (vi = 0; vi < 3; vi++) {
            variant = vi == 0 ? "plain" : vi == 1 ? "sensing" : "clock"
            goal(ph "." variant "." ws[n] "." ds[i] ".failures", 0)
          }
        goal(ph ".plain." ws[n] ".1.mean", 1.05)
      }
      if ((ph ".plain.receive.500.mean") in value) value[ph ".receive.500.pacing"] = value[ph ".plain.receive.500.mean"] * 1.344 / 2.1
      goal(ph ".receive.500.pacing", 1.08)
      goal(ph ".plain.upload.500.cpu", 0.20, 1)
      goal(ph ".plain.silent.max_ms", 100)
      if ((ph ".plain.startup.device_ms") in value && (ph ".plain.startup.none_ms") in value)
        value[ph ".startup.extra_ms"] = value[ph ".plain.startup.device_ms"] - value[ph ".plain.startup.none_ms"]
      goal(ph ".startup.extra_ms", 10)
      if ((ph ".plain.quit.device_ms") in value && (ph ".plain.quit.none_ms") in value)
        value[ph ".quit.extra_ms"] = value[ph ".plain.quit.device_ms"] - value[ph ".plain.quit.none_ms"]
      goal(ph ".quit.extra_ms", 10)
    }
    print ""
    print "Figures (failures as failed/runs at DELAY 1 100 500 2000; ratios are means, max in brackets):"
    row("", "goal", "idle", "loaded")
    row("--------------------------------------------", "---------", "-------------------", "-------------------")
    row("failures, plain simulator", "0", fail("idle", "plain"), fail("loaded", "plain"))
    row("failures, active sensing every 300 ms", "0", fail("idle", "sensing"), fail("loaded", "sensing"))
    row("failures, MIDI clock at 240 BPM", "0", fail("idle", "clock"), fail("loaded", "clock"))
    for (n = 0; n < 2; n++) {
      w = n == 0 ? "receive" : "upload"
      a = sprintf("%.3f (%.3f)", v("idle.plain." w ".1.mean"), v("idle.plain." w ".1.max"))
      b = sprintf("%.3f (%.3f)", v("loaded.plain." w ".1.mean"), v("loaded.plain." w ".1.max"))
      row(w " at DELAY 1 / wire time", "<= 1.05", a, b)
    }
    # The pacing alone at DELAY 500: 4200 bytes x 500 us = 2.1 s; the ratio is to 1.344 s of wire.
    k = 1.344 / 2.1
    a = sprintf("%.3f (%.3f)", v("idle.plain.receive.500.mean") * k, v("idle.plain.receive.500.max") * k)
    b = sprintf("%.3f (%.3f)", v("loaded.plain.receive.500.mean") * k, v("loaded.plain.receive.500.max") * k)
    row("receive at DELAY 500 / pacing (2.1 s)", "<= 1.08", a, b)
    a = sprintf("%.0f %%", 100 * v("idle.plain.upload.500.cpu"))
    b = sprintf("%.0f %%", 100 * v("loaded.plain.upload.500.cpu"))
    row("CPU of one upload at DELAY 500 / wall", "< 20 %", a, b)
    row("silent instrument: F10 to error box (max)", "<= 100 ms", sprintf("%.1f ms", v("idle.plain.silent.max_ms")), sprintf("%.1f ms", v("loaded.plain.silent.max_ms")))
    a = sprintf("%+.1f ms", v("idle.plain.startup.device_ms") - v("idle.plain.startup.none_ms"))
    b = sprintf("%+.1f ms", v("loaded.plain.startup.device_ms") - v("loaded.plain.startup.none_ms"))
    row("start-up with a device - with --midi none", "<= 10 ms", a, b)
    a = sprintf("%+.1f ms", v("idle.plain.quit.device_ms") - v("idle.plain.quit.none_ms"))
    b = sprintf("%+.1f ms", v("loaded.plain.quit.device_ms") - v("loaded.plain.quit.none_ms"))
    row("quit with a device - with --midi none", "<= 10 ms", a, b)
    if (missed != "") {
      printf "\nbench-midi: goals missed or runs broken down:\n%s", missed
      exit 1
    }
    print "\nbench-midi: every goal met"
  }' "$FIGURES"
