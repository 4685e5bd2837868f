#!/bin/sh
# Installs the Debian packages that building, running and testing Tulvex need, and only those that
# are missing. The fuzzing packages (clang's libFuzzer) are tried too, but the tests do not need
# them: if they cannot be installed, `make fuzz` says so and the rest goes on.
set -e
REQUIRED="g++ make cmake pkg-config libncurses-dev ncurses-term libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev python3 nlohmann-json3-dev libcli11-dev"
OPTIONAL="clang libclang-rt-dev"
# The man-page test renders with groff; CPack computes the package's dependencies with
# dpkg-shlibdeps (dpkg-dev), which needs file.
REQUIRED="$REQUIRED groff-base dpkg-dev file"
# tulvex-library keeps its library in SQLite and reads archives with libarchive (run); its tests
# and benchmark check the database with Debian's sqlite3 (test).
REQUIRED="$REQUIRED libsqlite3-dev libarchive-dev sqlite3"
# build: the 8 x 8 VGA console font the graph's texts are drawn in.
REQUIRED="$REQUIRED console-setup-linux"

missing_of() {
  missing=""
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  echo "$missing"
}

required=$(missing_of $REQUIRED)
optional=$(missing_of $OPTIONAL)
[ -z "$required$optional" ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
if [ -n "$required" ]; then
  echo "Installing:$required"
  $SUDO apt-get install -y -q --no-install-recommends $required
fi
if [ -n "$optional" ]; then
  echo "Installing (for fuzzing):$optional"
  $SUDO apt-get install -y -q --no-install-recommends $optional || echo "install-deps: fuzzing packages not installed; make fuzz will skip"
fi
