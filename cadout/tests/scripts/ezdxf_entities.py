#!/usr/bin/python3
"""Reads what the CAD output test left in the given folder: command.bin, the
insert command the DDE CAD stand-in received, and sample.dxf, the DXF that
command named, with sample.expect beside it ("TYPE count" per line). Checks
the command's form and, with ezdxf, that the DXF's model space holds exactly
the expected number of entities of each type.
Usage: ezdxf_entities.py folder"""
import os
import re
import sys
from collections import Counter

import ezdxf


def main(folder):
    with open(os.path.join(folder, "command.bin"), "rb") as f:
        command = f.read()
    form = re.fullmatch(rb"\x1b\x1b\x1b-insert\n(KR_\d+_[^=\n]*)=([^\n]+)\nX\n1\n\x00", command)
    if not form:
        print("not an insert command: %r" % command)
        return 1
    if not form.group(2).lower().endswith(b"\\kracad_temp.dxf"):
        print("the command names %r" % form.group(2))
        return 1
    expected = {}
    with open(os.path.join(folder, "sample.expect")) as f:
        for line in f:
            kind, count = line.split()
            expected[kind] = int(count)
    doc = ezdxf.readfile(os.path.join(folder, "sample.dxf"))
    found = Counter(entity.dxftype() for entity in doc.modelspace())
    if dict(found) != expected:
        print("entities %s, expected %s" % (dict(found), expected))
        return 1
    print("%s: %s" % (form.group(1).decode("cp932"), dict(found)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
