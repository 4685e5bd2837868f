#!/bin/sh
# tulvex-library speed and size run (not a test), on data it makes itself:
#  - import of 1,000 bank files (100,000 patches; a third each .syx, .json and .TVX; half of the
#    files hold the sounds of the other half under other names and in another order), beside
#    Debian's sqlite3 inserting the same 100,000 rows from one CSV in one transaction;
#  - a name search, a parameter-range search and a like: search (k = 10) over 100,000 sounds,
#    each timed from process start to its last line (the best and the median of RUNS runs);
#  - the database's bytes per sighting.
# Ends with one table of the figures beside their goals, and exits 1 when one is missed (a search
# by its median).
#
# Usage: scripts/bench-library.sh [BUILD_DIR] [RUNS]
set -e
BUILD=${1:-build}
RUNS=${2:-9}
TOOL="$BUILD/tulvex-library"
BANK_TOOL="$BUILD/tulvex-bank"
if [ ! -x "$TOOL" ] || [ ! -x "$BANK_TOOL" ]; then
  echo "bench-library: build $BUILD first (tulvex-library, tulvex-bank)"
  exit 1
fi
if ! command -v sqlite3 >/dev/null 2>&1; then
  echo "bench-library: Debian's sqlite3 is not installed (scripts/install-deps.sh run test)"
  exit 1
