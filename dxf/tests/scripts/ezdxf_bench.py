#!/usr/bin/python3
"""The baseline of the DXF benchmark: ezdxf writes the benchmark's drawing
(the same elements, computed by the same rule) or reads a file, and prints
the seconds the work took, the interpreter's start not counted.

Usage: ezdxf_bench.py write <path> <count> | read <path>
"""
import sys
import time

import ezdxf


def element(i):
    """Element i of the drawing: a line, a circle or an arc in turn."""
    x, y = (i % 400) * 2.5, (i // 400) * 2.5
    kind = i % 3
    if kind == 0:
        return "LINE", (x, y, x + 2.0, y + 1.0)
    if kind == 1:
        return "CIRCLE", (x + 1.0, y + 1.0, 0.75)
    return "ARC", (x + 1.0, y + 1.0, 1.0, 30.0, 240.0)


def write(path, count):
    start = time.perf_counter()
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    for i in range(count):
        kind, v = element(i)
        if kind == "LINE":
            msp.add_line((v[0], v[1]), (v[2], v[3]))
        elif kind == "CIRCLE":
            msp.add_circle((v[0], v[1]), v[2])
        else:
            msp.add_arc((v[0], v[1]), v[2], v[3], v[4])
    doc.saveas(path)
    return time.perf_counter() - start


def read(path):
    start = time.perf_counter()
    doc = ezdxf.readfile(path)
    count = sum(1 for _ in doc.modelspace())
    return time.perf_counter() - start, count


if __name__ == "__main__":
    if sys.argv[1] == "write":
        print(f"{write(sys.argv[2], int(sys.argv[3])):.6f}")
    else:
        seconds, entities = read(sys.argv[2])
        print(f"{seconds:.6f} {entities}")
