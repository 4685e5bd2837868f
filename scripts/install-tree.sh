#!/bin/sh
# `make install` and `make uninstall`:
#   install-tree.sh install BUILD PREFIX      cmake --install of BUILD under PREFIX (and $DESTDIR)
#   install-tree.sh uninstall BUILD PREFIX    removes what was installed under PREFIX (and $DESTDIR)
# Each install root (DESTDIR and PREFIX together) keeps its own lists in BUILD/installed/: the files
# installed there and the folders that did not exist before (deepest first). The uninstall removes
# the files of the one root it is pointed at, then each of its folders that is empty, and leaves
# every other install and its lists as they are.
set -eu
action=$1
build=$2
prefix=${3:-/usr/local}
destdir=${DESTDIR:-}
root=$destdir$prefix
# One folder per root, named by the root's bytes (so that no two roots share one); root.txt
# says which it is.
lists=$build/installed/$(printf '%s' "$root" | od -An -tx1 | tr -d ' \n')
files=$lists/files.txt
folders=$lists/folders.txt

case $action in
  install)
    mkdir -p "$lists"
    # A trial install shows the folders the install needs; those missing now are the ones it makes.
    trial=$(mktemp -d)
    trap 'rm -rf "$trial"' EXIT
    DESTDIR=$trial cmake --install "$build" --prefix "$prefix" >/dev/null
    (cd "$trial" && find . -mindepth 1 -type d | sed 's/^\.//') | sort -r |
      while IFS= read -r folder; do
        [ -d "$destdir$folder" ] || printf '%s\n' "$folder"
      done >"$folders.new"
    # A second install over the first keeps the folders the first made.
    [ -f "$folders" ] && cat "$folders" >>"$folders.new"
    sort -ru "$folders.new" -o "$folders.new"
    DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix"
    # cmake lists what it installed in install_manifest.txt (without DESTDIR); CPack's own install
    # (make package, the package test) rewrites that file, so the list is kept under another name.
    cp "$build/install_manifest.txt" "$files"
    mv "$folders.new" "$folders"
    printf '%s\n' "$root" >"$lists/root.txt"
    ;;
  uninstall)
    [ -f "$files" ] || { echo "uninstall: nothing installed from $build under $root"; exit 1; }
    while IFS= read -r file || [ -n "$file" ]; do
      [ -n "$file" ] || continue
      echo "Removing $destdir$file"
      rm -f "$destdir$file"
    done <"$files"
    if [ -f "$folders" ]; then
      while IFS= read -r folder || [ -n "$folder" ]; do
        [ -n "$folder" ] || continue
        rmdir "$destdir$folder" 2>/dev/null && echo "Removing $destdir$folder/" || true
      done <"$folders"
    fi
    rm -rf "$lists"
    ;;
  *)
    echo "usage: install-tree.sh install|uninstall BUILD PREFIX" >&2
    exit 2
    ;;
esac
