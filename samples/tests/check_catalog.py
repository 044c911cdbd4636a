#!/usr/bin/env python3
"""Checks a packed sample catalog with the independent .tdm/.tdi reader.

Usage: check_catalog.py READER CATALOG_TXT PACKED_FOLDER

The reader must accept both files, and the records must be exactly those of
the transfer text: each at its BID with its CatID, parent (PID), attribute
bits (ATTR), access right (ACR), sub-folder (SDID) and title, siblings in
the order the text lists them (each record was added as the last child of
its parent), the words a new record leaves 0 still 0, both times set, and
no other record in the file.
"""
import importlib.util
import re
import sys

FIELDS = ("ID", "BID", "PID", "ATTR", "ACR", "SDID")


def load_reader(path):
    where = importlib.util.spec_from_file_location("tdm_reader", path)
    module = importlib.util.module_from_spec(where)
    where.loader.exec_module(module)
    return module


def expected_records(path):
    records = []
    with open(path, encoding="utf-8") as f:
        lines = f.readlines()
    for line in lines:
        fields = dict(re.findall(r"KRINFO_(\w+)=([^\t<]*)", line))
        if "ID" in fields:
            rec = {key: int(fields.get(key, "0")) for key in FIELDS}
            rec["TITLE"] = fields.get("TITLE", "").encode("utf-8")
            records.append(rec)
    return records


def differences(cat, want):
    """What the decoded catalog does not share with the transfer text."""
    if cat.errors:
        return ["reader refused the packed catalog: " + e for e in cat.errors]
    out = []
    wanted = {}
    order = {}
    for w in want:
        wanted[w["BID"]] = w
        order.setdefault(w["PID"], []).append(w["BID"])
        r = cat.records.get(w["BID"])
        if r is None:
            out.append("CatID %d: no record at BID %d" % (w["ID"], w["BID"]))
            continue
        got = {"ID": r["id"], "BID": r["bid"], "PID": r["pid"], "ATTR": r["attr"],
               "ACR": r["acr"], "SDID": r["sdid"], "TITLE": r["title"]}
        for key in FIELDS + ("TITLE",):
            if got[key] != w[key]:
                out.append("CatID %d: %s is %r, the transfer text says %r"
                           % (w["ID"], key, got[key], w[key]))
        for key in ("dl", "lsum", "rsv1", "rsv2"):
            if r[key]:
                out.append("CatID %d: %s is %d, not 0" % (w["ID"], key, r[key]))
        if not (r["ctime"] or r["hictime"]) or not (r["utime"] or r["hiutime"]):
            out.append("CatID %d: a time is not set" % w["ID"])
    for pos in sorted(cat.records):
        if pos not in wanted:
            out.append("record at %d is not in the transfer text" % pos)
    for parent, kids in sorted(order.items()):
        got = cat.children.get(parent, [])
        if got != kids:
            out.append("children of %d in the order %s, the transfer text lists %s"
                       % (parent, got, kids))
    return out


def main(reader, catalog, folder):
    tdm_reader = load_reader(reader)
    cat = tdm_reader.read_files(folder + "/kestrel.tdm", folder + "/kestrel.tdi")
    print("\n".join(tdm_reader.dump(cat)))
    diffs = differences(cat, expected_records(catalog))
    if diffs:
        print("\n".join(diffs))
        return 1
    print("%d records match the transfer text" % len(cat.records))
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
