#!/bin/sh
# Fails when a test of the build tree BUILD has no timeout of its own: a test that waits for good
# must fail, not hold the suite (ctest gives a test no timeout unless it is given one).
set -e
build=${1:-build}
ctest --test-dir "$build" --show-only=json-v1 | python3 -c '
import json, sys
tests = json.load(sys.stdin)["tests"]
bare = [t["name"] for t in tests
        if not any(p["name"] == "TIMEOUT" and float(p["value"]) > 0 for p in t.get("properties", []))]
for name in bare:
    print("no timeout:", name)
print(len(tests) - len(bare), "of", len(tests), "tests have a timeout")
sys.exit(1 if bare or not tests else 0)
'
