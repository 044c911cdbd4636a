#!/usr/bin/env python3
"""Draws the editor's toolbar images (resources/editor_toolbar.bmp): twenty
16 x 16 images side by side, 24-bit, on the button face grey.

    0 close   1 save   2, 3 spare   4 cut   5 copy   6 paste
    7 insert and paste   8 insert before   9 insert after   10 delete
    11-18 views 0 to 7   19 edit

Run it again after changing a picture; the build uses the checked-in file.
"""
import struct
import sys

W, H, N = 16, 16, 20
FACE = (192, 192, 192)
BLACK, WHITE, BLUE, RED, GREEN, GREY, YELLOW = (
    (0, 0, 0), (255, 255, 255), (0, 0, 160), (200, 0, 0), (0, 128, 0), (128, 128, 128),
    (230, 200, 40))

pixels = [[FACE] * (W * N) for _ in range(H)]


def put(img, x, y, colour):
    if 0 <= x < W and 0 <= y < H:
        pixels[y][img * W + x] = colour


def rect(img, x0, y0, x1, y1, colour, fill=None):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            if edge:
                put(img, x, y, colour)
            elif fill:
                put(img, x, y, fill)


def line(img, x0, y0, x1, y1, colour):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for k in range(n + 1):
        put(img, round(x0 + (x1 - x0) * k / n), round(y0 + (y1 - y0) * k / n), colour)


def page(img, x0, y0, colour=BLACK):
    rect(img, x0, y0, x0 + 7, y0 + 9, colour, WHITE)
    for y in range(y0 + 2, y0 + 8, 2):
        line(img, x0 + 2, y, x0 + 5, y, GREY)


def arrow_down(img, x, y, colour):
    line(img, x, y, x, y + 5, colour)
    line(img, x - 2, y + 3, x, y + 5, colour)
    line(img, x + 2, y + 3, x, y + 5, colour)


DIGITS = ["111101101101111", "010110010010111", "111001111100111", "111001111001111",
          "101101111001001", "111100111001111", "111100111101111", "111001001001001"]


def digit(img, d):
    rect(img, 2, 1, 13, 14, GREY, WHITE)
    for k, bit in enumerate(DIGITS[d]):
        if bit == "1":
            x, y = 4 + (k % 3) * 3, 3 + (k // 3) * 2
            for dx in range(3):
                for dy in range(2):
                    put(img, x + dx, y + dy, BLUE)


# 0 close: a red cross
for d in range(-1, 2):
    line(0, 3 + d, 3, 12 + d, 12, RED)
    line(0, 12 + d, 3, 3 + d, 12, RED)
# 1 save: a disk
rect(1, 2, 2, 13, 13, BLUE, BLUE)
rect(1, 4, 2, 11, 7, BLACK, WHITE)
rect(1, 5, 10, 10, 13, GREY, GREY)
# 4 cut: scissors
line(4, 4, 2, 9, 9, BLACK)
line(4, 11, 2, 6, 9, BLACK)
rect(4, 3, 9, 6, 12, BLACK)
rect(4, 9, 9, 12, 12, BLACK)
# 5 copy: two pages
page(5, 2, 1)
page(5, 6, 5)
# 6 paste: a board with a page
rect(6, 1, 2, 10, 14, BLACK, YELLOW)
page(6, 6, 5)
# 7 insert and paste: a page and an arrow
page(7, 7, 5)
arrow_down(7, 3, 2, GREEN)
# 8 insert before, 9 insert after: a row and a marker above or below
for img, y in ((8, 3), (9, 11)):
    rect(img, 2, 6, 13, 9, BLACK, WHITE)
    line(img, 5, y, 10, y, GREEN)
    line(img, 7, y - 1 if img == 8 else y + 1, 8, y - 1 if img == 8 else y + 1, GREEN)
# 10 delete: a row crossed out
rect(10, 2, 6, 13, 9, BLACK, WHITE)
line(10, 3, 3, 12, 12, RED)
line(10, 12, 3, 3, 12, RED)
# 11-18 views 0 to 7
for v in range(8):
    digit(11 + v, v)
# 19 edit: a pencil
for d in range(3):
    line(19, 3 + d, 12, 12 + d, 3, YELLOW if d == 1 else BLACK)
put(19, 2, 13, BLACK)

row = W * N * 3
pad = (-row) % 4
# Bottom-up rows of blue, green, red bytes.
data = b"".join(bytes(c for p in pixels[y] for c in (p[2], p[1], p[0])) + b"\0" * pad
                for y in reversed(range(H)))
header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, W * N, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
out = sys.argv[1] if len(sys.argv) > 1 else "resources/editor_toolbar.bmp"
with open(out, "wb") as f:
    f.write(header + info + data)
