#!/bin/sh
# tulvex-library's fingerprints, speed and size (not a test), on data it makes itself:
#  - analyse of 100,000 sounds on every core, and the rate on one core and on two (taskset);
#  - like: by sound beside like:ID/params over 100,000 fingerprints, k = 10, each timed from
#    process start to its last line (the best and the median of RUNS runs);
#  - the database's bytes per sighting with every fingerprint in it.
# The machine may be shared: the load average is shown before and after.
#
# Usage: scripts/bench-fingerprint.sh [BUILD_DIR] [RUNS]
set -e
BUILD=${1:-build}
RUNS=${2:-9}
TOOL="$BUILD/tulvex-library"
if [ ! -x "$TOOL" ]; then
  echo "bench-fingerprint: build $BUILD first (tulvex-library)"
  exit 0
fi
for program in sqlite3 taskset python3; do
  if ! command -v $program >/dev/null 2>&1; then
    echo "bench-fingerprint: $program is not installed"
    exit 0
  fi
done
TOOL=$(realpath "$TOOL")
WORK=$(mktemp -d /tmp/tulvex-bench-fingerprint-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

echo "bench-fingerprint: making the data in $WORK"
# import/: 500 files of new sounds and 500 of the same sounds under other names; more/: 500
# files of further new sounds. 100,000 sounds, 150,000 sightings.
python3 - <<'PY'
import os, random
random.seed(29)
def tvx(path, patches):
    with open(path, "wb") as f:
        for nm, rec in patches: f.write(nm + rec)
def name():
    return ("Sound %d" % random.randrange(10000)).ljust(10)[:10].encode()
os.makedirs("import", exist_ok=True); os.makedirs("more", exist_ok=True)
originals = []
for i in range(500):
    patches = [(name(), bytes(random.randrange(16) for _ in range(32))) for _ in range(100)]
    originals.append(patches)
    tvx("import/a%04d.TVX" % i, patches)
    tvx("import/b%04d.TVX" % i, [(name(), rec) for _, rec in reversed(patches)])
for i in range(500):
    tvx("more/c%04d.TVX" % i, [(name(), bytes(random.randrange(16) for _ in range(32))) for _ in range(100)])
PY
"$TOOL" --library lib.sqlite import --no-analyse import more 2>&1 | tail -1
sounds=$(sqlite3 lib.sqlite "SELECT count(*) FROM sounds")
sightings=$(sqlite3 lib.sqlite "SELECT count(*) FROM sightings")
cp lib.sqlite unanalysed.sqlite

now() { date +%s%N; }
ms() { echo "$1 $2" | awk '{ printf "%.1f", ($2 - $1) / 1e6 }'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
cores=$(nproc)

load_before=$(load)
echo "bench-fingerprint: analyse of $sounds sounds on $cores cores (load $load_before)"
start=$(now)
"$TOOL" --library lib.sqlite analyse
end=$(now)
all_cores=$(ms "$start" "$end")
load_after=$(load)

# One core, then two: the fingerprints of a slice of the sounds taken away and taken again.
rate() {
  count=$1 cpus=$2 jobs=$3
  cp lib.sqlite slice.sqlite
  sqlite3 slice.sqlite "DELETE FROM fingerprints WHERE sound IN (SELECT sound FROM fingerprints LIMIT $count)"
  start=$(now)
  taskset -c "$cpus" "$TOOL" --library slice.sqlite analyse --jobs "$jobs" 2>/dev/null
  end=$(now)
  echo "$count $(ms "$start" "$end")" | awk '{ printf "%.0f", $1 / ($2 / 1000) }'
}
one_core=$(rate 2000 0 1)
two_cores=$(rate 4000 0,1 2)

sqlite3 lib.sqlite "PRAGMA wal_checkpoint(TRUNCATE);" >/dev/null
bytes=$(stat -c %s lib.sqlite)
per_sighting=$(echo "$bytes $sightings" | awk '{ printf "%.0f", $1 / $2 }')
fingerprint_bytes=$(sqlite3 lib.sqlite "SELECT sum(pgsize) FROM dbstat WHERE name = 'fingerprints'" 2>/dev/null || echo "")
per_sound=$(echo "$fingerprint_bytes $sounds" | awk '$1 != "" { printf "%.0f", $1 / $2 }')

like=$("$TOOL" --library lib.sqlite search --limit 1 --json "" | sed -n 's/.*"id": *"\([0-9a-f]*\)".*/\1/p' | head -1)
time_search() {
  times=""
  for run in $(seq "$RUNS"); do
    start=$(now)
    "$TOOL" --library lib.sqlite search "$@" > out.txt
    end=$(now)
    times="$times $(ms "$start" "$end")"
  done
  lines=$(wc -l < out.txt)
  echo "$times" | tr ' ' '\n' | grep . | sort -n | awk -v lines="$lines" '
    { t[NR] = $1 } END { printf "%s %s %d", t[1], t[int((NR + 1) / 2)], lines }'
}
by_sound=$(time_search --limit 10 "like:$like")
by_parameters=$(time_search --limit 10 "like:$like/params")
load_end=$(load)

minutes=$(echo "$all_cores" | awk '{ printf "%.1f", $1 / 1000 }')
echo
echo "tulvex-library fingerprints ($sounds sounds, $sightings sightings; $cores cores; load $load_before, then $load_after, at the end $load_end)"
printf '%-46s %14s %12s\n' "figure" "measured" "goal"
printf '%-46s %12s s %12s\n' "analyse of $sounds sounds, every core" "$minutes" "< 120 s"
printf '%-46s %10s /s %12s\n' "analyse on 1 core (taskset -c 0)" "$one_core" ""
printf '%-46s %10s /s %12s\n' "analyse on 2 cores (taskset -c 0,1)" "$two_cores" ""
set -- $by_sound
printf '%-46s %5s/%5s ms %12s\n' "like: by sound, k = 10 (best/median)" "$1" "$2" "< 50 ms"
set -- $by_parameters
printf '%-46s %5s/%5s ms %12s\n' "like:ID/params, k = 10 (best/median)" "$1" "$2" ""
printf '%-46s %14s %12s\n' "bytes per sighting, fingerprints in" "$per_sighting" "< 400"
[ -n "$per_sound" ] && printf '%-46s %14s %12s\n' "fingerprint table bytes per sound" "$per_sound" ""
exit 0
