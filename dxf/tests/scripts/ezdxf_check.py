#!/usr/bin/python3
"""Reads every DXF file of the given folders with ezdxf and compares it,
entity by entity, with the expectation the tests wrote beside it
(<name>.expect, computed from the drawing the file was written from).

The file is read as any reader outside Japan would: ezdxf decodes its texts
by the file's own $DWGCODEPAGE.

Expectation lines, numbers as decimal text, texts as hex of the code page:
  CODEPAGE ANSI_932                          ($DWGCODEPAGE, first line)
  HEADER minx miny maxx maxy                 ($EXTMIN and $EXTMAX)
  LINE aci ltype x1 y1 x2 y2
  POINT aci ltype x y
  CIRCLE aci ltype cx cy r
  ARC aci ltype cx cy r start end            (degrees)
  ELLIPSE aci ltype cx cy rx ry rot FULL     (the whole ellipse)
  ELLIPSE aci ltype cx cy rx ry rot a1 a2    (arc between polar angles, degrees)
  TEXT aci ltype x y height hex
  GROUP name i1 i2 ...                       (entity positions, file order)
Every entity must be on layer "0", and its line type must have a record in
the LTYPE table. Usage: ezdxf_check.py folder [min_files];
the folder and its sub-folders are searched for expectations.
"""
import math
import os
import sys

import ezdxf
from ezdxf.lldxf.tagger import ascii_tags_loader

TOL = 1e-7


def close(a, b, tol=TOL):
    return abs(a - b) <= tol * max(1.0, abs(a), abs(b))


def ellipse_point(cx, cy, rx, ry, rot, polar):
    """The point of the ellipse in the direction `polar` (degrees, measured
    in the ellipse's own axes)."""
    a = math.radians(polar)
    c, s = math.cos(a), math.sin(a)
    r = rx * ry / math.hypot(ry * c, rx * s)
    x, y = r * c, r * s
    t = math.radians(rot)
    return cx + x * math.cos(t) - y * math.sin(t), cy + x * math.sin(t) + y * math.cos(t)


def on_ellipse(p, cx, cy, rx, ry, rot):
    t = math.radians(rot)
    dx, dy = p[0] - cx, p[1] - cy
    x = dx * math.cos(t) + dy * math.sin(t)
    y = -dx * math.sin(t) + dy * math.cos(t)
    return abs((x / rx) ** 2 + (y / ry) ** 2 - 1.0) < 1e-7


def polar_of(p, cx, cy, rot):
    t = math.radians(rot)
    dx, dy = p[0] - cx, p[1] - cy
    x = dx * math.cos(t) + dy * math.sin(t)
    y = -dx * math.sin(t) + dy * math.cos(t)
    return math.degrees(math.atan2(y, x)) % 360.0


def ccw_within(a, start, end):
    span = (end - start) % 360.0
    return (a - start) % 360.0 <= span + 1e-6


def python_codec(code_page):
    """The Python codec of a $DWGCODEPAGE value such as ANSI_932."""
    return "cp" + code_page.split("_", 1)[1] if code_page.upper().startswith("ANSI_") else "cp1252"


def group_orders(path, codec):
    """GROUP name -> member handles in the order of the file's 340 tags,
    read with ezdxf's tag loader."""
    with open(path, encoding=codec, errors="replace", newline=None) as f:
        tags = list(ascii_tags_loader(f))
    handles, names = {}, {}
    i = 0
    while i < len(tags):
        code, value = tags[i]
        if code == 0 and value == "DICTIONARY":
            j = i + 1
            while j < len(tags) and tags[j][0] != 0:
                if tags[j][0] == 3 and j + 1 < len(tags) and tags[j + 1][0] == 350:
                    names[tags[j + 1][1]] = tags[j][1]
                j += 1
            i = j
            continue
        if code == 0 and value == "GROUP":
            handle, members = None, []
            j = i + 1
            while j < len(tags) and tags[j][0] != 0:
                if tags[j][0] == 5:
                    handle = tags[j][1]
                elif tags[j][0] == 340:
                    members.append(tags[j][1])
                j += 1
            handles[handle] = members
            i = j
            continue
        i += 1
    return {names.get(h, h): m for h, m in handles.items()}


