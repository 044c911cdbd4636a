#!/usr/bin/env python3
"""Independent reader of the catalog database (.tdm) and index (.tdi) files.

Decodes both files from their byte layout alone and checks every rule of the
format, so tests can compare what the library wrote with what it should have
written. It prints one line per header, slot and record:

  header root=<pos> magic=<text> lang=<id> system=<flag> title=<hex>
  index count=<n> magic=<text>
  slot <n> id=<id> pos=<pos>
  record <pos> fcid= pid= nid= preid= attr= id= acr= sdid= ctime= utime= title=<hex>

followed by one "error <text>" line per broken rule; the exit status is 1
when there is one. The rules:

  catalog file: whole 248-byte records, the first a header with the magic
    "BXR1" or "KRS1", zero position fields, zero reserved words (44 to 63),
    a language word of 0 or 1 in its top byte, a system flag of 0 or 1, and
    a root position that names a record (0 for an empty top level; 248 only
    in a file without records);
  records: each carries its own position, a CatID handed out by the index
    (CatIDs grow with the position, as records are only appended), link
    fields that are 0 or name another record, and a terminated title;
  index file: an 8-byte header with the magic and a count, then exactly
    `count` slots; slot n carries n and either 0 (the record is deleted) or
    the position of the live record with CatID n; every CatID up to the count
    belongs to a record;
  tree: from the header's root, every chain links back (PREID) and up (PID)
    as it is walked, no record is reached twice, every reached record is
    live and every live record is reached.

With --serve it reads "TDM<TAB>TDI" lines from standard input and answers
each with "ok" or "error <first broken rule>", so a test can check the files
after every step without starting a new interpreter. A third field "digest"
("TDM<TAB>TDI<TAB>digest") asks instead for "digest <sha256>" of the whole
printout, so a test can tell that a failed edit left every decoded field as
it was.
"""
import hashlib
import struct
import sys

RECORD = 248
MAGICS = (b"BXR1", b"KRS1")
FIELDS = struct.Struct("<5i5I2iI4i")  # BID .. SDID, 17 words, then the title
KEYS = ("bid", "fcid", "pid", "nid", "preid", "attr", "ctime", "utime", "hictime",
        "hiutime", "dl", "id", "acr", "lsum", "rsv1", "rsv2", "sdid")
LINKS = ("fcid", "pid", "nid", "preid")
LIVE = 0x01


def decode(raw):
    rec = dict(zip(KEYS, FIELDS.unpack_from(raw, 0)))
    field = raw[68:68 + 180]
    rec["title"] = field.split(b"\0", 1)[0]
    rec["terminated"] = b"\0" in field
    return rec


