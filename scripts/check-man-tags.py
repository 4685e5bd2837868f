#!/usr/bin/env python3
"""Checks that each .TP tag of a man page holds its whole synopsis on its one line.

roff takes only the line after .TP as the tag: a synopsis carried on over further font-macro
lines (".BR search ..." then ".IR N ]") is run into the body, so that man shows "search [--limit"
over "N] [--json] QUERY...". For each tag, the macro lines from .TP up to the first line of plain
text are rendered on their own, and the page, rendered as man shows it (groff -Tutf8), must hold a
line that begins with that text. Usage: check-man-tags.py PAGE...
"""
import re
import subprocess
import sys

FONT_MACRO = re.compile(r"^\.(B|I|BR|RB|BI|IB|IR|RI)(\s|$)")


def render(roff: str) -> list[str]:
    result = subprocess.run(
        ["groff", "-man", "-Tutf8", "-P-cbou", "-rLL=300n"], input=roff.encode(), capture_output=True, check=True
    )
    text = result.stdout.decode("utf-8", "replace")
    return [re.sub(r"[\u2010\u2212]", "-", line).strip() for line in text.splitlines()]


def tags(lines: list[str]) -> list[list[str]]:
    found = []
    for n, line in enumerate(lines):
        if line.strip() != ".TP":
            continue
        tag = []
        for following in lines[n + 1:]:
            if not FONT_MACRO.match(following):
                break
            tag.append(following)
        if tag:
            found.append(tag)
    return found


def check(page: str) -> list[str]:
    with open(page, encoding="utf-8") as source:
        lines = source.read().splitlines()
    shown = [" ".join(line.split()) for line in render("\n".join(lines) + "\n")]
    problems = []
    for tag in tags(lines):
        # The tag alone, as a paragraph of its own: its text in the page's fonts, on one line.
        alone = [line for line in render("\n".join([".TH X 1", ".SH X", ".PP"] + tag) + "\n") if line]
        # Without the running head and foot and the section's heading.
        expected = " ".join(" ".join(alone[2:-1]).split())
        if not expected:
            continue
        if not any(line.startswith(expected) for line in shown):
            problems.append(f"{page}: the tag \"{expected}\" does not stand on one line "
                            f"(write it on the line after .TP: {tag[0]})")
    return problems


def main() -> int:
    problems = [problem for page in sys.argv[1:] for problem in check(page)]
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
