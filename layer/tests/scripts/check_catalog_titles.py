#!/usr/bin/env python3
"""Checks the catalog files a window test left behind with the project's own
catalog reader (core/tests/tdm_reader.py), which shares no code with the
library: the files keep every rule of the format, and the records named in
DIR/expect.txt carry the titles and display bits the test saw.

Usage: check_catalog_titles.py TDM_READER DIR

expect.txt holds one line per record: catalog ID, title bytes in hex, and 1
or 0 for the display bit (0x02), separated by tabs.
"""
import importlib.util
import os
import sys


def load_reader(path):
    spec = importlib.util.spec_from_file_location("tdm_reader", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    reader = load_reader(argv[1])
    folder = argv[2]
    expect_path = os.path.join(folder, "expect.txt")
    if not os.path.exists(expect_path):
        print("no %s: the window test did not run" % expect_path, file=sys.stderr)
        return 1
    cat = reader.read_files(os.path.join(folder, "kestrel.tdm"),
                            os.path.join(folder, "kestrel.tdi"))
    failures = list(cat.errors)
    live = {r["id"]: r for r in cat.records.values() if r["attr"] & reader.LIVE}
    with open(expect_path) as f:
        lines = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    if not lines:
        failures.append("expect.txt names no record")
    for cid, title_hex, shown in lines:
        r = live.get(int(cid))
        if r is None:
            failures.append("catalog ID %s has no live record" % cid)
            continue
        if r["title"] != bytes.fromhex(title_hex):
            failures.append("catalog ID %s: title %r, the test saw %r"
                            % (cid, r["title"], bytes.fromhex(title_hex)))
        if bool(r["attr"] & 0x02) != (shown == "1"):
            failures.append("catalog ID %s: attribute 0x%x, display bit should be %s"
                            % (cid, r["attr"], shown))
    for failure in failures:
        print(failure)
    print("%d records checked, %d failures" % (len(lines), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
