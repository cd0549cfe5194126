#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
"""Writes the three 32 x 16 button glyphs of the main window as RGB PNG files.

Each glyph holds two 16 x 16 cells side by side: the drawing, then the same drawing in grey for
the disabled button. The background colour (236, 233, 216) fills the bottom-left pixel, which the
buttons draw transparent. Standard library only: run with /usr/bin/python3 make_glyphs.py.
"""
import os
import struct
import zlib

BACKGROUND = (236, 233, 216)

PALETTE = {
    ".": BACKGROUND,
    "O": (120, 84, 0),     # folder outline
    "y": (222, 170, 40),   # folder back
    "Y": (255, 220, 90),   # folder front
    "N": (0, 40, 130),     # navy outline
    "B": (30, 100, 220),   # blue
    "b": (120, 175, 250),  # light blue
    "d": (90, 50, 20),     # door outline
    "D": (170, 105, 50),   # door panel
    "k": (250, 210, 60),   # door knob
    "g": (128, 128, 128),  # floor
}

BROWSE = [
    "....NNNNN.......",
    "...NBBBBBN......",
    "..NBNNNNNBN.....",
    "..NN.....NBN....",
    ".......NBBBBBN..",
    "........NBBBN...",
    ".........NBN....",
    ".OOOO.....N.....",
    "OyyyyOOOOOOO....",
    "OyyyyyyyyyyO....",
    "OyyyOOOOOOOOOOOO",
    "OyyOYYYYYYYYYYYO",
    "OyOYYYYYYYYYYYO.",
    "OyOYYYYYYYYYYO..",
    "OOYYYYYYYYYYO...",
    ".OOOOOOOOOOO....",
]

CLOSE = [
    "................",
    ".......dddddddd.",
    ".......dDDDDDDd.",
    ".......dDddddDd.",
    ".....N.dDdDDdDd.",
    ".....NNdDdDDdDd.",
    "NNNNNNbNDdDDdDd.",
    "NbbbbbbbNdDDdDd.",
    "NBBBBBBBBNkDdDd.",
    "NNNNNNBBNdDDdDd.",
    ".....NBNDdDDdDd.",
    ".....NNdDddddDd.",
    ".......dDDDDDDd.",
    ".......dDDDDDDd.",
    ".......dddddddd.",
    ".....gggggggggg.",
]


def output_triangle():
    """A blue triangle pointing right, navy outline, lit along its left edge."""
    rows = [["."] * 16 for _ in range(16)]
    top, bottom, left = 1, 14, 3
    apex_rows = (top + bottom) / 2
    half = (bottom - top) / 2
    for r in range(top, bottom + 1):
        reach = int(round((half - abs(r - apex_rows)) * 1.55))
        right = left + reach
        for x in range(left, right + 1):
            edge = x in (left, right) or r in (top, bottom)
            rows[r][x] = "N" if edge else ("b" if x == left + 1 else "B")
    return ["".join(row) for row in rows]


def grey(rgb):
    """The disabled look: the drawing's lightness, flattened into greys."""
    luma = (299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2]) // 1000
    level = 110 + luma * 45 // 100
    return (level, level, level)


def glyph(cell):
    assert len(cell) == 16 and all(len(row) == 16 for row in cell)
    pixels = []
    for row in cell:
        normal = [PALETTE[c] for c in row]
        disabled = [BACKGROUND if c == "." else grey(PALETTE[c]) for c in row]
        pixels.append(normal + disabled)
    assert pixels[15][0] == BACKGROUND
    return pixels


def write_png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, cell in (("browse", BROWSE), ("output", output_triangle()), ("close", CLOSE)):
        write_png(os.path.join(here, name + ".png"), glyph(cell))


if __name__ == "__main__":
    main()
