#!/bin/sh
# Installs the Debian packages that building, running and testing Tulvex need, and only those that are missing.
set -e
PACKAGES="g++ make cmake pkg-config libncurses-dev ncurses-term libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev python3 clang libclang-rt-14-dev"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