fi
TOOL=$(realpath "$TOOL")
BANK_TOOL=$(realpath "$BANK_TOOL")
WORK=$(mktemp -d /tmp/tulvex-bench-library-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

echo "bench-library: making the data in $WORK"
# import/: 500 files of new sounds and 500 of the same sounds renamed and reordered (rows.csv
# holds one row per patch: what an import stores); more/: 500 files of further new sounds.
python3 - <<'PY'
import os, random
random.seed(600)
words = ["Brass", "Pad", "Bass", "Lead", "Strings", "Organ", "Bell", "Sweep", "Sync", "Perc",
         "Warm", "Slow", "Fat", "Dark", "Glass", "Soft", "Hard", "Big", "Thin", "Wide",
         "Horn", "Flute", "Choir", "Vox", "Piano", "Clav", "Harp", "Pluck", "Zap", "Wind",
         "Noise", "Drone", "Rise", "Fall", "Deep", "High", "Low", "Sub", "Saw", "Pulse",
         "Tri", "Square", "Echo", "Space", "Star", "Moon", "Sun", "Rain", "Ice", "Fire",
         "Gold", "Blue", "Red", "Green", "Velvet", "Steel", "Wood", "Metal", "Air", "Dust"]
def name():
    text = random.choice(words) + " " + random.choice(words)
    return (text[:7] + " " + str(random.randrange(100))).ljust(10)[:10].encode()
def sounds(count):
    return [bytes(random.randrange(16) for _ in range(32)) for _ in range(count)]
def tvx(path, patches):
    with open(path, "wb") as f:
        for nm, rec in patches: f.write(nm + rec)
def syx(path, patches):
    with open(path, "wb") as f:
        for n, (nm, rec) in enumerate(patches): f.write(bytes([0xF0, 1, 2, n]) + rec + bytes([0xF7]))
os.makedirs("import", exist_ok=True); os.makedirs("more", exist_ok=True); os.makedirs("json", exist_ok=True)
kinds = ["syx", "json", "TVX"]
rows = open("rows.csv", "w")
def write(folder, index, kind, patches):
    if kind == "syx":
        path = "%s/bank%04d.syx" % (folder, index); syx(path, patches)
    elif kind == "TVX":
        path = "%s/bank%04d.TVX" % (folder, index); tvx(path, patches)
    else:
        path = "%s/bank%04d.json" % (folder, index); tvx("json/%s-%04d.TVX" % (folder, index), patches)
    if folder == "import":
        for n, (nm, rec) in enumerate(patches):
            shown = ("Patch %3d " % n) if kind == "syx" else nm.decode()
            rows.write("%d,%s,%s,%s,%d\n" % (random.getrandbits(63), rec.hex(), shown.strip(), os.path.abspath(path), n))
originals = []
for i in range(500):
    patches = [(name(), rec) for rec in sounds(100)]
    originals.append(patches)
    write("import", i, kinds[i % 3], patches)
for i in range(500):
    patches = [(name(), rec) for _, rec in reversed(originals[i])]
    write("import", 500 + i, kinds[(i + 1) % 3], patches)
for i in range(500):
    write("more", i, kinds[i % 3], [(name(), rec) for rec in sounds(100)])
PY
for tvx in json/*.TVX; do
  base=$(basename "$tvx" .TVX)
  folder=${base%-*}
  "$BANK_TOOL" convert "$tvx" "$folder/bank${base#*-}.json"
done
rm -r json

now() { date +%s%N; }
ms() { echo "$1 $2" | awk '{ printf "%.1f", ($2 - $1) / 1e6 }'; }

echo "bench-library: sqlite3 inserting the 100,000 rows of one CSV in one transaction"
start=$(now)
sqlite3 baseline.sqlite <<'SQL'
PRAGMA journal_mode=WAL;
CREATE TABLE patches(sound INTEGER, record TEXT, name TEXT, source TEXT, program INTEGER);
BEGIN;
.import --csv rows.csv patches
COMMIT;
SQL
end=$(now)
baseline=$(ms "$start" "$end")

echo "bench-library: tulvex-library import of the 1,000 files"
start=$(now)
"$TOOL" --library lib.sqlite import import 2> import.log
end=$(now)
import=$(ms "$start" "$end")
cat import.log
"$TOOL" --library lib.sqlite stats > stats.txt
sightings=$(awk '/^sightings:/ { print $2 }' stats.txt)
bytes=$(awk '/^size:/ { print $2 }' stats.txt)
# The size as it stays: the write-ahead log folded into the database file.
sqlite3 lib.sqlite "PRAGMA wal_checkpoint(TRUNCATE);" >/dev/null
bytes=$(stat -c %s lib.sqlite)
per_sighting=$(echo "$bytes $sightings" | awk '{ printf "%.0f", $1 / $2 }')

echo "bench-library: 500 more files, for 100,000 sounds to search"
"$TOOL" --library lib.sqlite import more 2>&1 | tail -1
sounds=$(sqlite3 lib.sqlite "SELECT count(*) FROM sounds")
like=$("$TOOL" --library lib.sqlite search --limit 1 --json "" | sed -n 's/.*"id": *"\([0-9a-f]*\)".*/\1/p' | head -1)

# The best and the median of RUNS runs of a search, in milliseconds, and the lines it printed.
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
name_search=$(time_search glass pad)
word_search=$(time_search brass)
range_search=$(time_search vca_envelope.attack:12.. cutoff:..20)
like_search=$(time_search --limit 10 "like:$like")

ratio=$(echo "$import $baseline" | awk '{ printf "%.2f", $1 / $2 }')
echo
echo "tulvex-library benchmark ($sounds sounds to search; $RUNS runs a search)"
printf '%-44s %14s %12s\n' "figure" "measured" "goal"
printf '%-44s %11s ms %12s\n' "sqlite3: 100,000 CSV rows, one transaction" "$baseline" ""
printf '%-44s %11s ms %12s\n' "import of 1,000 files (100,000 patches)" "$import" ""
printf '%-44s %14s %12s\n' "import / sqlite3" "$ratio x" "<= 2 x"
for figure in "name search (glass pad)|$name_search" "one-word search (brass)|$word_search" \
              "range search (attack:12.. cutoff:..20)|$range_search" \
              "like: search, k = 10|$like_search"; do
  label=${figure%%|*}
  set -- ${figure#*|}
  printf '%-44s %5s/%5s ms %12s\n' "$label" "$1" "$2" "< 50 ms"
  printf '%-44s %14s\n' "  lines printed" "$3"
done
printf '%-44s %14s %12s\n' "bytes per sighting ($sightings sightings)" "$per_sighting" "< 300"

missed=""
miss() { missed="$missed  $1
"; }
awk -v r="$ratio" 'BEGIN { exit !(r <= 2) }' || miss "import / sqlite3 = $ratio x (goal <= 2 x)"
for figure in "name search|$name_search" "one-word search|$word_search" \
              "range search|$range_search" "like: search|$like_search"; do
  set -- ${figure#*|}
  awk -v m="$2" 'BEGIN { exit !(m < 50) }' || miss "${figure%%|*}: median $2 ms (goal < 50 ms)"
done
[ "$per_sighting" -lt 300 ] || miss "bytes per sighting = $per_sighting (goal < 300)"
if [ -n "$missed" ]; then
  printf '\nbench-library: goals missed:\n%s' "$missed"
  exit 1
fi
echo
echo "bench-library: every goal met"
