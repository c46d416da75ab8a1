#!/usr/bin/env python3
"""No path, variable or option name of a manual page breaks across lines.

Formats the page with groff at several line lengths (78 is what man gives an
80-column terminal) and fails on every line that ends inside a word whose
two halves make a name: one holding "_", "/", "@", "=" or "$", or starting
with "-". Such words are marked \\% in the source, which groff does not
hyphenate; mandoc hyphenates nothing.

usage: check_man_breaks.py GROFF PAGE...
"""
import os
import re
import subprocess
import sys

HYPHENS = "\u2010-"  # groff's hyphenation mark, and a hyphen in the text
LENGTHS = (60, 70, 78, 90, 100, 118)


def looks_like_name(word):
    return re.search(r"[_/@=$]", word) is not None or word.startswith("-")


def broken_names(text):
    lines = text.splitlines()
    for i, line in enumerate(lines[:-1]):
        words = line.split()
        following = lines[i + 1].split()
        if not words or not following:
            continue
        last = words[-1]
        if last[-1] not in HYPHENS or last.strip(HYPHENS) == "":
            continue
        joined = (last[:-1] if last[-1] == "\u2010" else last) + following[0]
        if looks_like_name(joined.strip("()[],.;:")):
            yield f"{line.rstrip()}\n{lines[i + 1].rstrip()}"


def main():
    groff, pages = sys.argv[1], sys.argv[2:]
    env = dict(os.environ, GROFF_NO_SGR="1", LC_ALL="C.UTF-8")
    failed = False
    for page in pages:
        for length in LENGTHS:
            text = subprocess.run(
                [groff, "-man", "-Tutf8", "-P-bcou", f"-rLL={length}n", page],
                env=env, check=True, capture_output=True, text=True).stdout
            for where in broken_names(text):
                print(f"{os.path.basename(page)}, lines of {length}: a name broken:\n{where}")
                failed = True
    if failed:
        print("Put \\% before each such name in the page's source (man/*.in).")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