def check(dxf_path, expect_path):
    errors = []
    doc = ezdxf.readfile(dxf_path)
    entities = list(doc.modelspace())
    position = {e.dxf.handle: i for i, e in enumerate(entities)}
    expected = [line.split() for line in open(expect_path, encoding="ascii") if line.strip()]
    drawn = [x for x in expected if x[0] not in ("CODEPAGE", "HEADER", "GROUP")]
    code_page = next((x[1] for x in expected if x[0] == "CODEPAGE"), "ANSI_932")
    if doc.header.get("$DWGCODEPAGE", "") != code_page:
        errors.append(f"$DWGCODEPAGE {doc.header.get('$DWGCODEPAGE')!r} != {code_page}")
    if len(drawn) != len(entities):
        errors.append(f"{len(entities)} entities, {len(drawn)} expected")
    for x in expected:
        if x[0] == "HEADER":
            got = list(doc.header["$EXTMIN"])[:2] + list(doc.header["$EXTMAX"])[:2]
            if not all(close(g, float(v)) for g, v in zip(got, x[1:])):
                errors.append(f"frame {got} != {x[1:]}")
    orders = group_orders(dxf_path, python_codec(code_page))
    groups = {name: [position.get(e.dxf.handle, -1) for e in g] for name, g in doc.groups}
    for x in expected:
        if x[0] != "GROUP":
            continue
        want = [int(v) for v in x[2:]]
        if sorted(groups.get(x[1], [])) != sorted(want):
            errors.append(f"group {x[1]}: {groups.get(x[1])} != {want}")
        in_file = [position.get(h, -1) for h in orders.get(x[1], [])]
        if in_file != want:
            errors.append(f"group {x[1]} in file order {in_file} != {want}")
    if len(groups) != sum(1 for x in expected if x[0] == "GROUP"):
        errors.append(f"groups {sorted(groups)}")

    for i, (e, x) in enumerate(zip(entities, drawn)):
        where = f"entity {i} {e.dxftype()}"
        d = e.dxf
        if e.dxftype() != x[0]:
            errors.append(f"{where}: expected {x[0]}")
            continue
        if d.layer != "0" or d.color != int(x[1]) or d.linetype != x[2]:
            errors.append(f"{where}: layer {d.layer} colour {d.color} line type {d.linetype}, "
                          f"expected 0 {x[1]} {x[2]}")
        if d.linetype not in doc.linetypes:
            errors.append(f"{where}: no LTYPE record for {d.linetype}")
        v = [float(t) for t in x[3:]] if x[0] not in ("ELLIPSE", "TEXT") else None
        if x[0] == "LINE":
            got = [d.start.x, d.start.y, d.end.x, d.end.y]
        elif x[0] == "POINT":
            got = [d.location.x, d.location.y]
        elif x[0] == "CIRCLE":
            got = [d.center.x, d.center.y, d.radius]
        elif x[0] == "ARC":
            got = [d.center.x, d.center.y, d.radius, d.start_angle, d.end_angle]
        elif x[0] == "TEXT":
            got = [d.insert.x, d.insert.y, d.height]
            v = [float(t) for t in x[3:6]]
            text = bytes.fromhex(x[6]).decode(python_codec(code_page)) if x[6] != "-" else ""
            if d.text != text:
                errors.append(f"{where}: text {d.text!r} != {text!r}")
        else:  # ELLIPSE
            cx, cy, rx, ry, rot = (float(t) for t in x[3:8])
            tool = e.construction_tool()
            if not (close(d.center.x, cx) and close(d.center.y, cy)):
                errors.append(f"{where}: centre {d.center}")
            major = max(rx, ry)
            if not close(tool.major_axis.magnitude, major) or not close(tool.minor_axis.magnitude,
                                                                        min(rx, ry)):
                errors.append(f"{where}: axes {tool.major_axis} {tool.minor_axis}")
            for k in range(8):
                p = tool.vertices([k * math.tau / 8]).__next__()
                if not on_ellipse((p.x, p.y), cx, cy, rx, ry, rot):
                    errors.append(f"{where}: point {p} off the ellipse")
                    break
            if x[8] == "FULL":
                if not (close(d.start_param, 0.0) and close(d.end_param, math.tau)):
                    errors.append(f"{where}: not whole ({d.start_param}, {d.end_param})")
            else:
                a1, a2 = float(x[8]), float(x[9])
                for name, p, a in (("start", e.start_point, a1), ("end", e.end_point, a2)):
                    want = ellipse_point(cx, cy, rx, ry, rot, a)
                    if not (close(p.x, want[0], 1e-6) and close(p.y, want[1], 1e-6)):
                        errors.append(f"{where}: {name} {p} != {want}")
                mid = (d.start_param + ((d.end_param - d.start_param) % math.tau) / 2)
                p = tool.vertices([mid]).__next__()
                if not ccw_within(polar_of((p.x, p.y), cx, cy, rot), a1 % 360, a2 % 360):
                    errors.append(f"{where}: runs the other way round")
            continue
        if not all(close(g, w) for g, w in zip(got, v)):
            errors.append(f"{where}: {got} != {v}")
    return errors


def main():
    folder = sys.argv[1]
    least = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    checked, failed = 0, 0
    expectations = sorted(os.path.join(root, name) for root, _, names in os.walk(folder)
                          for name in names if name.endswith(".expect"))
    for expect in expectations:
        dxf = expect[:-7] + ".dxf"
        errors = check(dxf, expect) if os.path.exists(dxf) else ["missing"]
        checked += 1
        if errors:
            failed += 1
            print(f"{dxf}:")
            for err in errors[:20]:
                print("   ", err)
    print(f"{checked} files read with ezdxf {ezdxf.__version__}, {failed} differ")
    if checked < least:
        print(f"expected at least {least} files")
        return 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
