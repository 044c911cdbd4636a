#!/usr/bin/env python3
"""Checks the drawings of the packed sample catalog against the size tables.

Usage: check_drawings.py [--run WORD]... DRAWDUMP SAMPLES_DIR PACKED_FOLDER

For every family listed in SAMPLES_DIR/datafiles.txt, the size table of its
BXRDATA.txt is read here, and the geometry each view must show is computed
from the row's dimensions: bolts and nuts seen across the corners (outline at
+-e/2, the other corners' edges at +-e/4), hexagons across flats s, thread
radii from the basic profile, washer and bearing rings, pin chamfers. The
drawing that the library builds for every row and view (printed by drawdump,
run through the --run words for a cross build) must hold exactly these elements, and
its model name must read as the standard writes the designation.

Nothing here comes from the library: the geometry is written from the
standards' dimensions, the model names from their designation forms.
"""
import argparse
import math
import os
import re
import struct
import subprocess
import sys

TOL = 1e-3  # mm: drawings are checked to a thousandth of a millimetre

# Line types as the draw views and the DXF output read them: 0 continuous,
# 1 dashed, 3 dash-dot. Outlines and thread roots are continuous, centre
# lines dash-dot, hidden edges dashed.
SOLID, HIDDEN, CHAIN = 0, 1, 3
THIN = SOLID
LINE, CIRCLE, ARC = 1, 3, 4   # element types of the dump

# Basic thread profile (ISO 68-1 / ISO 724): d3 = d - 1.226869 P (external
# thread root), D1 = D - 1.082532 P (internal thread minor diameter).
EXT_ROOT = 1.226869 / 2
INT_MINOR = 1.082532 / 2

# Property classes of ISO 4017 for d <= 24: steel and stainless steel.
ISO4017_CLASSES = {"5.6", "8.8", "10.9", "A2-70", "A4-70"}


def read_family(path):
    """The variable names and the rows (name, {variable: cell text}) of a
    BXRDATA.txt; a cell holding a list gives its first value (the default)."""
    names, rows, custom, section = [], [], {}, None
    for raw in open(path, encoding="utf-8"):
        line = raw.rstrip("\r\n")
        if line.startswith("[") and line.endswith("]"):
            section = line
            continue
        if section == "[VAR]":
            names.append(line.split("=", 1)[1].split(",", 1)[0])
        elif section == "[CUSTOM]":
            vid, text = line.split("=", 1)
            custom[names[int(vid) - 1]] = [e.split("|")[0] for e in text.split(";") if e]
        elif section == "[PARTS_DATA]":
            cells = line.split("\t")
            values = {n: c.split(";")[0] for n, c in zip(names, cells[1:])}
            rows.append((cells[0], values))
    return names, rows, custom


def num(values, name):
    return float(values[name])


def designation(x):
    """A size as the standards write it: no trailing zeros, no point for whole sizes."""
    return ("%.3f" % x).rstrip("0").rstrip(".")


def line(x1, y1, x2, y2, lt=SOLID):
    return (LINE, lt, (x1, y1, x2, y2))


def circle(cx, cy, r, lt=SOLID):
    return (CIRCLE, lt, (cx, cy, r))


def arc(cx, cy, r, start, end, lt=SOLID):
    return (ARC, lt, (cx, cy, r, start, end))


def centre_cross(half):
    return [line(-half, 0, half, 0, CHAIN), line(0, -half, 0, half, CHAIN)]


def hexagon(s):
    """Regular hexagon across flats s, corners on the x axis."""
    r = s / math.sqrt(3)
    corners = [(r * math.cos(math.radians(a)), r * math.sin(math.radians(a)))
               for a in range(0, 360, 60)]
    return [line(*corners[i], *corners[(i + 1) % 6]) for i in range(6)]


def across_corners(x0, x1, e):
    """Hexagon prism from x0 to x1 seen across the corners: outline at +-e/2,
    the edges of the two other corner pairs at +-e/4."""
    return [line(x0, -e / 2, x1, -e / 2), line(x0, e / 2, x1, e / 2),
            line(x0, -e / 2, x0, e / 2), line(x1, -e / 2, x1, e / 2),
            line(x0, -e / 4, x1, -e / 4), line(x0, e / 4, x1, e / 4)]


def rounded_rect(x1, y1, x2, y2, r):
    return [line(x1, y1 + r, x1, y2 - r), line(x1 + r, y2, x2 - r, y2),
            line(x2, y2 - r, x2, y1 + r), line(x2 - r, y1, x1 + r, y1),
            arc(x1 + r, y1 + r, r, 180, 270), arc(x2 - r, y1 + r, r, 270, 360),
            arc(x1 + r, y2 - r, r, 90, 180), arc(x2 - r, y2 - r, r, 0, 90)]


