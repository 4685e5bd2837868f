#!/bin/sh
# tulvex-library query cost (not a test): a query of N alternatives ("w1 , w2 , ...", each a word
# and a parameter range) over a library of 20,000 sounds, for N = 100, 250 and 500, timed from
# process start to its last line. The cost should grow with N, not with its square.
#
# Given a second build (of an older commit, say), its tulvex-library runs the same queries on the
# same library beside this one.
#
# Usage: scripts/bench-query.sh [BUILD_DIR [REFERENCE_BUILD_DIR]]
set -e
BUILD=${1:-build}
REFERENCE=${2:-}
TOOL="$BUILD/tulvex-library"
if [ ! -x "$TOOL" ]; then
  echo "bench-query: build $BUILD first (tulvex-library)"
  exit 0
fi
TOOL=$(realpath "$TOOL")
if [ -n "$REFERENCE" ]; then REFERENCE=$(realpath "$REFERENCE/tulvex-library"); fi
WORK=$(mktemp -d /tmp/tulvex-bench-query-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
python3 - <<'PY'
import random
random.seed(26)
words = ["Brass", "Pad", "Bass", "Lead", "Strings", "Organ", "Bell", "Sweep", "Sync", "Perc",
         "Warm", "Slow", "Fat", "Dark", "Glass", "Soft", "Hard", "Big", "Thin", "Wide"]
for f in range(200):
    with open("bank%03d.TVX" % f, "wb") as out:
        for n in range(100):
            name = (random.choice(words) + " " + str(random.randrange(1000))).ljust(10)[:10]
            out.write(name.encode() + bytes(random.randrange(16) for _ in range(32)))
alphabet = "abcdefghijklmnopqrstuvwxyz"
for n in (100, 250, 500):
    terms = ["%s cutoff:%d.." % ("".join(random.choice(alphabet) for _ in range(5)), i % 128)
             for i in range(n)]
    open("query%d.txt" % n, "w").write(" , ".join(terms))
PY
"$TOOL" --library "$WORK/lib.sqlite" import "$WORK" >/dev/null 2>&1
# The seconds one search of query$2.txt takes with tulvex-library $1, and its first error line.
run() {
  start=$(date +%s.%N)
  # shellcheck disable=SC2046
  "$1" --library "$WORK/lib.sqlite" search -- $(cat "query$2.txt") >/dev/null 2>err.txt || true
  end=$(date +%s.%N)
  printf '%6.2f s %s' "$(awk "BEGIN { print $end - $start }")" "$(head -c 60 err.txt)"
}
for n in 100 250 500; do
  printf '%4d alternatives: %s' "$n" "$(run "$TOOL" "$n")"
  if [ -n "$REFERENCE" ]; then printf '   reference: %s' "$(run "$REFERENCE" "$n")"; fi
  echo
done
