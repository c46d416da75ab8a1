#!/usr/bin/env python3
"""Reads a picture of the screen back with a real XML parser and prints what
a viewer sees in each of the 80x25 cells, for the tests to hold against the
screen model.

usage: svg_cells.py PICTURE.svg

Prints one line per cell, "ROW COL BACKGROUND FOREGROUND GLYPH" (rows and
columns from 1; colours as #rrggbb; "-" for the foreground and glyph of a cell without a glyph),
then "cursor ROW COL COLOUR" when the picture shows a cursor. Exits non-zero,
with the reason on standard error, on a picture that does not parse or whose
shapes do not fall on whole cells.
"""
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
ROWS, COLS = 25, 80


def fail(why):
    sys.exit("svg_cells: " + why)


def colour(fill):
    """#rgb and #rrggbb alike as #rrggbb."""
    if fill and len(fill) == 4 and fill[0] == "#":
        return "#" + "".join(d * 2 for d in fill[1:])
    return fill


def whole(value, unit, what):
    cells = float(value) / unit
    if cells != int(cells):
        fail(f"{what} {value} is not a whole number of cells")
    return int(cells)


def main():
    root = ET.parse(sys.argv[1]).getroot()
    if root.tag != SVG + "svg":
        fail("the root is not an svg element")
    cell_w = float(root.get("width")) / COLS
    cell_h = float(root.get("height")) / ROWS
    bg = [[None] * COLS for _ in range(ROWS)]
    fg = [["-"] * COLS for _ in range(ROWS)]
    glyph = [["-"] * COLS for _ in range(ROWS)]
    cursor = None

    def walk(element, fill):
        nonlocal cursor
        fill = colour(element.get("fill")) or fill
        if element.tag == SVG + "rect":
            height = float(element.get("height"))
            x = float(element.get("x", 0))
            y = float(element.get("y", 0))
            if height < cell_h:
                cursor = (int(y // cell_h) + 1, whole(x, cell_w, "cursor x") + 1, fill)
            else:
                col = whole(x, cell_w, "rect x")
                row = whole(y, cell_h, "rect y")
                for r in range(row, row + whole(height, cell_h, "rect height")):
                    for c in range(col, col + whole(element.get("width"), cell_w, "rect width")):
                        bg[r][c] = fill
        elif element.tag == SVG + "text":
            text = element.text or ""
            col = whole(element.get("x"), cell_w, "text x")
            row = int(float(element.get("y")) // cell_h)
            length = element.get("textLength")
            cells = whole(length, cell_w, "textLength") if length else 1
            if len(text) != cells:
                fail(f"text {text!r} fills {cells} cells")
            for k, ch in enumerate(text):
                if ch != " ":
                    glyph[row][col + k] = ch
                    fg[row][col + k] = fill
        for child in element:
            walk(child, fill)

    walk(root, None)
    out = []
    for r in range(ROWS):
        for c in range(COLS):
            if bg[r][c] is None:
                fail(f"row {r + 1} column {c + 1} has no background")
            out.append(f"{r + 1} {c + 1} {bg[r][c]} {fg[r][c]} {glyph[r][c]}")
    if cursor:
        out.append("cursor %d %d %s" % cursor)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
