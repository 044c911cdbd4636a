#!/usr/bin/env python3
"""Checks a packed sample catalog with the independent .tdm/.tdi reader.

Usage: check_catalog.py READER CATALOG_TXT PACKED_FOLDER

The reader must accept both files, and the live records it decodes must carry
exactly the catalog IDs, titles and parent links of the transfer text.
"""
import re
import subprocess
import sys


def expected_records(path):
    records = {}
    for line in open(path, encoding="utf-8"):
        fields = dict(re.findall(r"KRINFO_(\w+)=([^\t<]*)", line))
        if "ID" in fields:
            records[int(fields["ID"])] = (fields["TITLE"].encode("utf-8"), int(fields["PID"]))
    return records


def main(reader, catalog, folder):
    out = subprocess.run([sys.executable, reader, folder + "/kestrel.tdm", folder + "/kestrel.tdi"],
                         capture_output=True, text=True)
    print(out.stdout)
    if out.returncode != 0:
        print("reader refused the packed catalog")
        return 1
    decoded = {}
    for line in out.stdout.splitlines():
        m = re.match(r"record (\d+) .* pid=(-?\d+) .* id=(-?\d+) .* title=([0-9a-f]*)$", line)
        if m and int(m.group(3)) > 0:
            decoded[int(m.group(3))] = (bytes.fromhex(m.group(4)), int(m.group(2)))
    want = expected_records(catalog)
    if decoded != want:
        print("decoded records differ from the transfer text:")
        print(" decoded:", decoded)
        print(" wanted: ", want)
        return 1
    print("%d records match" % len(decoded))
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
