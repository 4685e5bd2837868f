#!/usr/bin/env python3
"""Build the help file data/TULVEX.HLP from its readable source data/help.txt.

Usage (from anywhere; paths are taken relative to the project root):
    python3 scripts/make_help.py           write data/TULVEX.HLP, then check it
    python3 scripts/make_help.py --check   check only; writes nothing
    python3 scripts/make_help.py --library [--check]
                                           the same for tulvex-library's browser:
                                           data/library-help.txt into
                                           data/LIBRARY.HLP (categories 1 to 19)

Source format of data/help.txt, read line by line:

    # text            a comment, ignored ("#" in the first column)
    @ 26 Cutoff       starts category 26, whose index name is "Cutoff"
                      (the name is the rest of the line and may hold blanks)
    *P                ends a page; the following lines make the next page
    anything else     a line of text of the current category, shown as is

  - Blanks at the end of a line are dropped, and so are blank lines at the
    top and the bottom of every page, so blank lines may be used freely
    around headers and page breaks. Blanks at the start of a line are kept.
  - A category runs up to the next "@" line or the end of the file. A text
    line therefore cannot begin with "#" or "@".
  - Markup inside text: "^^" shows one "^"; "^Cutoff^" is a cross reference:
    it shows "Cutoff" in place and lets the reader open the category with
    that index name (compared without regard to case).
  - Categories 1 to 49 are the ones the program asks for. Numbers from 50
    up are extra topics that only cross references reach.

Binary layout written to data/TULVEX.HLP:

    "*I\\n"
    one 36-byte index record per category, in ascending number:
        int16 LE number, 30-byte name (NUL-terminated, NUL-padded),
        int32 LE offset of the category's text from the start of the file
    a terminator record: number 0, empty name, offset bytes FF FF FF FF
    the texts in the same order: each line ending in "\\n", pages separated
    by a line "*P", every category ended by a line "*E"

Checks (run after generating, or alone with --check); any failure is
reported with its source line and the exit status is 1:

  - every category 1..49 present exactly once, every number unique
  - names non-empty, at most 29 bytes, unique without regard to case
  - a page has 1 to 17 lines, each at most 62 characters once the caret
    markup is applied, and at most 78 characters as stored (the reader
    takes lines of at most 79 characters, line feed included)
  - no unterminated caret; every cross reference names an existing
    category other than its own; the references on one page start with
    different characters (the first character is the reference's hot key)
  - only printable ASCII; no text line that the reader would take as a
    page or category end ("*P", "*E" in either case)
  - data/TULVEX.HLP is byte for byte what the source generates, and reads
    back, the way the help window reads it, into the same pages
"""

import re
import struct
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SOURCE = ROOT / "data" / "help.txt"
OUTPUT = ROOT / "data" / "TULVEX.HLP"

REQUIRED = range(1, 50)

# The browser of tulvex-library has a help file of its own, with its own categories.
LIBRARY_SOURCE = ROOT / "data" / "library-help.txt"
LIBRARY_OUTPUT = ROOT / "data" / "LIBRARY.HLP"
LIBRARY_REQUIRED = range(1, 20)
MAX_NUMBER = 32767
NAME_FIELD = 30            # bytes, NUL included
PAGE_ROWS = 17
PAGE_COLUMNS = 62
READ_LINE = 79             # characters the reader takes per line, "\n" included
RECORD = struct.Struct("<h30si")
END_OF_INDEX = -1

HEADER = re.compile(r"@\s*(-?\d+)\s+(\S.*)$")


class Category:
    def __init__(self, number, name, line):
        self.number = number
        self.name = name
        self.line = line          # source line of the header
        self.pages = [[]]         # each page: list of (source line, text)


def at(lineno):
    return f"{SOURCE.name}:{lineno}:"


