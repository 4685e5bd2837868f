#!/bin/sh
# tulvex-library dupes speed run (not a test): `dupes --within 8` (the widest distance) over
# 100,000 sounds of random values, as many as 1,000 full banks hold, timed from process start to
# its last line; the best of RUNS runs (12 s on the shared build machine, 22 s before the switch
# settings were laid out side by side and looked at through their boxes). Before the groups were
# grown outward this did not finish in minutes.
#
# Usage: scripts/bench-dupes.sh [BUILD_DIR] [RUNS] [WITHIN]
set -e
BUILD=${1:-build}
RUNS=${2:-3}
WITHIN=${3:-8}
TOOL="$BUILD/tulvex-library"
if [ ! -x "$TOOL" ]; then
  echo "bench-dupes: build $BUILD first (tulvex-library)"
  exit 0
fi
TOOL=$(realpath "$TOOL")
WORK=$(mktemp -d /tmp/tulvex-bench-dupes-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
python3 - <<'PY'
import os, random
random.seed(600)
os.makedirs("banks")
for f in range(1000):
    with open("banks/bank%04d.TVX" % f, "wb") as out:
        for n in range(100):
            out.write(("S%04d.%02d" % (f, n)).ljust(10)[:10].encode())
            out.write(bytes(random.randrange(16) for _ in range(32)))
PY
"$TOOL" --library lib.sqlite import banks >/dev/null 2>&1
best=""
for run in $(seq "$RUNS"); do
  start=$(date +%s.%N)
  "$TOOL" --library lib.sqlite dupes --within "$WITHIN" >dupes.txt
  end=$(date +%s.%N)
  seconds=$(echo "$end - $start" | bc)
  if [ -z "$best" ] || [ "$(echo "$seconds < $best" | bc)" = 1 ]; then best=$seconds; fi
done
groups=$(awk 'NF == 0 { n++ } END { print (NR > 0 ? n + 1 : 0) }' dupes.txt)
lines=$(wc -l <dupes.txt)
printf 'bench-dupes: dupes --within %s over 100,000 sounds: best of %s runs %.2f s (%s groups, %s lines)\n' \
  "$WITHIN" "$RUNS" "$best" "$groups" "$lines"
