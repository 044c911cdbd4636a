#!/usr/bin/env python3
"""Writes the small icons of the language resource libraries and of the
standalone program: 16 x 16 (and 32 x 32 for the program) 32-bit icons drawn
from the character pictures below. Run from the repository root; the icons
are kept in the tree, so this is only needed when a picture changes."""
import struct
import sys

PICTURES = {
    # A parts row: a small hexagon bolt head seen from the side.
    "resources/icons/parts_row.ico": [
        "................",
        "................",
        "...##########...",
        "...#bbbbbbbb#...",
        "...#bbbbbbbb#...",
        "...##########...",
        ".....#ssss#.....",
        ".....#ssss#.....",
        ".....#s##s#.....",
        ".....#ssss#.....",
        ".....#s##s#.....",
        ".....#ssss#.....",
        ".....#s##s#.....",
        ".....#ssss#.....",
        "......####......",
        "................",
    ],
    # The 3D mark laid over an item's icon: a small cube at the lower left.
    "resources/icons/mark_3d.ico": [
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "...#####........",
        "..#rrrr##.......",
        ".#######r#......",
        ".#rrrrr#r#......",
        ".#rrrrr#r#......",
        ".#rrrrr#r#......",
        ".#rrrrr##.......",
        ".#######........",
        "................",
    ],
    # The standalone program: a kestrel-blue catalog page with a bolt.
    "apps/kestrelmain/kestrel.ico": [
        "################",
        "#kkkkkkkkkkkkkk#",
        "#kwwwwwwwwwwwwk#",
        "#kw##########wk#",
        "#kw#bbbbbbbb#wk#",
        "#kw##########wk#",
        "#kwww#ssss#wwwk#",
        "#kwww#s##s#wwwk#",
        "#kwww#ssss#wwwk#",
        "#kwww#s##s#wwwk#",
        "#kwww#ssss#wwwk#",
        "#kwww#s##s#wwwk#",
        "#kwwww####wwwwk#",
        "#kwwwwwwwwwwwwk#",
        "#kkkkkkkkkkkkkk#",
        "################",
    ],
}

COLOURS = {  # B, G, R, A
    "#": (0x20, 0x20, 0x20, 0xFF),
    "b": (0xB0, 0xB0, 0xB0, 0xFF),
    "s": (0xE0, 0xE0, 0xE0, 0xFF),
    "r": (0x30, 0x30, 0xE0, 0xFF),
    "k": (0xA0, 0x60, 0x20, 0xFF),
    "w": (0xFF, 0xFF, 0xFF, 0xFF),
    ".": (0x00, 0x00, 0x00, 0x00),
}


def image(rows, scale):
    size = 16 * scale
    pixels = bytearray()
    mask = bytearray()
    stride = ((size + 31) // 32) * 4
    for y in range(size - 1, -1, -1):  # bottom-up
        row = rows[y // scale]
        bits = 0
        line = bytearray()
        for x in range(size):
            colour = COLOURS[row[x // scale]]
            pixels += bytes(colour)
            bits = (bits << 1) | (1 if colour[3] == 0 else 0)
            if x % 8 == 7:
                line.append(bits)
                bits = 0
        line += bytes(stride - len(line))
        mask += line
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         len(pixels) + len(mask), 0, 0, 0, 0)
    return size, header + pixels + mask


def write(path, rows, scales):
    images = [image(rows, s) for s in scales]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


def main():
    for path, rows in PICTURES.items():
        assert len(rows) == 16 and all(len(r) == 16 for r in rows), path
        write(path, rows, [1, 2] if path.startswith("apps/") else [1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