def parse_source(text, errors):
    categories = []
    for lineno, raw in enumerate(text.split("\n"), start=1):
        line = raw.rstrip()
        if line.startswith("#"):
            continue
        if line.startswith("@"):
            match = HEADER.match(line)
            if not match:
                errors.append(f"{at(lineno)} a header reads '@ NUMBER NAME'")
                continue
            categories.append(Category(int(match[1]), match[2].strip(), lineno))
            continue
        if not categories:
            if line:
                errors.append(f"{at(lineno)} text before the first '@' header")
            continue
        category = categories[-1]
        if line.upper() == "*P":
            category.pages.append([])
        else:
            category.pages[-1].append((lineno, line))
    for category in categories:
        category.pages = [trim_blank_lines(page) for page in category.pages]
    return categories


def trim_blank_lines(page):
    while page and not page[0][1]:
        page.pop(0)
    while page and not page[-1][1]:
        page.pop()
    return page


def split_markup(line):
    """Return the shown text and the cross references of one line.

    Raises ValueError for a caret without its partner."""
    shown, references = [], []
    i = 0
    while i < len(line):
        if line[i] != "^":
            shown.append(line[i])
            i += 1
        elif line.startswith("^^", i):
            shown.append("^")
            i += 2
        else:
            end = line.find("^", i + 1)
            if end < 0:
                raise ValueError("unterminated caret")
            reference = line[i + 1:end]
            references.append(reference)
            shown.append(reference)
            i = end + 1
    return "".join(shown), references


def check_categories(categories, errors):
    by_number, by_name = {}, {}
    for category in categories:
        where = f"{at(category.line)} category {category.number}"
        if not 1 <= category.number <= MAX_NUMBER:
            errors.append(f"{where}: number outside 1..{MAX_NUMBER}")
        if category.number in by_number:
            errors.append(f"{where}: number already used on line "
                          f"{by_number[category.number].line}")
        by_number.setdefault(category.number, category)
        name = category.name
        if not is_printable(name) or "^" in name:
            errors.append(f"{where}: name '{name}' has a caret or a character "
                          "that is not printable ASCII")
        if len(name.encode("ascii", "replace")) > NAME_FIELD - 1:
            errors.append(f"{where}: name '{name}' is longer than "
                          f"{NAME_FIELD - 1} bytes")
        key = name.lower()
        if key in by_name:
            errors.append(f"{where}: name '{name}' already used by category "
                          f"{by_name[key].number}")
        by_name.setdefault(key, category)
    for number in REQUIRED:
        if number not in by_number:
            errors.append(f"category {number} is missing")
    for category in categories:
        check_pages(category, by_name, errors)


def check_pages(category, by_name, errors):
    for page_number, page in enumerate(category.pages, start=1):
        where = f"category {category.number}, page {page_number}"
        if not page:
            errors.append(f"{at(category.line)} {where} is empty")
        if len(page) > PAGE_ROWS:
            errors.append(f"{at(page[PAGE_ROWS][0])} {where} has {len(page)} "
                          f"lines, more than {PAGE_ROWS}")
        hot_keys = {}
        for lineno, line in page:
            if not is_printable(line):
                errors.append(f"{at(lineno)} a character that is not printable ASCII")
                continue
            if line[:2].upper() in ("*P", "*E"):
                errors.append(f"{at(lineno)} a text line may not begin '{line[:2]}'")
            if len(line) > READ_LINE - 1:
                errors.append(f"{at(lineno)} {len(line)} characters stored, more "
                              f"than {READ_LINE - 1}")
            try:
                shown, references = split_markup(line)
            except ValueError as failure:
                errors.append(f"{at(lineno)} {failure}")
                continue
            if len(shown) > PAGE_COLUMNS:
                errors.append(f"{at(lineno)} {len(shown)} characters shown, more "
                              f"than {PAGE_COLUMNS}")
            for reference in references:
                target = by_name.get(reference.lower())
                if target is None:
                    errors.append(f"{at(lineno)} cross reference '{reference}' "
                                  "names no category")
                elif target is category:
                    errors.append(f"{at(lineno)} cross reference '{reference}' "
                                  "leads to its own category")
                hot = reference[0].lower()
                if hot in hot_keys and hot_keys[hot].lower() != reference.lower():
                    errors.append(f"{at(lineno)} cross references '{hot_keys[hot]}'"
                                  f" and '{reference}' on one page start with "
                                  "the same character")
                hot_keys.setdefault(hot, reference)


