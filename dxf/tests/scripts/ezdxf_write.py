#!/usr/bin/python3
"""Writes DXF files with ezdxf for the reader's tests, one per DXF version,
and beside each (<version>.lines) the drawing program lines the reader must
make of it, worked out from ezdxf's own entity data:

- the entities the reader knows (LINE, POINT, CIRCLE, ARC, ELLIPSE and each
  segment of an LWPOLYLINE, closed ones back to the first vertex; bulges
  are ignored) in the order they stand in the file, block definitions
  included; others (TEXT, MTEXT, INSERT, POLYLINE, HATCH) give nothing,
  whatever their values read;
- circles, arcs and polylines placed in the world by ezdxf's own object
  coordinate system (their extrusion and elevation); an arc seen from below
  runs from the world direction of its end point to that of its start point;
- line type and colour: the entity's layer record first (its line-type
  name and ACI), then the entity's own line type and colour when the file
  holds them;
- line-type names: CONTINUOUS 0; DASHED, HIDDEN families 1; DOT families 2;
  DASHDOT, BORDER2, CENTER families 3; PHANTOM, DIVIDE families 4; others 0.
  ACI 1..6 give 12, 14, 10, 11, 9, 13, any other 15;
- an ellipse: major radius and rotation from its major axis, minor radius
  = ratio x major; whole when its parameters are exactly 0 and 360 degrees,
  else an arc between the directions of its two parameter points.

Usage: ezdxf_write.py out_folder
"""
import math
import os
import sys

import ezdxf
from ezdxf.lldxf.tagger import ascii_tags_loader

