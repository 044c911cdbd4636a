#!/usr/bin/python3
"""Writes flange.dxf with ezdxf for the DXF browser's test: a flange seen
from the front, in this order: two centre lines (layer CENTER, colour 1),
the outer rim and the bore (circles), four bolt holes (circles) and a
title text, which the reader leaves out.

Usage: ezdxf_flange.py out_file
"""
import os
import sys

import ezdxf


def main():
    out = sys.argv[1]
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    # Without ezdxf's standard set-up, whose blocks would add entities.
    doc = ezdxf.new("R2000")
    doc.linetypes.add("CENTER", pattern=[2.0, 1.25, -0.25, 0.25, -0.25],
                      description="Center ____ _ ____ _")
    doc.layers.add("CENTER", color=1, linetype="CENTER")
    msp = doc.modelspace()
    msp.add_line((-60, 0), (60, 0), dxfattribs={"layer": "CENTER"})
    msp.add_line((0, -60), (0, 60), dxfattribs={"layer": "CENTER"})
    msp.add_circle((0, 0), 50)
    msp.add_circle((0, 0), 20)
    for x, y in ((35, 0), (0, 35), (-35, 0), (0, -35)):
        msp.add_circle((x, y), 5)
    msp.add_text("FLANGE", dxfattribs={"height": 5, "insert": (-20, -58)})
    doc.saveas(out)


if __name__ == "__main__":
    main()
