#!/bin/sh
# Two installs of BUILD under two staging roots, then their uninstalls one by one: each uninstall
# removes only its own root's files and folders, and the other install keeps its list.
# Usage: check-install-roots.sh SOURCE_DIR BUILD_DIR
set -u
source_dir=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tulvex-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
tree() { DESTDIR=$work/$1 sh "$source_dir/scripts/install-tree.sh" "$2" "$build" /usr >/dev/null; }
count() { find "$work/$1" -type f 2>/dev/null | wc -l; }

tree one install && tree two install || { echo "the installs failed"; exit 1; }
installed=$(count one)
[ "$installed" -gt 0 ] && [ "$(count two)" -eq "$installed" ] ||
  { echo "the two installs differ: $installed and $(count two) files"; exit 1; }

tree one uninstall || { echo "uninstalling the first root failed"; failed=1; }
[ "$(count one)" -eq 0 ] || { echo "the first root keeps $(count one) files"; failed=1; }
[ -z "$(ls -A "$work/one" 2>/dev/null)" ] || { echo "the first root keeps folders"; failed=1; }
[ "$(count two)" -eq "$installed" ] || { echo "the second root lost files: $(count two) of $installed"; failed=1; }

tree two uninstall || { echo "uninstalling the second root failed: its list is lost"; failed=1; }
[ "$(count two)" -eq 0 ] || { echo "the second root keeps $(count two) files"; failed=1; }
exit $failed
