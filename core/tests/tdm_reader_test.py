#!/usr/bin/env python3
"""Tests of the independent catalog reader (tdm_reader.py): a small catalog
laid out byte by byte here is accepted, and damaged copies of it are each
refused with the rule they break, without the reader failing on them."""
import os
import random
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import tdm_reader  # noqa: E402

R = 248


def record(bid, fcid=0, pid=0, nid=0, preid=0, attr=3, cid=0, acr=0, sdid=0, title=b"t"):
    words = struct.pack("<5i5I2iI4i", bid, fcid, pid, nid, preid, attr, 100, 100, 0, 0, 0,
                        cid, acr, 0, 0, 0, sdid)
    return words + title.ljust(180, b"\0")


def catalog():
    """1 A (top) with child 2 A1; 3 B (top); 4 C, deleted after B."""
    head = bytearray(record(0, fcid=R, attr=0, title=b"db"))
    head[20:24] = b"BXR1"
    head[64:68] = struct.pack("<i", 1)
    tdm = bytearray(head)
    tdm += record(R, fcid=2 * R, nid=3 * R, cid=1, sdid=1, title=b"A")
    tdm += record(2 * R, pid=R, cid=2, sdid=10001, title=b"A1")
    tdm += record(3 * R, preid=R, cid=3, sdid=2, title=b"B")
    tdm += record(4 * R, preid=3 * R, attr=2, cid=4, sdid=3, title=b"C")
    tdi = bytearray(struct.pack("<i", 4) + b"BXR1")
    for n, pos in ((1, R), (2, 2 * R), (3, 3 * R), (4, 0)):
        tdi += struct.pack("<ii", n, pos)
    return tdm, tdi


def put(buf, off, value):
    buf[off:off + 4] = struct.pack("<i", value)


def errors(tdm, tdi):
    return tdm_reader.Catalog(bytes(tdm), bytes(tdi)).errors


class Accepted(unittest.TestCase):
    def test_sound_catalogs(self):
        tdm, tdi = catalog()
        self.assertEqual([], errors(tdm, tdi))
        tdm[20:24] = b"KRS1"
        tdi[4:8] = b"KRS1"
        self.assertEqual([], errors(tdm, tdi))
        new = bytearray(record(0, fcid=R, attr=0))
        new[20:24] = b"BXR1"
        empty_index = struct.pack("<i", 0) + b"BXR1"
        self.assertEqual([], errors(new, empty_index))
        put(new, 4, 0)  # a top level emptied by deletes
        self.assertEqual([], errors(new, empty_index))
        put(new, 40, 1 << 24)  # Chinese
        self.assertEqual([], errors(new, empty_index))

    def test_dump_names_every_field(self):
        cat = tdm_reader.Catalog(*catalog())
        lines = tdm_reader.dump(cat)
        self.assertEqual("header root=248 magic=BXR1 lang=0 system=1 title=6462", lines[0])
        self.assertEqual("slot 4 id=4 pos=0", lines[5])
        self.assertEqual("record 496 fcid=0 pid=248 nid=0 preid=0 attr=3 id=2 acr=0 sdid=10001 "
                         "ctime=100 utime=100 title=4131", lines[7])


