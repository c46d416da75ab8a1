#!/usr/bin/env python3
"""Prints the HTML named character references of each code point that has
one, from Python's html.entities: lines of the code point in hex, a tab and a
name (without & and ;), in code point order, the name chosen for the code
point first and then its other names in alphabetical order.

The name chosen is HTML 4.01's where it has one (html.entities.codepoint2name),
else the shortest of HTML5's names for that one character
(html.entities.html5), one that starts with a lower-case letter before one
that does not, then the first in alphabetical order. References to more than
one code point are left out.

usage: html_names.py [OUTPUT]   (standard output without OUTPUT)"""
import html.entities
import sys


def names_by_code_point():
    html5 = {}
    for name, text in html.entities.html5.items():
        if not name.endswith(';') or len(text) != 1:
            continue
        html5.setdefault(ord(text), []).append(name[:-1])
    names = {}
    for cp, candidates in html5.items():
        chosen = html.entities.codepoint2name.get(cp) or min(
            candidates, key=lambda n: (len(n), not n[0].islower(), n))
        names[cp] = [chosen] + sorted(n for n in candidates if n != chosen)
    return names


def main():
    lines = ''.join('%04X\t%s\n' % (cp, name)
                    for cp, names in sorted(names_by_code_point().items()) for name in names)
    if len(sys.argv) > 1:
        with open(sys.argv[1], 'w', encoding='ascii') as out:
            out.write(lines)
    else:
        sys.stdout.write(lines)


main()
