#!/bin/sh
# tulvex-library's backup and check (not a test), on a library of 100,000 sounds it makes itself,
# beside Debian's sqlite3 doing the same work on the same file:
#  - backup OUT against sqlite3's .backup;
#  - backup while an import of further 50,000 sounds runs in another process (the copy is taken
#    without waiting for the import);
#  - check against sqlite3's PRAGMA integrity_check alone.
# Each figure is the best and the median of RUNS runs, from process start to its end.
#
# Usage: scripts/bench-backup.sh [BUILD_DIR] [RUNS]
set -e
BUILD=${1:-build}
RUNS=${2:-5}
TOOL="$BUILD/tulvex-library"
if [ ! -x "$TOOL" ]; then
  echo "bench-backup: build $BUILD first (tulvex-library)"
  exit 0
fi
if ! command -v sqlite3 >/dev/null 2>&1; then
  echo "bench-backup: Debian's sqlite3 is not installed (apt-get install sqlite3)"
  exit 0
fi
TOOL=$(realpath "$TOOL")
WORK=$(mktemp -d /tmp/tulvex-bench-backup-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

echo "bench-backup: making the data in $WORK"
python3 - <<'PY'
import os, random
random.seed(601)
def bank(folder, index):
    with open("%s/bank%04d.TVX" % (folder, index), "wb") as f:
        for n in range(100):
            f.write(("Snd %d.%d" % (index, n)).ljust(10)[:10].encode())
            f.write(bytes(random.randrange(16) for _ in range(32)))
os.makedirs("banks", exist_ok=True); os.makedirs("more", exist_ok=True)
for i in range(1000): bank("banks", i)
for i in range(500): bank("more", i)
PY
export TULVEX_LIBRARY="$WORK/library.sqlite"
"$TOOL" import banks 2>/dev/null

# The best and the median of RUNS timings (in ms) of the command in "$@".
measure() {
  i=0
  : > times
  while [ $i -lt "$RUNS" ]; do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(( (end - start) / 1000000 )) >> times
    i=$((i + 1))
  done
  sort -n times | awk '{ t[NR] = $1 } END { printf "%d / %d ms", t[1], t[int((NR + 1) / 2)] }'
}

backup=$(measure "$TOOL" backup copy.sqlite)
sqlite_backup=$(measure sqlite3 library.sqlite ".backup sqlite-copy.sqlite")
check=$(measure "$TOOL" check)
integrity=$(measure sqlite3 library.sqlite "PRAGMA integrity_check")
# While an import runs: the backup starts once the import has begun writing.
( "$TOOL" import more 2>/dev/null & echo $! > import.pid; wait ) &
sleep 0.05
during=$(measure "$TOOL" backup during.sqlite)
wait
copy_check=$(sqlite3 copy.sqlite "PRAGMA integrity_check")
size=$(stat -c %s library.sqlite)

echo
echo "| Figure (100,000 sounds, $size bytes; best / median of $RUNS) | Measured |"
echo "|---|---|"
echo "| tulvex-library backup | $backup |"
echo "| sqlite3 .backup | $sqlite_backup |"
echo "| tulvex-library backup while an import runs | $during |"
echo "| tulvex-library check (integrity_check and its own checks) | $check |"
echo "| sqlite3 PRAGMA integrity_check | $integrity |"
echo "| sqlite3's integrity_check of the copy | $copy_check |"
