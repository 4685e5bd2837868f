#!/bin/sh
# `make install` and `make uninstall`:
#   install-tree.sh install BUILD PREFIX    cmake --install of BUILD under PREFIX (and $DESTDIR)
#   install-tree.sh uninstall BUILD         removes what the last install put there
# The install keeps the list of the files it installed (BUILD/installed_files.txt) and of the
# folders that did not exist before it (BUILD/installed_folders.txt, deepest first); the uninstall
# removes those files, then each of those folders that is empty. Give both the same DESTDIR.
set -eu
action=$1
build=$2
files=$build/installed_files.txt
folders=$build/installed_folders.txt

case $action in
  install)
    prefix=$3
    # A trial install shows the folders the install needs; those missing now are the ones it makes.
    trial=$(mktemp -d)
    trap 'rm -rf "$trial"' EXIT
    DESTDIR=$trial cmake --install "$build" --prefix "$prefix" >/dev/null
    (cd "$trial" && find . -mindepth 1 -type d | sed 's/^\.//') | sort -r |
      while IFS= read -r folder; do
        [ -d "${DESTDIR:-}$folder" ] || printf '%s\n' "$folder"
      done >"$folders.new"
    DESTDIR="${DESTDIR:-}" cmake --install "$build" --prefix "$prefix"
    # cmake lists what it installed in install_manifest.txt (without DESTDIR); CPack's own install
    # (make package, the package test) rewrites that file, so the list is kept under another name.
    cp "$build/install_manifest.txt" "$files"
    mv "$folders.new" "$folders"
    ;;
  uninstall)
    [ -f "$files" ] || { echo "uninstall: nothing installed from $build"; exit 1; }
    while IFS= read -r file || [ -n "$file" ]; do
      [ -n "$file" ] || continue
      echo "Removing ${DESTDIR:-}$file"
      rm -f "${DESTDIR:-}$file"
    done <"$files"
    if [ -f "$folders" ]; then
      while IFS= read -r folder || [ -n "$folder" ]; do
        [ -n "$folder" ] || continue
        rmdir "${DESTDIR:-}$folder" 2>/dev/null && echo "Removing ${DESTDIR:-}$folder/" || true
      done <"$folders"
    fi
    rm -f "$files" "$folders"
    ;;
  *)
    echo "usage: install-tree.sh install BUILD PREFIX | uninstall BUILD" >&2
    exit 2
    ;;
esac