VERSIONS = ["R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]
PI = 3.141592653589793

LINE_TYPES = {"CONTINUOUS": 0}
for n in ("DASHED", "DASHED2", "DASHEDX2", "HIDDEN", "HIDDEN2", "HIDDENX2"):
    LINE_TYPES[n] = 1
for n in ("DOT", "DOT2", "DOTX2", "DOTS"):
    LINE_TYPES[n] = 2
for n in ("DASHDOT", "BORDER2", "DASHDOT2", "DASHDOTX2", "CENTER", "CENTER2", "CENTERX2"):
    LINE_TYPES[n] = 3
for n in ("PHANTOM", "PHANTOM2", "PHANTOMX2", "DIVIDE", "DIVIDE2", "DIVIDEX2"):
    LINE_TYPES[n] = 4
COLOURS = {1: 12, 2: 14, 3: 10, 4: 11, 5: 9, 6: 13}


def direction(dx, dy):
    """Direction angle in degrees as the program measures it (lengths within
    1e-5 count as zero)."""
    if dx > 1e-5:
        return math.degrees(math.atan(dy / dx))
    if dx < -1e-5:
        return math.degrees(math.atan(dy / dx)) + 180.0
    if dy > 1e-5:
        return 90.0
    if dy < -1e-5:
        return 270.0
    return 0.0


def build(version):
    doc = ezdxf.new(version, setup=True)
    doc.layers.add("WALLS", color=1, linetype="DASHED")
    doc.layers.add("AXES", color=3, linetype="CENTER")
    doc.layers.add("Hidden", color=5, linetype="HIDDEN")
    block = doc.blocks.new("PEG")
    block.add_line((0, 0), (2, 0))
    block.add_circle((1, 1), 0.5, dxfattribs={"color": 4})
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 0))
    msp.add_line((0, 0), (0, 50), dxfattribs={"layer": "WALLS"})
    msp.add_line((1.5, -2.25), (3.125, 7), dxfattribs={"layer": "WALLS", "color": 2,
                                                        "linetype": "PHANTOM"})
    msp.add_line((5, 5), (6, 6), dxfattribs={"layer": "hidden"})  # the name differs in case
    msp.add_point((12.5, -3))
    msp.add_point((13, 4), dxfattribs={"layer": "AXES"})
    msp.add_circle((20, 20), 7.5, dxfattribs={"layer": "AXES"})
    msp.add_circle((-20, 20), 2, dxfattribs={"color": 6, "linetype": "DOT"})
    msp.add_arc((30, 0), 4, 15, 250, dxfattribs={"color": 7})
    msp.add_arc((-30, 0), 3, 300, 40, dxfattribs={"layer": "Hidden", "linetype": "BYLAYER"})
    msp.add_text("TITLE", dxfattribs={"insert": (0, -10), "height": 3.5})
    msp.add_blockref("PEG", (40, 40))
    # Values that read like entity names give nothing: a text on the layer
    # "Arc", a text reading "LINE", an insert of the block "Circle".
    doc.blocks.new("Circle").add_point((0, 0))
    msp.add_text("LINE", dxfattribs={"layer": "Arc", "insert": (1, 2)})
    msp.add_blockref("Circle", (5, 5))
    # Mirrored geometry: circles and arcs seen from below.
    msp.add_circle((10, 5), 2, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_arc((10, 5), 3, 30, 120, dxfattribs={"extrusion": (0, 0, -1), "layer": "AXES"})
    msp.add_arc((0, 0), 1, 300, 40, dxfattribs={"extrusion": (0, 0, -1)})
    if version == "R12":
        msp.add_polyline2d([(0, 60), (10, 60), (10, 70)], close=True)
    else:
        msp.add_ellipse((50, 50), (10, 0), 0.5)
        msp.add_ellipse((70, 50), (3, 4), 0.25, 0.5, 2.5, dxfattribs={"layer": "WALLS"})
        msp.add_ellipse((90, 50), (0, -6), 0.5, 4.0, 1.0, dxfattribs={"color": 3})
        msp.add_lwpolyline([(0, 60), (10, 60, 0, 0, 0.5), (10, 70)], close=True)
        msp.add_lwpolyline([(20, 60), (30, 60), (30, 70), (25, 75)],
                           dxfattribs={"layer": "AXES", "color": 5})
        msp.add_mtext("LINE\\PCIRCLE", dxfattribs={"insert": (0, -20), "char_height": 2.5})
        msp.add_lwpolyline([(1, 0), (4, 0), (4, 3)], close=True,
                           dxfattribs={"extrusion": (0, 0, -1), "elevation": 2})
        hatch = msp.add_hatch(color=2)
        hatch.set_pattern_fill("LINE")
        hatch.paths.add_polyline_path([(0, 0), (1, 0), (1, 1)], is_closed=True)
    return doc


def handles_in_file_order(path, encoding):
    """The handle of every record (the first code 5 after its code 0), in
    the order of the file."""
    with open(path, encoding=encoding, errors="replace") as f:
        tags = list(ascii_tags_loader(f))
    order, pending = [], False
    for code, value in tags:
        if code == 0:
            pending = True
        elif code == 5 and pending:
            order.append(value)
            pending = False
    return order


def attributes(doc, entity):
    lt, colour = 0, 15
    for layer in doc.layers:  # table order; the first record of the name wins
        if layer.dxf.name == entity.dxf.layer:
            lt = LINE_TYPES.get(layer.dxf.linetype.upper(), 0)
            colour = COLOURS.get(layer.dxf.color, 15)
            break
    if entity.dxf.hasattr("linetype"):
        lt = LINE_TYPES.get(entity.dxf.linetype.upper(), 0)
    if entity.dxf.hasattr("color"):
        colour = COLOURS.get(entity.dxf.color, 15)
    return lt, colour


def program_lines(doc, entity, n):
    kind = entity.dxftype()
    if kind not in ("LINE", "POINT", "CIRCLE", "ARC", "LWPOLYLINE", "ELLIPSE"):
        return []
    lt, c = attributes(doc, entity)
    d = entity.dxf
    if kind == "LINE":
        return [f"{n},1,{lt},{c},0,0,{d.start.x:f},{d.start.y:f},{d.end.x:f},{d.end.y:f},,"]
    if kind == "POINT":
        return [f"{n},2,{lt},{c},0,0,{d.location.x:f},{d.location.y:f},,,,"]
    if kind == "CIRCLE":
        centre = entity.ocs().to_wcs(d.center)
        return [f"{n},3,{lt},{c},0,0,{centre.x:f},{centre.y:f},{d.radius:f},,,"]
    if kind == "ARC":
        centre = entity.ocs().to_wcs(d.center)
        start, end = d.start_angle, d.end_angle
        if d.extrusion.z < 0:
            # Seen from below the arc turns clockwise in the world: it runs
            # from its end point to its start point there.
            a, b = entity.end_point - centre, entity.start_point - centre
            start = math.degrees(math.atan2(a.y, a.x)) % 360.0
            end = math.degrees(math.atan2(b.y, b.x)) % 360.0
        return [f"{n},4,{lt},{c},0,0,{centre.x:f},{centre.y:f},{d.radius:f},"
                f"{start:f},{end:f},"]
    if kind == "LWPOLYLINE":
        points = [(p.x, p.y) for p in entity.vertices_in_wcs()]
        pairs = list(zip(points, points[1:]))
        if entity.closed and points:
            pairs.append((points[-1], points[0]))
        return [f"{n + i},1,{lt},{c},0,0,{a[0]:f},{a[1]:f},{b[0]:f},{b[1]:f},,"
                for i, (a, b) in enumerate(pairs)]
    if kind == "ELLIPSE":
        mx, my = d.major_axis.x, d.major_axis.y
        major = math.sqrt(abs(mx * mx + my * my))
        rotation = direction(mx, my)
        minor = d.ratio * major
        start = d.start_param * 180.0 / PI
        end = d.end_param * 180.0 / PI
        head = f"{n},{{}},{lt},{c},{rotation:f},0,{d.center.x:f},{d.center.y:f},{major:f},{minor:f}"
        if start == 0.0 and end == 360.0:
            return [head.format(11) + ",,"]
        s, e = start * PI / 180.0, end * PI / 180.0
        a1 = direction(major * math.cos(s), minor * math.sin(s))
        a2 = direction(major * math.cos(e), minor * math.sin(e))
        return [head.format(12) + f",{a1:f},{a2:f}"]
    return []


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for version in VERSIONS:
        path = os.path.join(out, version + ".dxf")
        build(version).saveas(path)
        doc = ezdxf.readfile(path)
        by_handle = {e.dxf.handle: e for e in doc.entitydb.values() if e.dxf.hasattr("handle")}
        lines = []
        for handle in handles_in_file_order(path, doc.encoding):
            entity = by_handle.get(handle)
            if entity is not None and hasattr(entity, "dxftype"):
                lines += program_lines(doc, entity, len(lines))
        with open(os.path.join(out, version + ".lines"), "w", encoding="ascii") as f:
            f.write("".join(line + "\n" for line in lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