def is_printable(text):
    return all(" " <= ch <= "~" for ch in text)


def category_text(category):
    pages = ["".join(line + "\n" for _, line in page) for page in category.pages]
    return ("*P\n".join(pages) + "*E\n").encode("ascii")


def build(categories):
    ordered = sorted(categories, key=lambda c: c.number)
    head = b"*I\n"
    offset = len(head) + RECORD.size * (len(ordered) + 1)
    index, texts = [], []
    for category in ordered:
        text = category_text(category)
        index.append(RECORD.pack(category.number, category.name.encode("ascii"),
                                 offset))
        texts.append(text)
        offset += len(text)
    index.append(RECORD.pack(0, b"", END_OF_INDEX))
    return head + b"".join(index) + b"".join(texts)


def read_back(data, number):
    """Pages of category `number` as the help window reads them, or None."""
    position = 0

    def read_line():
        nonlocal position
        end = data.find(b"\n", position, position + READ_LINE)
        end = position + READ_LINE if end < 0 else end + 1
        line, position = data[position:end], min(end, len(data))
        return line

    if read_line()[:2].upper() != b"*I":
        return None
    while position + RECORD.size <= len(data):
        found, _, offset = RECORD.unpack_from(data, position)
        position += RECORD.size
        if offset == END_OF_INDEX:
            return None
        if found == number:
            break
    else:
        return None
    position, pages = offset, [[]]
    while position < len(data):
        line = read_line()
        if not line.endswith(b"\n"):
            break
        if line[:2].upper() == b"*E":
            return pages
        if line[:2].upper() == b"*P":
            pages.append([])
        else:
            pages[-1].append(line[:-1].decode("ascii", "replace"))
    return pages


def check_binary(categories, expected, errors):
    try:
        actual = OUTPUT.read_bytes()
    except OSError as failure:
        errors.append(f"{OUTPUT.name} cannot be read ({failure.strerror}); "
                      "run python3 scripts/make_help.py")
        return
    if actual != expected:
        errors.append(f"{OUTPUT.name} is not what {SOURCE.name} generates; "
                      "run python3 scripts/make_help.py and commit both")
        return
    for category in categories:
        pages = [[line for _, line in page] for page in category.pages]
        if read_back(actual, category.number) != pages:
            errors.append(f"category {category.number} does not read back "
                          f"from {OUTPUT.name} as written")


def main(arguments):
    global SOURCE, OUTPUT, REQUIRED
    if "--library" in arguments:
        arguments = [a for a in arguments if a != "--library"]
        SOURCE, OUTPUT, REQUIRED = LIBRARY_SOURCE, LIBRARY_OUTPUT, LIBRARY_REQUIRED
    if arguments not in ([], ["--check"]):
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    check_only = arguments == ["--check"]
    errors = []
    try:
        # Latin-1 maps every byte, so a stray one is reported with its line.
        source = SOURCE.read_text(encoding="latin-1")
    except OSError as failure:
        print(f"{SOURCE}: cannot be read: {failure.strerror}", file=sys.stderr)
        return 1
    categories = parse_source(source, errors)
    check_categories(categories, errors)
    if not errors:
        expected = build(categories)
        if not check_only:
            OUTPUT.write_bytes(expected)
        check_binary(categories, expected, errors)
    if errors:
        for error in errors:
            print(error, file=sys.stderr)
        print(f"help file check failed: {len(errors)} problem(s)", file=sys.stderr)
        return 1
    pages = sum(len(c.pages) for c in categories)
    print(f"{OUTPUT.name}: {len(categories)} categories, {pages} pages, "
          f"{len(expected)} bytes, all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