# Each damage: what it is, what it does to (tdm, tdi), and a text one of the
# errors holds.
DAMAGES = [
    ("catalog file not whole records", lambda d, i: d.extend(b"xyz"), "whole number"),
    ("catalog shorter than its header", lambda d, i: d.__delitem__(slice(100, None)), "whole number"),
    ("unknown catalog magic", lambda d, i: d.__setitem__(slice(20, 24), b"BXR2"), "tdm magic"),
    ("header parent word", lambda d, i: put(d, 8, R), "header pid"),
    ("header reserved word", lambda d, i: put(d, 52, 7), "reserved bytes"),
    ("header language 2", lambda d, i: put(d, 40, 2 << 24), "language word"),
    ("header language low bits", lambda d, i: put(d, 40, 1), "language word"),
    ("system flag 2", lambda d, i: put(d, 64, 2), "system flag"),
    ("root names no record", lambda d, i: put(d, 4, 300), "root position 300"),
    ("root past the end", lambda d, i: put(d, 4, 9 * R), "root position"),
    ("record not at its own position", lambda d, i: put(d, 2 * R, 3 * R), "carries BID"),
    ("next sibling outside the file", lambda d, i: put(d, R + 12, 40 * R), "names no record"),
    ("first child off the record grid", lambda d, i: put(d, R + 4, 500), "names no record"),
    ("negative parent link", lambda d, i: put(d, 2 * R + 8, -R), "names no record"),
    ("record its own next", lambda d, i: put(d, 3 * R + 12, 3 * R), "names itself"),
    ("deleted record links outside", lambda d, i: put(d, 4 * R + 16, 99 * R), "names no record"),
    ("sibling cycle", lambda d, i: (put(d, 3 * R + 12, R), put(d, R + 16, 3 * R)), "reached twice"),
    ("child chain back to the top", lambda d, i: (put(d, 2 * R + 4, R)), "reached twice"),
    ("parent link inconsistent with its chain", lambda d, i: put(d, 2 * R + 8, 3 * R), "PID"),
    ("previous link inconsistent with its chain", lambda d, i: put(d, 3 * R + 16, 2 * R), "PREID"),
    ("first child that is a top-level record", lambda d, i: put(d, R + 4, 3 * R), "reached twice"),
    ("live record unreachable", lambda d, i: (put(d, 4 * R + 20, 3), put(i, 36, 4 * R)),
     "not reachable"),
    ("linked record not live", lambda d, i: (put(d, 2 * R + 20, 2), put(i, 20, 0)),
     "linked but not live"),
    ("title without terminator", lambda d, i: d.__setitem__(slice(2 * R + 68, 3 * R), b"z" * 180),
     "title not terminated"),
    ("record without CatID", lambda d, i: put(d, 4 * R + 44, 0), "outside 1..4"),
    ("CatID above the count", lambda d, i: put(d, 4 * R + 44, 9), "outside 1..4"),
    ("CatIDs out of order", lambda d, i: (put(d, 3 * R + 44, 4), put(d, 4 * R + 44, 3),
                                          put(i, 28, 4), put(i, 36, 3), put(i, 24, 3),
                                          put(i, 32, 4)), "does not follow"),
    ("unknown index magic", lambda d, i: i.__setitem__(slice(4, 8), b"XXXX"), "tdi magic"),
    ("index without header", lambda d, i: i.__delitem__(slice(4, None)), "holds no header"),
    ("negative count", lambda d, i: put(i, 0, -1), "negative"),
    ("count of 2e8", lambda d, i: put(i, 0, 200000000), "shorter than"),
    ("extra bytes after the last slot", lambda d, i: i.extend(b"\0" * 8), "longer than"),
    ("index cut inside a slot", lambda d, i: i.__delitem__(slice(-3, None)), "shorter than"),
    ("CatID handed out to no record", lambda d, i: (put(i, 0, 5), i.extend(struct.pack("<ii", 5, 0))),
     "carried by no record"),
    ("slot carrying another CatID", lambda d, i: put(i, 16, 7), "slot 2 carries CatID 7"),
    ("negative slot position", lambda d, i: put(i, 20, -R), "slot 2 position -248"),
    ("slot position off the grid", lambda d, i: put(i, 20, 250), "names no record"),
    ("slot naming another record", lambda d, i: put(i, 20, 3 * R), "slot 2 names record 744"),
    ("slot naming a deleted record", lambda d, i: put(i, 36, 4 * R), "live bit is clear"),
    ("empty slot of a live record", lambda d, i: put(i, 20, 0), "is empty but record"),
]


class Refused(unittest.TestCase):
    def test_every_damage_is_named(self):
        for what, fn, text in DAMAGES:
            with self.subTest(what):
                tdm, tdi = catalog()
                fn(tdm, tdi)
                errs = errors(tdm, tdi)
                self.assertTrue(errs, "accepted")
                self.assertTrue(any(text in e for e in errs), errs)

    def test_random_damage_never_breaks_the_reader(self):
        rng = random.Random(20)
        for _ in range(2000):
            tdm, tdi = catalog()
            buf = tdm if rng.random() < 0.7 else tdi
            for _ in range(rng.randint(1, 4)):
                at = rng.randrange(len(buf))
                if rng.random() < 0.5:
                    buf[at] = rng.randrange(256)
                else:
                    put(buf, at - at % 4, rng.choice((0, -1, -R, R, 2 * R, 9 * R, 2**31 - 1, 3)))
            if rng.random() < 0.1:
                del buf[rng.randrange(len(buf)):]
            tdm_reader.Catalog(bytes(tdm), bytes(tdi))  # must not raise


class CommandLine(unittest.TestCase):
    def run_reader(self, *args, stdin=None):
        return subprocess.run([sys.executable, os.path.join(HERE, "tdm_reader.py"), *args],
                              input=stdin, capture_output=True, text=True)

    def test_exit_status_and_serve_mode(self):
        with tempfile.TemporaryDirectory() as d:
            tdm, tdi = catalog()
            good = (os.path.join(d, "a.tdm"), os.path.join(d, "a.tdi"))
            for path, data in zip(good, (tdm, tdi)):
                with open(path, "wb") as f:
                    f.write(data)
            put(tdi, 20, -R)
            bad = (good[0], os.path.join(d, "b.tdi"))
            with open(bad[1], "wb") as f:
                f.write(tdi)
            self.assertEqual(0, self.run_reader(*good).returncode)
            out = self.run_reader(*bad)
            self.assertEqual(1, out.returncode)
            self.assertIn("error slot 2 position -248 names no record", out.stdout)
            served = self.run_reader("--serve", stdin="%s\t%s\n%s\t%s\n" % (good + bad))
            self.assertEqual(["ok", "error slot 2 position -248 names no record"],
                             served.stdout.splitlines())
            asked = "%s\t%s\tdigest\n" % good * 2 + "%s\t%s\tdigest\n" % bad
            digests = self.run_reader("--serve", stdin=asked).stdout.splitlines()
            self.assertEqual(3, len(digests))
            self.assertTrue(digests[0].startswith("digest "))
            self.assertEqual(digests[0], digests[1])
            self.assertNotEqual(digests[0], digests[2])


if __name__ == "__main__":
    unittest.main()
