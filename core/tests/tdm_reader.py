#!/usr/bin/env python3
"""Independent reader of the catalog database (.tdm) and index (.tdi) files.

Decodes both files from their byte layout alone and prints one line per
record, so tests can compare what the library wrote with what it should have
written:

  header root=<pos> magic=<text> lang=<id> system=<flag> title=<hex>
  index count=<n> magic=<text>
  slot <n> id=<id> pos=<pos>
  record <pos> fcid= pid= nid= preid= attr= id= acr= sdid= ctime= utime= title=<hex>

Exit status 1 when either file is malformed (size not a multiple of the
record or slot size, unknown magic, a slot whose position names no record).
"""
import struct
import sys

RECORD = 248
FIELDS = struct.Struct("<5i5I2iI4i")  # BID .. SDID, 17 words, then the title


def decode(raw):
    words = FIELDS.unpack_from(raw, 0)
    title = raw[68:68 + 180].split(b"\0", 1)[0]
    keys = ("bid", "fcid", "pid", "nid", "preid", "attr", "ctime", "utime", "hictime",
            "hiutime", "dl", "id", "acr", "lsum", "rsv1", "rsv2", "sdid")
    rec = dict(zip(keys, words))
    rec["title"] = title
    rec["terminated"] = b"\0" in raw[68:68 + 180]
    return rec


def main(tdm_path, tdi_path):
    tdm = open(tdm_path, "rb").read()
    tdi = open(tdi_path, "rb").read()
    ok = True
    if len(tdm) < RECORD or len(tdm) % RECORD:
        print("error tdm size %d" % len(tdm))
        return 1
    if len(tdi) < 8 or len(tdi) % 8:
        print("error tdi size %d" % len(tdi))
        return 1
    head = decode(tdm[:RECORD])
    magic = tdm[20:24]
    if magic not in (b"BXR1", b"KRS1"):
        print("error tdm magic %r" % magic)
        ok = False
    print("header root=%d magic=%s lang=%d system=%d title=%s" % (
        head["fcid"], magic.decode("latin-1"), (head["dl"] & 0xffffffff) >> 24,
        head["sdid"], head["title"].hex()))
    count = struct.unpack_from("<i", tdi, 0)[0]
    imagic = tdi[4:8]
    if imagic not in (b"BXR1", b"KRS1"):
        print("error tdi magic %r" % imagic)
        ok = False
    print("index count=%d magic=%s" % (count, imagic.decode("latin-1")))
    if count < 0 or 8 * (count + 1) > len(tdi):
        print("error index count %d" % count)
        return 1
    for n in range(1, count + 1):
        cid, pos = struct.unpack_from("<ii", tdi, 8 * n)
        print("slot %d id=%d pos=%d" % (n, cid, pos))
        if cid != n or (pos and (pos % RECORD or pos + RECORD > len(tdm))):
            print("error slot %d" % n)
            ok = False
        elif pos and decode(tdm[pos:pos + RECORD])["id"] != n:
            print("error slot %d names record with another id" % n)
            ok = False
    for pos in range(RECORD, len(tdm), RECORD):
        r = decode(tdm[pos:pos + RECORD])
        print("record %d fcid=%d pid=%d nid=%d preid=%d attr=%d id=%d acr=%d sdid=%d "
              "ctime=%d utime=%d title=%s" % (
                  pos, r["fcid"], r["pid"], r["nid"], r["preid"], r["attr"], r["id"],
                  r["acr"], r["sdid"], (r["hictime"] << 32) | r["ctime"],
                  (r["hiutime"] << 32) | r["utime"], r["title"].hex()))
        if r["bid"] != pos or not r["terminated"]:
            print("error record %d" % pos)
            ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print("usage: tdm_reader.py FILE.tdm FILE.tdi", file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
