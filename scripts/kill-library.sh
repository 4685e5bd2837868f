#!/bin/bash
# SIGKILL at random moments of tulvex-library's undo, redo, import and export --into: after each
# kill the library passes SQLite's integrity check and holds either what it held before the
# command or what the command, run to its end, leaves; the bank file is either its old bytes or
# its new ones, never a mixture. Times of day (when a sound was added, a file seen, a change
# made) are left out of the comparison, as the command run to its end ran at another time.
#
#   scripts/kill-library.sh [BUILD] [KILLS]     (make soak-library: build-asan, 100 kills)
set -u
build=${1:-build}
kills=${2:-100}
tool=$(cd "$build" && pwd)/tulvex-library
bank_tool=$(cd "$build" && pwd)/tulvex-bank
for program in "$tool" "$bank_tool" sqlite3 python3; do
  command -v "$program" > /dev/null || { echo "kill-library: $program not found" >&2; exit 2; }
done

work=$(mktemp -d /tmp/tulvex-kill-library-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
export TULVEX_LIBRARY="$work/trial/library.sqlite"

# 40 banks of 100 patches (4,000 sounds) from the simulated instrument's bank, each patch
# changed so that no two are alike.
"$bank_tool" receive --midi sim demo.json > /dev/null 2>&1 || { echo "kill-library: no demo bank" >&2; exit 2; }
python3 - "$work" <<'EOF'
import json, sys, os
work = sys.argv[1]
demo = json.load(open(os.path.join(work, "demo.json")))
os.makedirs(os.path.join(work, "banks"))
for b in range(40):
    for n, patch in enumerate(demo["patches"]):
        patch["name"] = "K%02d %03d" % (b, n)
        parameters = patch["parameters"]
        parameters["oscillator_b.fine_tune"] = (b * 3 + n) % 128
        parameters["lfo.amount"] = b % 64
        parameters["lfo.frequency"] = n % 16
    json.dump(demo, open(os.path.join(work, "banks", "bank%02d.json" % b), "w"))
EOF

# Each trial starts from base/: a library with the first 20 banks imported, tagged and undone in
# part, and a bank file to export into.
mkdir -p base/more trial
mv banks/bank2* banks/bank3* base/more/
mv banks base/first
mkdir trial/more
cp base/more/* trial/more/
"$tool" --library base/library.sqlite import base/first > /dev/null 2>&1
"$tool" --library base/library.sqlite tag $("$tool" --library base/library.sqlite search --limit 300 K0 | cut -c1-8) +kill > /dev/null 2>&1
"$tool" --library base/library.sqlite undo > /dev/null 2>&1
cp demo.json base/target.json

digest() {
  sqlite3 "$1" "
    SELECT 'sounds', id, hex(record), hex(name), names, sightings, renamed, favourite, hidden FROM sounds ORDER BY id;
    SELECT 'sources', id, kind, path, hex(hash) FROM sources ORDER BY id;
    SELECT 'sightings', sound, source, program, hex(name) FROM sightings ORDER BY 2, 3, 4;
    SELECT 'tags', sound, tag, state FROM tags ORDER BY 2, 3;
    SELECT 'snapshots', id, source FROM snapshots ORDER BY id;
    SELECT 'settings', key, value FROM settings ORDER BY 2;
    SELECT 'journal', id, kind, what, sounds, undone, length(changes) FROM journal ORDER BY id;
    SELECT 'journal_banks', entry, path, hex(before), hex(after) FROM journal_banks ORDER BY entry;" 2>&1
}

restore() {
  rm -f trial/library.sqlite* trial/target.json
  cp base/library.sqlite trial/
  cp base/target.json trial/
}

commands=(undo redo import export)
# The command's arguments; a redo first has the import undone (so that it redoes 2,000 sounds).
arguments() {
  case "$1" in
    undo) args=(undo) ;;  # the import of 2,000 sounds (the tagging after it is undone already)
    redo) "$tool" undo 1 > /dev/null 2>&1; args=(redo) ;;
    import) args=(import "$work/trial/more") ;;
    export) args=(export --into "$work/trial/target.json" --at 10 K1) ;;
  esac
}

failures=0 olds=0 news=0 exports=0 bank_olds=0
for ((k = 1; k <= kills; k++)); do
  command=${commands[$((RANDOM % 4))]}
  # The state before and after, each from base/ in the same place (paths are part of it), and
  # how long the command takes to its end.
  restore
  arguments "$command"
  old=$(digest trial/library.sqlite)
  old_bank=$(sha256sum < trial/target.json)
  start=$(date +%s%N)
  "$tool" "${args[@]}" > /dev/null 2>&1
  took=$((($(date +%s%N) - start) / 1000))
  new=$(digest trial/library.sqlite)
  new_bank=$(sha256sum < trial/target.json)

  # Killed at a random moment of the same run.
  restore
  arguments "$command"
  "$tool" "${args[@]}" > /dev/null 2>&1 &
  pid=$!
  sleep "$(awk -v us=$((RANDOM * 32768 + RANDOM)) -v took=$took 'BEGIN { printf "%.6f", (us % (took + 1)) / 1e6 }')"
  kill -KILL "$pid" 2> /dev/null
  wait "$pid" 2> /dev/null

  check=$(sqlite3 trial/library.sqlite "PRAGMA integrity_check" 2>&1)
  now=$(digest trial/library.sqlite)
  bank=$(sha256sum < trial/target.json)
  state=half
  [ "$now" = "$old" ] && state=old
  [ "$now" = "$new" ] && state=new
  bank_state=half
  [ "$bank" = "$old_bank" ] && bank_state=old
  [ "$bank" = "$new_bank" ] && bank_state=new
  if [ "$check" != ok ] || [ $state = half ] || [ $bank_state = half ]; then
    echo "kill-library: kill $k during $command: library $state ($check), bank $bank_state" >&2
    failures=$((failures + 1))
  fi
  [ $state = old ] && olds=$((olds + 1))
  [ $state = new ] && news=$((news + 1))
  if [ "$command" = export ]; then
    exports=$((exports + 1))
    [ $bank_state = old ] && bank_olds=$((bank_olds + 1))
  fi
  [ -n "${VERBOSE:-}" ] && echo "kill $k: $command ($took us): library $state, bank $bank_state"
done
echo "kill-library: $kills kills during undo, redo, import and export --into: $olds left the library as it was, $news as the command leaves it, $failures half; of $exports exports, $bank_olds left the bank as it was, $((exports - bank_olds)) as the export leaves it"
[ $failures = 0 ]