def hexbolt(v):
    d, p, s, k, e, l = (num(v, n) for n in ("d", "P", "s", "k", "e", "l"))
    root = d / 2 - EXT_ROOT * p
    side = across_corners(-k, 0, e) + [
        line(0, -d / 2, l, -d / 2), line(0, d / 2, l, d / 2), line(l, -d / 2, l, d / 2),
        line(0, -root, l, -root, THIN), line(0, root, l, root, THIN),
        line(-k - 2, 0, l + 2, 0, CHAIN)]
    head = hexagon(s) + [circle(0, 0, s / 2)] + centre_cross(e / 2 + 2)
    name = "ISO 4017 M%sx%s-%s" % (designation(d), designation(l), v["PC"])
    return name, [side, head]


def hexnut(v):
    d, p, s, m, e = (num(v, n) for n in ("d", "P", "s", "m", "e"))
    side = across_corners(0, m, e) + [
        line(0, -d / 2, m, -d / 2, HIDDEN), line(0, d / 2, m, d / 2, HIDDEN),
        line(-2, 0, m + 2, 0, CHAIN)]
    top = hexagon(s) + [circle(0, 0, s / 2), circle(0, 0, d / 2 - INT_MINOR * p),
                        arc(0, 0, d / 2, 0, 270, THIN)] + centre_cross(e / 2 + 2)
    return "ISO 4032 M%s" % designation(d), [side, top]


def washer(v):
    d, d1, d2, h = (num(v, n) for n in ("d", "d1", "d2", "h"))
    side = [line(0, -d2 / 2, h, -d2 / 2), line(0, d2 / 2, h, d2 / 2),
            line(0, -d2 / 2, 0, d2 / 2), line(h, -d2 / 2, h, d2 / 2),
            line(0, -d1 / 2, h, -d1 / 2, HIDDEN), line(0, d1 / 2, h, d1 / 2, HIDDEN),
            line(-2, 0, h + 2, 0, CHAIN)]
    top = [circle(0, 0, d2 / 2), circle(0, 0, d1 / 2)] + centre_cross(d2 / 2 + 2)
    return "ISO 7089 %s" % designation(d), [side, top]


def bearing(name, v):
    # Layout proportions of the simplified drawing: balls of 0.3 (D - d) on
    # the pitch circle, ring lands 0.3 ball diameters either side of it.
    d, D, B, r = (num(v, n) for n in ("d", "D", "B", "r"))
    pitch = (d + D) / 4
    ball = 0.3 * (D - d)
    outer_land, inner_land = pitch + 0.3 * ball, pitch - 0.3 * ball
    front = [circle(0, 0, D / 2), circle(0, 0, D / 2 - r), circle(0, 0, outer_land),
             circle(0, 0, inner_land), circle(0, 0, d / 2 + r), circle(0, 0, d / 2),
             circle(0, 0, pitch, CHAIN)] + centre_cross(D / 2 + 2)
    side = (rounded_rect(-B / 2, outer_land, B / 2, D / 2, r) +
            rounded_rect(-B / 2, -D / 2, B / 2, -outer_land, r) +
            rounded_rect(-B / 2, d / 2, B / 2, inner_land, r) +
            rounded_rect(-B / 2, -inner_land, B / 2, -d / 2, r) +
            [circle(0, pitch, ball / 2), circle(0, -pitch, ball / 2),
             line(-B / 2 - 2, 0, B / 2 + 2, 0, CHAIN),
             line(-ball / 2 - 1, pitch, ball / 2 + 1, pitch, CHAIN),
             line(-ball / 2 - 1, -pitch, ball / 2 + 1, -pitch, CHAIN)])
    return name, [front, side]


def pin(v):
    d, a, c, l = (num(v, n) for n in ("d", "a", "c", "l"))
    front = [circle(0, 0, d / 2), circle(0, 0, d / 2 - a)] + centre_cross(d / 2 + 2)
    side = [line(a, d / 2, l - c, d / 2), line(a, -d / 2, l - c, -d / 2),
            line(0, -d / 2 + a, 0, d / 2 - a), line(l, -d / 2 + c, l, d / 2 - c),
            line(0, d / 2 - a, a, d / 2), line(0, -d / 2 + a, a, -d / 2),
            line(l - c, d / 2, l, d / 2 - c), line(l - c, -d / 2, l, -d / 2 + c),
            line(a, -d / 2, a, d / 2), line(l - c, -d / 2, l - c, d / 2),
            line(-2, 0, l + 2, 0, CHAIN)]
    return "ISO 8734 %s x %s" % (designation(d), designation(l)), [front, side]


FAMILIES = {
    "iso4017_hexbolt": lambda name, v: hexbolt(v),
    "iso4032_hexnut": lambda name, v: hexnut(v),
    "iso7089_washer": lambda name, v: washer(v),
    "iso15_bearing62": bearing,
    "iso8734_pin": lambda name, v: pin(v),
}


def normal(element):
    """A comparable form: lines without direction, arc angles in 0..360."""
    kind, lt, values = element
    if kind == LINE:
        a, b = tuple(values[:2]), tuple(values[2:])
        values = a + b if a <= b else b + a
    elif kind == ARC:
        values = values[:3] + tuple(x % 360 for x in values[3:])
    return kind, lt, values


