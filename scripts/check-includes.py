#!/usr/bin/env python3
"""Checks the floors: every #include "..." under src/ and tools/ against the rooms of cmake/rooms.txt.

A file belongs to the room whose folder is the longest start of its path. It may include headers
of its own room and of the rooms its room's line names. A header is found as the compiler finds
it: beside the including file first, then under src/. Prints one line per wrong include
("FILE:LINE: ROOM may not include HEADER (ROOM)") and exits 1 when there is any, 0 otherwise.

It also holds docs/STYLE.md to the tree: its copy of the table (between its rooms.txt markers)
must be the file's, its Layout must name every folder of src/ and tools/ that holds source files,
and its Naming must name every namespace declared under src/ and tools/ (`namespace X {`, or
`namespace X::Y {`, which needs `X::Y::`; anonymous ones and `detail` aside).

Usage: check-includes.py [SOURCE_DIR]   (default: the tree this script lies in)
       check-includes.py --self-test     runs the checks on scratch copies of the tree made wrong
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
# A named namespace opened on its line ("namespace library {", "namespace ui::detail {").
NAMESPACE = re.compile(r'^\s*(?:inline\s+)?namespace\s+([A-Za-z_][A-Za-z_0-9]*(?:::[A-Za-z_][A-Za-z_0-9]*)*)\s*\{')
SOURCE_ENDINGS = (".h", ".cpp")


def read_rooms(path):
    """Returns ({room: folder}, {room: set of rooms it may use}, {(file, header)} exceptions)."""
    folders, uses, exceptions = {}, {}, set()
    with open(path, encoding="utf-8") as table:
        for number, raw in enumerate(table, 1):
            line = raw.split("#", 1)[0].split()
            if not line:
                continue
            if line[0] == "except":
                if len(line) != 3:
                    sys.exit(f"{path}:{number}: an exception is 'except FILE HEADER'")
                exceptions.add((line[1], line[2]))
                continue
            if len(line) < 3:
                sys.exit(f"{path}:{number}: a room is 'NAME FOLDER USES...' ('-' for none)")
            name, folder, used = line[0], line[1].rstrip("/"), [u for u in line[2:] if u != "-"]
            folders[name] = folder
            uses[name] = set(used)
    for name, used in uses.items():
        for other in used:
            if other not in folders:
                sys.exit(f"{path}: room {name} uses {other}, which the table does not name")
    # The arrows must form floors: no room reaches itself again through the rooms it uses.
    done, on_path = set(), []

    def visit(name):
        if name in on_path:
            sys.exit(f"{path}: the rooms go round: {' -> '.join(on_path + [name])}")
        if name in done:
            return
        on_path.append(name)
        for other in sorted(uses[name]):
            visit(other)
        on_path.pop()
        done.add(name)

    for name in uses:
        visit(name)
    return folders, uses, exceptions


def style_guide_differs(root, table_path):
    """The problem when docs/STYLE.md's copy of the room lines is not the table's, else None."""
    def rows(lines):
        return [" ".join(line.split("#", 1)[0].split()) for line in lines
                if line.split("#", 1)[0].strip() and not line.split()[0] == "except"]
    with open(table_path, encoding="utf-8") as table:
        wanted = rows(table)
    guide = os.path.join(root, "docs", "STYLE.md")
    if not os.path.exists(guide):
        return None
    with open(guide, encoding="utf-8") as text:
        lines = text.read().split("\n")
    try:
        start = lines.index("<!-- rooms.txt: begin -->")
        end = lines.index("<!-- rooms.txt: end -->")
    except ValueError:
        return "docs/STYLE.md: the copy of cmake/rooms.txt between its markers is missing"
    if rows(lines[start + 1:end]) != wanted:
        return "docs/STYLE.md: the copy of cmake/rooms.txt differs from the table"
    return None


def guide_lines(root):
    guide = os.path.join(root, "docs", "STYLE.md")
    if not os.path.exists(guide):
        return None
    with open(guide, encoding="utf-8") as text:
        return text.read().split("\n")


def section(lines, heading):
    """The lines under a '## heading' of the guide, up to the next heading of that level."""
    try:
        start = lines.index("## " + heading)
    except ValueError:
        return []
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("## ")), len(lines))
    return lines[start + 1:end]


def layout_folders(lines):
    """The folders the Layout tree names: "src/ui/" at its indent, "terminal/" deeper under it."""
    named, parents = set(), []  # parents: (indent, folder) of the lines above
    for line in section(lines, "Layout"):
        if not line.startswith("    ") or not line.strip():
            continue
        indent = len(line) - len(line.lstrip())
        word = line.split()[0]
        while parents and parents[-1][0] >= indent:
            parents.pop()
        if not word.endswith("/"):
            continue  # a line of a description
        folder = word.rstrip("/")
        if not folder.startswith(("src/", "tools/", "tests/")) and parents:
            folder = parents[-1][1] + "/" + folder
        named.add(folder)
        parents.append((indent, folder))
    return named


def guide_namespaces(lines):
    """The namespaces the Naming section's Namespaces rule names, as `X::` in backquotes."""
    text, inside = [], False
    for line in section(lines, "Naming"):
        if line.startswith("- "):
            inside = line.startswith("- Namespaces")
        if inside:
            text.append(line)
    return set(re.findall(r"`([A-Za-z_][A-Za-z_0-9]*(?:::[A-Za-z_][A-Za-z_0-9]*)*)::`", " ".join(text)))


