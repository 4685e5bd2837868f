#!/bin/sh
# Checks the man pages: each page in MAN_DIR renders without a single warning (groff -ww) and
# passes mandoc's lint without a warning (when mandoc is installed), every program the build
# installs (BUILD_DIR/installed_programs.txt) has its page, and every option that a program's
# --help lists is named in that program's page, so the two cannot drift apart; and each .TP tag
# holds its whole synopsis on the tag line as man shows it (check-man-tags.py).
# Usage: check-man-pages.sh MAN_DIR BUILD_DIR
set -u
man_dir=$1
build_dir=$2
failed=0

if [ -f "$build_dir/installed_programs.txt" ]; then
  while IFS= read -r program; do
    [ -n "$program" ] || continue
    [ -f "$man_dir/$program.1" ] || { echo "$program is installed without a man page $man_dir/$program.1"; failed=1; }
  done <"$build_dir/installed_programs.txt"
fi

for page in "$man_dir"/*.1; do
  [ -e "$page" ] || { echo "no man pages in $man_dir"; exit 1; }
  # As man shows it on a terminal, and as it prints.
  warnings=$(groff -man -ww -z -Tutf8 "$page" 2>&1; groff -man -ww -z "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "$page: groff warnings:"
    echo "$warnings"
    failed=1
  fi
  # mandoc reads the page as man-db and lintian do: the date in a form it parses, no bad macro.
  if command -v mandoc >/dev/null 2>&1; then
    lint=$(mandoc -Tlint -Wwarning "$page" 2>&1)
    if [ -n "$lint" ]; then
      echo "$page: mandoc -Tlint warnings:"
      echo "$lint"
      failed=1
    fi
  fi

  program=$build_dir/$(basename "$page" .1)
  [ -x "$program" ] || continue
  help=$("$program" --help 2>&1) || { echo "$program --help failed"; failed=1; continue; }
  # The page's text with roff's "\-" as plain minus signs and the font changes taken out.
  text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$page")
  options=$(printf '%s\n' "$help" |
            grep -oE -e '--[a-z0-9][a-z0-9-]*' -e '(^|[ ,])-[A-Za-z]([ ,]|$)' |
            tr -d ' ,' | sort -u)
  for option in $options; do
    if ! printf '%s\n' "$text" | grep -qE -e "(^|[^a-zA-Z0-9-])$option([^a-zA-Z0-9-]|\$)"; then
      echo "$page: does not name $option, which '$(basename "$program") --help' lists"
      failed=1
    fi
  done
done
python3 "$(dirname "$0")/check-man-tags.py" "$man_dir"/*.1 || failed=1
exit $failed
