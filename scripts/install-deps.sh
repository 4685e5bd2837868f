#!/bin/sh
# Installs the Debian packages that Tulvex needs for the given purposes, and only those missing:
#   scripts/install-deps.sh run           build and run the programs (make run, make install)
#   scripts/install-deps.sh run test      and run the tests (make test)
#   scripts/install-deps.sh run fuzz      and build the fuzz targets with clang (make fuzz)
#   scripts/install-deps.sh run package   and build and check the Debian package (make package)
# With every package present it asks dpkg once and returns. The fuzzing packages are tried, but
# when they cannot be installed `make fuzz` says so and the rest goes on.
set -e

# The lists by need: one package a word.
# (console-setup-linux: the 8 x 8 VGA console font the graph's texts are drawn in, which python3
# turns into code at build time.)
# (libsqlite3-dev, libarchive-dev: tulvex-library keeps its collection in SQLite and reads
# archives in place.)
# (libsndfile1-dev, libasound2-dev: the software voice writes WAV files and plays through ALSA.)
need_run="g++ make cmake pkg-config libncurses-dev ncurses-term nlohmann-json3-dev libcli11-dev console-setup-linux python3 libsqlite3-dev libarchive-dev zlib1g-dev libsndfile1-dev libasound2-dev"
# GoogleTest, the terminal emulator of the end-to-end tests and the benchmarks, the man-page checks (groff, mandoc) and the package test's CPack build
# (dpkg-shlibdeps of dpkg-dev, which needs file).
# sqlite3: the library's tests and benchmark check the database with Debian's own client.
# bash-completion: the completions are tried with its helpers loaded, as the installed ones are.
# bsdutils: script(1), which runs the suite once with a pseudo-terminal as standard input (CI).
# libkissfft-dev, sox: the voice's tests measure spectra (kissfft) and read the WAV files back
# with sox. (scripts/bench-voice.sh sets the Faust library's oscillators beside the voice's when
# faust is installed; nothing else needs it.)
need_test="libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev groff-base mandoc dpkg-dev file sqlite3 bash-completion bsdutils libkissfft-dev sox"
need_fuzz="clang libclang-rt-dev"
# dpkg-buildpackage and dh (debhelper), lintian to check the result, and the build dependencies
# of debian/control that the run list does not hold (the packaged build runs the tests);
# build-essential, which dpkg-buildpackage checks for as an implied build dependency.
need_package="build-essential dpkg-dev file debhelper fakeroot lintian mandoc libgtest-dev libgmock-dev libvterm-dev groff-base sqlite3 bash-completion libkissfft-dev sox"

[ $# -gt 0 ] || set -- run
wanted=""
for need in "$@"; do
  case $need in
    run) wanted="$wanted $need_run" ;;
    test) wanted="$wanted $need_test" ;;
    fuzz) wanted="$wanted $need_fuzz" ;;
    package) wanted="$wanted $need_package" ;;
    *) echo "install-deps: unknown need '$need' (run, test, fuzz or package)" >&2; exit 2 ;;
  esac
done

# One dpkg-query for them all: the packages that are not installed.
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' $wanted 2>/dev/null |
            awk '$1 == "ii" { print $2 }')
missing=""
for p in $wanted; do
  case " $missing " in *" $p "*) continue ;; esac
  printf '%s\n' "$installed" | grep -qx "$p" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

fuzzing=""
required=""
for p in $missing; do
  case " $need_fuzz " in *" $p "*) fuzzing="$fuzzing $p" ;; *) required="$required $p" ;; esac
done

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
if [ -n "$required" ]; then
  echo "Installing:$required"
  $SUDO apt-get install -y -q --no-install-recommends $required
fi
if [ -n "$fuzzing" ]; then
  echo "Installing (for fuzzing):$fuzzing"
  $SUDO apt-get install -y -q --no-install-recommends $fuzzing ||
    echo "install-deps: fuzzing packages not installed; make fuzz will skip"
fi
