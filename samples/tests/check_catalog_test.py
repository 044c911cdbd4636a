#!/usr/bin/env python3
"""Tests of check_catalog.py on damaged copies of the packed sample catalog:
each copy differs from the transfer text in one field or in the order of
siblings (most stay sound files, so only the comparison can tell), and the
check must name the difference.

Usage: check_catalog_test.py READER CATALOG_TXT PACKED_FOLDER
"""
import os
import struct
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_catalog  # noqa: E402

R = 248
ARGS = {}


def put(buf, off, value):
    buf[off:off + 4] = struct.pack("<i", value)


def get(buf, off):
    return struct.unpack_from("<i", buf, off)[0]


def at(cid, field):
    """Byte offset of a field of the record with the CatID (record n at 248 n)."""
    return cid * R + {"FCID": 4, "PID": 8, "NID": 12, "PREID": 16, "ATTR": 20, "ACR": 48,
                      "DL": 40, "SDID": 64, "TITLE": 68}[field]


def swap_siblings(d, i):
    """Nuts (5) and Washers (6) change places in the chain below the maker."""
    put(d, at(3, "NID"), 6 * R)
    put(d, at(6, "PREID"), 3 * R)
    put(d, at(6, "NID"), 5 * R)
    put(d, at(5, "PREID"), 6 * R)
    put(d, at(5, "NID"), 7 * R)
    put(d, at(7, "PREID"), 5 * R)


def delete_pins(d, i):
    """Pins (8) and its item (12) deleted as the library deletes: unlinked,
    not live, slots 0."""
    put(d, at(7, "NID"), 0)
    for cid in (8, 12):
        put(d, at(cid, "ATTR"), get(d, at(cid, "ATTR")) & ~1)
        put(i, cid * 8 + 4, 0)


def extra_record(d, i):
    """A 13th record appended as the last top-level record."""
    rec = bytearray(d[R:2 * R])
    for off, value in ((0, 13 * R), (4, 0), (8, 0), (12, 0), (16, R), (44, 13)):
        put(rec, off, value)
    d.extend(rec)
    put(d, at(1, "NID"), 13 * R)
    put(i, 0, 13)
    i.extend(struct.pack("<ii", 13, 13 * R))


DAMAGES = [
    ("attribute bits", lambda d, i: put(d, at(4, "ATTR"), 0x13), "ATTR"),
    ("access right", lambda d, i: put(d, at(9, "ACR"), 4), "ACR"),
    ("sub-folder", lambda d, i: put(d, at(10, "SDID"), 20001), "SDID"),
    ("title", lambda d, i: d.__setitem__(at(12, "TITLE"), ord("Q")), "TITLE"),
    ("a word new records leave 0", lambda d, i: put(d, at(2, "DL"), 1), "dl"),
    ("sibling order", swap_siblings, "order"),
    ("a record deleted", delete_pins, "ATTR"),
    ("a record too many", extra_record, "not in the transfer text"),
    ("a parent link", lambda d, i: put(d, at(11, "PID"), 5 * R), "reader refused"),
    ("a record at another position", lambda d, i: put(d, at(12, "PID") - 8, 2 * R),
     "reader refused"),
]


class DamagedCopies(unittest.TestCase):
    def setUp(self):
        reader = check_catalog.load_reader(ARGS["reader"])
        self.reader = reader
        self.want = check_catalog.expected_records(ARGS["catalog"])
        with open(os.path.join(ARGS["folder"], "kestrel.tdm"), "rb") as f:
            self.tdm = f.read()
        with open(os.path.join(ARGS["folder"], "kestrel.tdi"), "rb") as f:
            self.tdi = f.read()

    def diffs(self, tdm, tdi):
        return check_catalog.differences(self.reader.Catalog(bytes(tdm), bytes(tdi)), self.want)

    def test_the_packed_catalog_matches(self):
        self.assertEqual([], self.diffs(self.tdm, self.tdi))

    def test_every_damage_is_found(self):
        for what, fn, text in DAMAGES:
            with self.subTest(what):
                tdm, tdi = bytearray(self.tdm), bytearray(self.tdi)
                fn(tdm, tdi)
                found = self.diffs(tdm, tdi)
                self.assertTrue(any(text in d for d in found), found)


if __name__ == "__main__":
    ARGS.update(zip(("reader", "catalog", "folder"), sys.argv[1:4]))
    unittest.main(argv=sys.argv[:1] + sys.argv[4:])
