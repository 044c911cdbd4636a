#!/usr/bin/python3
"""Reads the DXF file of the bolt journey with ezdxf and checks its geometry
against the published table of ISO 4017 (hexagon head screws, product
grade A), size M10, with the nominal length 40 the journey chose:

  thread size d = 10, width across flats s = 16, head height k = 6.4,
  width across corners e min = 17.77, nominal length l = 40.

The side view is the head seen across its corners (outline at e/2) and the
shank; the head view is the hexagon across flats s with its chamfer circle
of diameter s. Where the views lie in the file is not checked, only the
shapes and their extents. Usage: bolt_dxf_check.py file.dxf
"""
import math
import sys

import ezdxf

D, S, K, E, L = 10.0, 16.0, 6.4, 17.77, 40.0
TOL = 1e-3


def close(a, b):
    return abs(a - b) <= TOL


def fail(text):
    print("bolt_dxf_check: " + text)
    sys.exit(1)


def main():
    if len(sys.argv) != 2:
        fail("usage: bolt_dxf_check.py file.dxf")
    doc = ezdxf.readfile(sys.argv[1])
    msp = doc.modelspace()
    lines = []
    for e in msp.query("LINE"):
        (x1, y1), (x2, y2) = (e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)
        lines.append((x1, y1, x2, y2))
    circles = [(c.dxf.center.x, c.dxf.center.y, c.dxf.radius) for c in msp.query("CIRCLE")]
    print("bolt_dxf_check: %d lines, %d circles" % (len(lines), len(circles)))

    def horizontal(length):
        return [ln for ln in lines
                if close(ln[1], ln[3]) and close(abs(ln[2] - ln[0]), length)]

    def vertical(length):
        return [ln for ln in lines
                if close(ln[0], ln[2]) and close(abs(ln[3] - ln[1]), length)]

    def pair_apart(found, distance, what):
        for a in found:
            for b in found:
                if close(b[1] - a[1], distance) and close(min(a[0], a[2]), min(b[0], b[2])):
                    return a, b
        fail("no two %s lines %g apart; found %r" % (what, distance, found))

    # Side view: the shank's edges (length l, d apart) with its end face, the
    # head's edges (length k, e apart) with its top and bearing faces.
    shank_low, shank_high = pair_apart(horizontal(L), D, "shank")
    head_low, head_high = pair_apart(horizontal(K), E, "head")
    if len(vertical(E)) < 2:
        fail("the head's top and bearing faces (length e = %g) are missing" % E)
    if not vertical(D):
        fail("the shank's end face (length d = %g) is missing" % D)
    # The head sits on the shank's axis, against its start.
    axis = (shank_low[1] + shank_high[1]) / 2
    if not close((head_low[1] + head_high[1]) / 2, axis):
        fail("the head is off the shank's axis")
    xs = [shank_low[0], shank_low[2], head_low[0], head_low[2]]
    if not close(max(xs) - min(xs), K + L):
        fail("the side view is %g long, not k + l = %g" % (max(xs) - min(xs), K + L))
    if not close(head_high[1] - head_low[1], E):
        fail("the side view is not e = %g high" % E)

    # Head view: six edges of length s / sqrt(3), two of them horizontal and
    # s apart, around a circle of diameter s.
    edge = S / math.sqrt(3.0)
    hexagon = [ln for ln in lines if close(math.hypot(ln[2] - ln[0], ln[3] - ln[1]), edge)]
    if len(hexagon) != 6:
        fail("the hexagon has %d edges of length %g" % (len(hexagon), edge))
    flats = sorted(ln[1] for ln in hexagon if close(ln[1], ln[3]))
    if len(flats) != 2 or not close(flats[1] - flats[0], S):
        fail("the hexagon is not s = %g across flats: %r" % (S, flats))
    corners = [x for ln in hexagon for x in (ln[0], ln[2])]
    if not close(max(corners) - min(corners), 2 * edge):
        fail("the hexagon is not %g across corners" % (2 * edge))
    centre_y = (flats[0] + flats[1]) / 2
    centre_x = (max(corners) + min(corners)) / 2
    if not any(close(r, S / 2) and close(cx, centre_x) and close(cy, centre_y)
               for cx, cy, r in circles):
        fail("no circle of diameter s = %g inside the hexagon: %r" % (S, circles))
    print("bolt_dxf_check: ISO 4017 M10 x 40: d, s, k, e and l as published")


if __name__ == "__main__":
    main()
