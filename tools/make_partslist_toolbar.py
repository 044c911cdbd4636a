#!/usr/bin/env python3
"""Draws the parts list's toolbar images: nine square 16 x 16 images side by
side, 24-bit, on white (the toolbar's mask colour).

    0 catalog program   1 delete row   2 up   3 down   4 delete all
    5 edit (also numbering and price output)   6 online settings
    7 add rows   8 parts site

resources/partslist_toolbar.bmp is the full build's (with online ordering),
resources/partslist_toolbar_general.bmp the general build's (green instead of
blue accents). Run it again after changing a picture; the build uses the
checked-in files.
"""
import os
import struct

W = H = 16
N = 9
WHITE, BLACK, GREY, RED = (255, 255, 255), (0, 0, 0), (128, 128, 128), (200, 0, 0)


def draw(accent):
    px = [[WHITE] * (W * N) for _ in range(H)]

    def put(img, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            px[y][img * W + x] = c

    def rect(img, x0, y0, x1, y1, c, fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if x in (x0, x1) or y in (y0, y1):
                    put(img, x, y, c)
                elif fill:
                    put(img, x, y, fill)

    def line(img, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for k in range(n + 1):
            put(img, round(x0 + (x1 - x0) * k / n), round(y0 + (y1 - y0) * k / n), c)

    # 0 catalog program: an open book
    rect(0, 1, 3, 7, 13, accent, WHITE)
    rect(0, 8, 3, 14, 13, accent, WHITE)
    for y in (6, 8, 10):
        line(0, 3, y, 5, y, GREY)
        line(0, 10, y, 12, y, GREY)
    # 1 delete row: a red cross
    for d in (0, 1):
        line(1, 3 + d, 3, 12 + d, 12, RED)
        line(1, 12 + d, 3, 3 + d, 12, RED)
    # 2 up, 3 down: arrows
    for img, (y0, y1) in ((2, (13, 3)), (3, (3, 13))):
        for dx in (-1, 0, 1):
            line(img, 8 + dx, y0, 8 + dx, y1, accent)
        step = -1 if y1 < y0 else 1
        for k in range(5):
            line(img, 8 - k, y1 - step * k, 8 + k, y1 - step * k, accent)
    # 4 delete all: a list with a red cross
    rect(4, 1, 1, 10, 14, BLACK, WHITE)
    for y in (4, 7, 10):
        line(4, 3, y, 8, y, GREY)
    line(4, 8, 8, 14, 14, RED)
    line(4, 14, 8, 8, 14, RED)
    # 5 edit: a pencil over a page
    rect(5, 1, 1, 10, 14, GREY, WHITE)
    for k in range(8):
        put(5, 5 + k, 12 - k, accent)
        put(5, 6 + k, 12 - k, accent)
    put(5, 4, 13, BLACK)
    # 6 online settings: a globe
    for y in range(H):
        for x in range(W):
            d = (x - 7.5) ** 2 + (y - 7.5) ** 2
            if 36 <= d <= 49:
                put(6, x, y, accent)
    line(6, 1, 8, 14, 8, accent)
    line(6, 8, 1, 8, 14, accent)
    # 7 add rows: a plus over a page
    rect(7, 1, 1, 10, 14, GREY, WHITE)
    for d in (0, 1):
        line(7, 11, 4 + d, 15, 4 + d, accent)
        line(7, 12 + d, 2, 12 + d, 7, accent)
    # 8 parts site: a page with a link
    rect(8, 2, 1, 13, 14, BLACK, WHITE)
    line(8, 4, 4, 11, 4, accent)
    line(8, 4, 7, 11, 7, accent)
    line(8, 4, 10, 8, 10, accent)
    return px


def write(path, px):
    row = W * N * 3
    pad = (4 - row % 4) % 4
    data = b"".join(bytes(c for p in px[y] for c in (p[2], p[1], p[0])) + b"\0" * pad
                    for y in range(H - 1, -1, -1))
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W * N, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
write(os.path.join(here, "partslist_toolbar.bmp"), draw((0, 0, 200)))
write(os.path.join(here, "partslist_toolbar_general.bmp"), draw((0, 140, 0)))
