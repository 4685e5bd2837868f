#!/bin/sh
# Builds the Debian package both ways, `make package` (CPack) and `dpkg-buildpackage -us -uc -b`
# (debian/), from a copy of the source tree, and compares them: the same files with the same
# modes, the same control fields but for the sizes, the .changes file's Description and Maintainer,
# and lintian -I --pedantic on each with no tag at all (those the package cannot mend are
# overridden in debian/tulvex.lintian-overrides, each with its reason). Exits 77 (skipped) when the tools are
# missing. Usage: compare-packages.sh [SOURCE_DIR]; JOBS sets the build's parallel jobs.
set -u
source_dir=$(cd "${1:-$(dirname "$0")/..}" && pwd)
jobs=${JOBS:-8}
for tool in dpkg-buildpackage dh dpkg-deb lintian cpack git; do
  command -v "$tool" >/dev/null 2>&1 || { echo "compare-packages: $tool is not installed"; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tulvex-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

# The tracked files as they are now (changes not yet committed included), without build trees.
mkdir "$work/tulvex"
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
   xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
   tar --null -T - -cf -) | tar -C "$work/tulvex" -xf -

# MAINTAINER="Name <address>" goes to both packages' Maintainer and to the .changes file's.
maintainer=${MAINTAINER:-}
echo "== dpkg-buildpackage -us -uc -b (nocheck)"
(cd "$work/tulvex" &&
   DEB_BUILD_OPTIONS="nocheck parallel=$jobs" MAINTAINER="$maintainer" \
     dpkg-buildpackage -us -uc -b ${maintainer:+"--changes-option=-m$maintainer"}) >"$work/dpkg.log" 2>&1 ||
  { tail -n 40 "$work/dpkg.log"; echo "compare-packages: dpkg-buildpackage failed"; exit 1; }
debian_deb=$(ls "$work"/tulvex_*.deb)

echo "== make package"
(cd "$work/tulvex" && git init -q . 2>/dev/null; make package JOBS="$jobs" MAINTAINER="$maintainer") >"$work/make.log" 2>&1 ||
  { tail -n 40 "$work/make.log"; echo "compare-packages: make package failed"; exit 1; }
cpack_deb=$(ls "$work"/tulvex/build-deb/tulvex_*.deb)

# Mode, owner and path of each entry.
listing() { dpkg-deb -c "$1" | awk '$6 != "./" { print $1, $2, $6 }' | sort; }
listing "$debian_deb" >"$work/debian.files"
listing "$cpack_deb" >"$work/cpack.files"
if ! diff -u "$work/debian.files" "$work/cpack.files"; then
  echo "compare-packages: the two packages hold different files (- dpkg-buildpackage, + make package)"
  failed=1
fi

# The control fields (Installed-Size differs with the programs' code).
control() {
  for field in Package Version Architecture Maintainer Depends Suggests Section Priority \
               Description; do
    printf '%s: %s\n' "$field" "$(dpkg-deb -f "$1" "$field")"
  done
}
control "$debian_deb" >"$work/debian.control"
control "$cpack_deb" >"$work/cpack.control"
if ! diff -u "$work/debian.control" "$work/cpack.control"; then
  echo "compare-packages: the control fields differ (- dpkg-buildpackage, + make package)"
  failed=1
fi

# The .changes file: the package's Description (no substitution variable left) and Maintainer.
changes=$(ls "$work"/tulvex_*.changes)
summary=$(dpkg-deb -f "$debian_deb" Description | head -n 1)
# One line a binary package, "NAME - SUMMARY".
described=$(sed -n '/^Description:/,/^[A-Z]/p' "$changes" | sed '1d;$d')
if ! printf '%s\n' "$described" | grep -q "^ tulvex *- $summary\$" ||
   printf '%s\n' "$described" | grep -qv '^ tulvex[a-z-]* *- '; then
  echo "compare-packages: $changes: its Description is not one line a package with \"$summary\":"
  printf '%s\n' "$described"
  failed=1
fi
expected_maintainer=$(dpkg-deb -f "$debian_deb" Maintainer)
grep -qxF "Maintainer: $expected_maintainer" "$changes" ||
  { echo "compare-packages: $changes: not \"Maintainer: $expected_maintainer\""; grep '^Maintainer' "$changes"; failed=1; }

for deb in "$debian_deb" "$cpack_deb"; do
  echo "== lintian -I --pedantic $(basename "$(dirname "$deb")")/$(basename "$deb")"
  lintian -I --pedantic "$deb" 2>&1 | grep -v 'running with root privileges' | tee "$work/lintian.txt"
  if grep -E '^(E|W|I|P):|hardening|section' "$work/lintian.txt" >/dev/null; then
    echo "compare-packages: lintian finds a tag (error, warning, info or pedantic)"
    failed=1
  fi
done
[ $failed -eq 0 ] && echo "compare-packages: the same package both ways"
exit $failed