class Catalog:
    """Both files decoded, with the rules they break."""

    def __init__(self, tdm, tdi):
        self.errors = []
        self.header = None
        self.magic = b""
        self.records = {}  # position -> record
        self.count = None
        self.imagic = b""
        self.slots = []  # (n, id word, position)
        self.children = {}  # parent position -> positions in chain order
        self._read_tdm(tdm)
        self._read_tdi(tdi)
        if self.header is not None and self.count is not None:
            self._check_ids()
            self._check_slots()
            self._check_tree()

    def error(self, text):
        self.errors.append(text)

    def is_record(self, pos):
        return pos in self.records

    def _read_tdm(self, tdm):
        if len(tdm) < RECORD or len(tdm) % RECORD:
            self.error("tdm size %d is not a whole number of %d-byte records" % (len(tdm), RECORD))
            if len(tdm) < RECORD:
                return
        head = decode(tdm[:RECORD])
        self.header = head
        self.magic = tdm[20:24]
        if self.magic not in MAGICS:
            self.error("tdm magic %r" % self.magic)
        for key in ("bid", "pid", "nid", "preid"):
            if head[key]:
                self.error("header %s is %d, not 0" % (key, head[key]))
        if any(tdm[44:64]):
            self.error("header reserved bytes 44 to 63 are not zero")
        lang = head["dl"] & 0xffffffff
        if lang & 0xffffff or lang >> 24 not in (0, 1):
            self.error("header language word %#x" % lang)
        if head["sdid"] not in (0, 1):
            self.error("header system flag %d" % head["sdid"])
        if not head["terminated"]:
            self.error("header title not terminated")
        for pos in range(RECORD, len(tdm) - len(tdm) % RECORD, RECORD):
            self.records[pos] = decode(tdm[pos:pos + RECORD])
        root = head["fcid"]
        if root and not self.is_record(root) and not (root == RECORD and not self.records):
            self.error("root position %d names no record" % root)
        last_id = 0
        for pos, r in sorted(self.records.items()):
            if r["bid"] != pos:
                self.error("record %d carries BID %d" % (pos, r["bid"]))
            if not r["terminated"]:
                self.error("record %d title not terminated" % pos)
            for key in LINKS:
                to = r[key]
                if to == 0:
                    continue
                if to == pos:
                    self.error("record %d %s names itself" % (pos, key))
                elif not self.is_record(to):
                    self.error("record %d %s %d names no record" % (pos, key, to))
            if r["id"] <= last_id:
                self.error("record %d CatID %d does not follow CatID %d of the record before"
                           % (pos, r["id"], last_id))
            last_id = max(last_id, r["id"])

    def _read_tdi(self, tdi):
        if len(tdi) < 8:
            self.error("tdi size %d holds no header" % len(tdi))
            return
        self.count = struct.unpack_from("<i", tdi, 0)[0]
        self.imagic = tdi[4:8]
        if self.imagic not in MAGICS:
            self.error("tdi magic %r" % self.imagic)
        if self.count < 0:
            self.error("index count %d is negative" % self.count)
        elif len(tdi) != 8 * (self.count + 1):
            kind = "shorter than" if len(tdi) < 8 * (self.count + 1) else "longer than"
            self.error("index file of %d bytes is %s its count %d says" % (len(tdi), kind, self.count))
        whole = min(max(self.count, 0), len(tdi) // 8 - 1)
        for n in range(1, whole + 1):
            cid, pos = struct.unpack_from("<ii", tdi, 8 * n)
            self.slots.append((n, cid, pos))

    def _check_ids(self):
        carried = {}
        for pos, r in sorted(self.records.items()):
            if r["id"] < 1 or r["id"] > self.count:
                self.error("record %d CatID %d outside 1..%d" % (pos, r["id"], self.count))
            elif r["id"] in carried:
                self.error("CatID %d carried by records %d and %d" % (r["id"], carried[r["id"]], pos))
            else:
                carried[r["id"]] = pos
        self.carried = carried
        for n in range(1, max(self.count, 0) + 1):
            if n not in carried:
                self.error("CatID %d handed out but carried by no record" % n)
                break

    def _check_slots(self):
        for n, cid, pos in self.slots:
            if cid != n:
                self.error("slot %d carries CatID %d" % (n, cid))
                continue
            owner = self.carried.get(n)
            if pos == 0:
                if owner is not None and self.records[owner]["attr"] & LIVE:
                    self.error("slot %d is empty but record %d with CatID %d is live" % (n, owner, n))
            elif not self.is_record(pos):
                self.error("slot %d position %d names no record" % (n, pos))
            elif self.records[pos]["id"] != n:
                self.error("slot %d names record %d with CatID %d" % (n, pos, self.records[pos]["id"]))
            elif not self.records[pos]["attr"] & LIVE:
                self.error("slot %d names record %d whose live bit is clear" % (n, pos))

    def _check_tree(self):
        reached = set()
        chains = [(0, self.header["fcid"])]
        if not self.records:
            chains = []  # a new file names 248 as root before the record exists
        while chains:
            parent, pos = chains.pop()
            prev = 0
            kids = self.children.setdefault(parent, [])
            while pos:
                r = self.records.get(pos)
                if r is None:
                    self.error("chain below %d reaches %d, which is no record" % (parent, pos))
                    break
                if pos in reached:
                    self.error("record %d reached twice (a cycle)" % pos)
                    break
                reached.add(pos)
                kids.append(pos)
                if not r["attr"] & LIVE:
                    self.error("record %d is linked but not live" % pos)
                if r["pid"] != parent:
                    self.error("record %d PID %d, but it lies in the chain of %d" % (pos, r["pid"], parent))
                if r["preid"] != prev:
                    self.error("record %d PREID %d, but it follows %d" % (pos, r["preid"], prev))
                if r["fcid"]:
                    chains.append((pos, r["fcid"]))
                prev = pos
                pos = r["nid"]
        for pos, r in sorted(self.records.items()):
            if r["attr"] & LIVE and pos not in reached:
                self.error("live record %d is not reachable from the root" % pos)


def read_files(tdm_path, tdi_path):
    with open(tdm_path, "rb") as f:
        tdm = f.read()
    with open(tdi_path, "rb") as f:
        tdi = f.read()
    return Catalog(tdm, tdi)


def dump(cat):
    lines = []
    h = cat.header
    if h is not None:
        lines.append("header root=%d magic=%s lang=%d system=%d title=%s" % (
            h["fcid"], cat.magic.decode("latin-1"), (h["dl"] & 0xffffffff) >> 24,
            h["sdid"], h["title"].hex()))
    if cat.count is not None:
        lines.append("index count=%d magic=%s" % (cat.count, cat.imagic.decode("latin-1")))
    for n, cid, pos in cat.slots:
        lines.append("slot %d id=%d pos=%d" % (n, cid, pos))
    for pos, r in sorted(cat.records.items()):
        lines.append("record %d fcid=%d pid=%d nid=%d preid=%d attr=%d id=%d acr=%d sdid=%d "
                     "ctime=%d utime=%d title=%s" % (
                         pos, r["fcid"], r["pid"], r["nid"], r["preid"], r["attr"], r["id"],
                         r["acr"], r["sdid"], (r["hictime"] << 32) | r["ctime"],
                         (r["hiutime"] << 32) | r["utime"], r["title"].hex()))
    lines.extend("error " + e for e in cat.errors)
    return lines


def serve():
    for line in sys.stdin:
        paths = line.rstrip("\n").split("\t")
        want_digest = len(paths) == 3 and paths[2] == "digest"
        if want_digest:
            paths = paths[:2]
        try:
            cat = read_files(*paths)
            if want_digest:
                text = "\n".join(dump(cat)).encode("latin-1")
                answer = "digest " + hashlib.sha256(text).hexdigest()
            else:
                answer = "error " + cat.errors[0] if cat.errors else "ok"
        except (OSError, TypeError) as e:
            answer = "error cannot read %r: %s" % (paths, e)
        sys.stdout.write(answer + "\n")
        sys.stdout.flush()
    return 0


def main(argv):
    if argv[1:] == ["--serve"]:
        return serve()
    if len(argv) != 3:
        print("usage: tdm_reader.py FILE.tdm FILE.tdi | --serve", file=sys.stderr)
        return 2
    cat = read_files(argv[1], argv[2])
    print("\n".join(dump(cat)))
    return 1 if cat.errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
