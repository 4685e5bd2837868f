#!/usr/bin/env python3
"""Checks the floors: every #include "..." under src/ and tools/ against the rooms of cmake/rooms.txt.

A file belongs to the room whose folder is the longest start of its path. It may include headers
of its own room and of the rooms its room's line names. A header is found as the compiler finds
it: beside the including file first, then under src/. Prints one line per wrong include
("FILE:LINE: ROOM may not include HEADER (ROOM)") and exits 1 when there is any, 0 otherwise.

Usage: check-includes.py [SOURCE_DIR]   (default: the tree this script lies in)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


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
    return folders, uses, exceptions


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
    folders, uses, exceptions = read_rooms(os.path.join(root, "cmake", "rooms.txt"))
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
    for message in unplaced + wrong + stale:
        print(message)
    return 1 if unplaced or wrong or stale else 0


if __name__ == "__main__":
    sys.exit(main())