def same(a, b):
    if a[0] != b[0] or a[1] != b[1]:
        return False
    close = all(abs(x - y) <= TOL for x, y in zip(a[2], b[2]))
    if close or a[0] != LINE:
        return close
    # Lines whose end points tie within the tolerance may sort either way.
    flipped = b[2][2:] + b[2][:2]
    return all(abs(x - y) <= TOL for x, y in zip(a[2], flipped))


def compare(expected, drawn):
    """Elements missing from the drawing and elements it has in excess."""
    left = [normal(e) for e in drawn]
    missing = []
    for want in map(normal, expected):
        hit = next((i for i, got in enumerate(left) if same(want, got)), None)
        if hit is None:
            missing.append(want)
        else:
            left.pop(hit)
    return missing, left


ELEMENT = re.compile(r"^\d+ t=(\d+) row=-?\d+ c=-?\d+ lt=(-?\d+) a=\S+ \S+:((?: \S+)*)$")
HEADER = re.compile(r"^\[row (\d+) view (\d+)\] model (.*)$")


def parse_dump(text):
    """{row: (model name, [elements])} of a drawdump run over every row."""
    rows, current = {}, None
    for raw in text.splitlines():
        line_ = raw.rstrip("\r")
        m = HEADER.match(line_)
        if m:
            current = rows.setdefault(int(m.group(1)), (m.group(3), []))
            continue
        m = ELEMENT.match(line_)
        if m and current is not None:
            values = tuple(float(x) for x in m.group(3).split())
            current[1].append((int(m.group(1)), int(m.group(2)), values))
    return rows


def packed_files(folder):
    """{catalog ID: path} of the data files under the packed folder, by the
    ID field of each container header (offset 4, int32 little-endian)."""
    found = {}
    for base, _, files in os.walk(folder):
        for f in files:
            if f.lower().endswith(".dat"):
                path = os.path.join(base, f)
                with open(path, "rb") as fh:
                    head = fh.read(8)
                if len(head) == 8 and head[:4] in (b"BXR2", b"KRS1"):
                    found[struct.unpack("<i", head[4:8])[0]] = path
    return found


def show(element):
    kind, lt, values = element
    return "%s lt=%d %s" % ({LINE: "line", CIRCLE: "circle", ARC: "arc"}.get(kind, kind), lt,
                            " ".join("%.4f" % x for x in values))


def check_family(runner, drawdump, samples, folder, path):
    names, rows, custom = read_family(os.path.join(samples, folder, "BXRDATA.txt"))
    faults = []
    if folder == "iso4017_hexbolt":
        offered = set(custom.get("PC", [])) | {v["PC"] for _, v in rows}
        if not offered <= ISO4017_CLASSES:
            faults.append("property classes outside ISO 4017: %s" % sorted(offered - ISO4017_CLASSES))
    expected = [FAMILIES[folder](name, values) for name, values in rows]
    # A Windows program under Wine reaches the Unix root as drive Z:.
    target = "Z:" + path if runner else path
    for view in range(len(expected[0][1])):
        out = subprocess.run(runner + [drawdump, target, "all", str(view)],
                             capture_output=True, text=True, errors="replace")
        if out.returncode != 0:
            return faults + ["drawdump failed on view %d: %s" % (view, out.stderr.strip())]
        drawn = parse_dump(out.stdout)
        for row, (name, (model, views)) in enumerate(zip((r[0] for r in rows), expected)):
            where = "%s row %d (%s) view %d" % (folder, row, name, view)
            if row not in drawn:
                faults.append("%s: not drawn" % where)
                continue
            got_model, elements = drawn[row]
            if view == 0 and got_model != model:
                faults.append("%s: model name %r, the standard writes %r" % (where, got_model, model))
            missing, extra = compare(views[view], elements)
            faults += ["%s: missing %s" % (where, show(e)) for e in missing]
            faults += ["%s: unexpected %s" % (where, show(e)) for e in extra]
        if len(drawn) != len(rows):
            faults.append("%s view %d: %d rows drawn, the table has %d" %
                          (folder, view, len(drawn), len(rows)))
    return faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--run", action="append", default=[],
                    help="runner of a cross-built drawdump (repeated for each of its words)")
    ap.add_argument("drawdump")
    ap.add_argument("samples")
    ap.add_argument("packed")
    args = ap.parse_args()
    packed = packed_files(args.packed)
    faults, checked = [], 0
    for raw in open(os.path.join(args.samples, "datafiles.txt"), encoding="utf-8"):
        if not raw.strip() or raw.startswith("#"):
            continue
        catid, folder = raw.split()
        if folder not in FAMILIES:
            faults.append("%s: no geometry for this family" % folder)
            continue
        if int(catid) not in packed:
            faults.append("%s: no packed data file with ID %s" % (folder, catid))
            continue
        faults += check_family(args.run, args.drawdump, args.samples, folder, packed[int(catid)])
        checked += 1
    for f in faults:
        print(f)
    print("%d families checked, %d faults" % (checked, len(faults)))
    return 1 if faults or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
