#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
"""Draws the program icon: a white yuan sign on a round teal-blue badge.

Writes qelvo.png (48 x 48, 32-bit RGBA) and qelvo.svg beside this script. Standard library only.
"""
import math
import os
import struct
import zlib

SIZE = 48
BADGE = (0, 122, 153)        # teal-blue
BADGE_EDGE = (0, 92, 120)
WHITE = (255, 255, 255)

# The sign, in a 48-unit box: two arms meeting at the centre, a stem, two bars.
STROKES = [
    ((15.0, 11.0), (24.0, 24.0)),
    ((33.0, 11.0), (24.0, 24.0)),
    ((24.0, 24.0), (24.0, 38.0)),
    ((16.0, 26.0), (32.0, 26.0)),
    ((16.0, 32.0), (32.0, 32.0)),
]
STROKE_WIDTH = 4.0


def seg_dist(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def sample(px, py):
    """Colour and alpha of one sub-pixel sample."""
    r = math.hypot(px - 24.0, py - 24.0)
    if r > 23.0:
        return None
    for a, b in STROKES:
        if seg_dist(px, py, a, b) <= STROKE_WIDTH / 2:
            return WHITE
    return BADGE_EDGE if r > 21.5 else BADGE


def render():
    n = 4
    rows = []
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(n):
                for sx in range(n):
                    c = sample(x + (sx + 0.5) / n, y + (sy + 0.5) / n)
                    if c is not None:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            if hits:
                row += bytes([round(acc[0] / hits), round(acc[1] / hits), round(acc[2] / hits),
                              round(255 * hits / (n * n))])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return b"".join(rows)


def png(data):
    def chunk(kind, payload):
        return (struct.pack(">I", len(payload)) + kind + payload
                + struct.pack(">I", zlib.crc32(kind + payload) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(data, 9)) + chunk(b"IEND", b""))


def svg():
    lines = "".join(
        f'<line x1="{a[0]}" y1="{a[1]}" x2="{b[0]}" y2="{b[1]}"/>' for a, b in STROKES)
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">'
        f'<circle cx="24" cy="24" r="22.25" fill="rgb{BADGE}" stroke="rgb{BADGE_EDGE}" stroke-width="1.5"/>'
        f'<g stroke="#fff" stroke-width="{STROKE_WIDTH}" stroke-linecap="round">{lines}</g></svg>\n')


here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "qelvo.png"), "wb") as f:
    f.write(png(render()))
with open(os.path.join(here, "qelvo.svg"), "w") as f:
    f.write(svg())