def unnamed_in_guide(root):
    """One line for each folder with source files and each namespace docs/STYLE.md does not name."""
    lines = guide_lines(root)
    if lines is None:
        return []
    folders, namespaces = layout_folders(lines), guide_namespaces(lines)
    problems, unnamed = [], {}  # unnamed: namespace -> [its first place, how many places]
    for top in ("src", "tools"):
        for directory, subdirectories, names in os.walk(os.path.join(root, top)):
            subdirectories.sort()
            sources = sorted(n for n in names if n.endswith(SOURCE_ENDINGS))
            folder = os.path.relpath(directory, root)
            if sources and folder not in folders:
                problems.append(f"{folder}/: a folder of sources docs/STYLE.md's Layout does not name")
            for name in sources:
                path = os.path.join(folder, name)
                with open(os.path.join(directory, name), encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = NAMESPACE.match(line)
                        if not match:
                            continue
                        parts = match.group(1).split("::")
                        if parts[-1] == "detail":
                            parts.pop()
                        if parts and "::".join(parts) not in namespaces:
                            unnamed.setdefault(match.group(1), [f"{path}:{number}", 0])[1] += 1
    for namespace, (first, count) in sorted(unnamed.items()):
        more = f" (and {count - 1} more)" if count > 1 else ""
        problems.append(f"{first}: namespace {namespace} is not named by docs/STYLE.md's Naming{more}")
    return problems


def room_of(path, folders):
    best = None
    for name, folder in folders.items():
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(folders[best]):
                best = name
    return best


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    table = os.path.join(root, "cmake", "rooms.txt")
    folders, uses, exceptions = read_rooms(table)
    wrong, unplaced, used_exceptions = [], [], set()
    for top in ("src", "tools"):
        for directory, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                full = os.path.join(directory, name)
                path = os.path.relpath(full, root)
                room = room_of(path, folders)
                if room is None:
                    unplaced.append(f"{path}: in no room of cmake/rooms.txt")
                    continue
                with open(full, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        header = match.group(1)
                        beside = os.path.relpath(os.path.join(directory, header), root)
                        target = beside if os.path.exists(os.path.join(root, beside)) \
                            else os.path.join("src", header)
                        other = room_of(target, folders)
                        if other == room or other in uses[room]:
                            continue
                        if (path, header) in exceptions:
                            used_exceptions.add((path, header))
                            continue
                        wrong.append(f"{path}:{number}: {room} may not include {header} "
                                     f"({other or 'no room'})")
    stale = [f"cmake/rooms.txt: exception {f} {h} is no longer needed"
             for f, h in sorted(exceptions - used_exceptions)]
    guide = style_guide_differs(root, table)
    stale += [guide] if guide else []
    stale += unnamed_in_guide(root)
    for message in unplaced + wrong + stale:
        print(message)
    return 1 if unplaced or wrong or stale else 0


def self_test():
    """Runs the script on scratch copies of this tree, each made wrong in one way: each must fail
    naming its fault, and the copy left as it is must pass."""
    here = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
    script = os.path.abspath(__file__)

    def write(root, path, text):
        os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
        with open(os.path.join(root, path), "a", encoding="utf-8") as out:
            out.write(text)

    cases = [
        ("as it is", lambda root: None, None),
        # Inside a room's folder, so that only the guide can refuse it.
        ("a stray folder", lambda root: write(root, "src/ui/stray/stray.h", "#pragma once\n"),
         "src/ui/stray/: a folder of sources docs/STYLE.md's Layout does not name"),
        ("a stray namespace", lambda root: write(root, "src/bank/stray.h", "namespace stray {\n}\n"),
         "src/bank/stray.h:1: namespace stray is not named"),
        ("a stray nested namespace",
         lambda root: write(root, "src/bank/stray.h", "namespace ui::stray {\n}\n"),
         "namespace ui::stray is not named"),
        ("a folder without sources", lambda root: write(root, "src/ui/notes/README", "x\n"), None),
        ("detail and anonymous namespaces",
         lambda root: write(root, "src/ui/more.h", "namespace {\n}\nnamespace ui::detail {\n}\n"),
         None),
        ("an include up a floor", lambda root: write(root, "src/bank/stray.h", '#include "ui/kit.h"\n'),
         "src/bank/stray.h:1: bank may not include ui/kit.h (ui)"),
    ]
    failed = 0
    for name, spoil, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            for part in ("cmake", "docs", "src", "tools"):
                shutil.copytree(os.path.join(here, part), os.path.join(root, part),
                                ignore=shutil.ignore_patterns("build*", ".git"))
            spoil(root)
            run = subprocess.run([sys.executable, script, root], capture_output=True, text=True,
                                 stdin=subprocess.DEVNULL, timeout=60)
            good = run.returncode == 0 if expected is None else \
                run.returncode == 1 and expected in run.stdout
            if not good:
                failed += 1
                print(f"self-test, {name}: exit {run.returncode}, wanted "
                      f"{'0' if expected is None else '1 and ' + repr(expected)}:\n{run.stdout}{run.stderr}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(self_test() if sys.argv[1:] == ["--self-test"] else main())
