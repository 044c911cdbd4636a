#!/usr/bin/env python3
"""Independent reader of the data file container, written from its byte layout.

    bxrcontainer.py list FILE                 names of the sections, in order
    bxrcontainer.py extract FILE NAME OUT     expanded bytes of the first section NAME
    bxrcontainer.py check FOLDER              checks the containers of FOLDER/manifest.txt

Layout: a 208-byte header ("BXR2" or "KRS1", ID, update ID, attribute word,
reserved, version, reserved, 180-byte title), then a chain of 16-byte
directory block headers (directory position, directory length, entry count,
next block header; the first at 208). A block's directory holds count entries
of 68 bytes (reserved, stored size, data position, 56-byte name), packed with
the codec as one block. A section is a series of chunks: an int32 length and
that many bytes of codec output for up to 16384 source bytes; every chunk but
the last codes 16384 bytes, and a source whose size is a multiple of 16384
ends with a chunk of length 0. All integers are 32-bit little-endian.

Codec: an MSB-first bit stream of 9-bit literals (0, byte) and 20-bit matches
(1, 5-bit length 3..31, 14-bit absolute position inside the block).
"""
import os
import struct
import sys

HEADER = 208
BLOCK = 16384
ENTRY = 68
PER_BLOCK = 240


class Corrupt(Exception):
    pass


def expand(data):
    """Expands one chunk of codec output."""
    out = bytearray()
    total = len(data) * 8
    bit = 0

    def take(n):
        nonlocal bit
        v = 0
        for _ in range(n):
            v = (v << 1) | ((data[bit >> 3] >> (7 - (bit & 7))) & 1)
            bit += 1
        return v

    while bit < total:
        if take(1) == 0:
            if total - bit < 8:
                break  # padding
            out.append(take(8))
        else:
            if total - bit < 19:
                raise Corrupt("match token runs past the chunk")
            length, pos = take(5), take(14)
            if length < 3 or pos >= len(out):
                raise Corrupt("bad match %d at %d" % (length, pos))
            for k in range(length):
                out.append(out[pos + k])
        if len(out) > BLOCK:
            raise Corrupt("more than 16384 bytes")
    return bytes(out)


def compress(data):
    """The greedy compressor: longest earlier match that ends before the
    current position, at most 31 bytes, lowest position among equals."""
    assert len(data) <= BLOCK
    where = {}  # byte value -> positions so far, increasing
    bits = []
    c = 0
    n = len(data)
    while c < n:
        where.setdefault(data[c], []).append(c)
        best, best_pos = 0, 0
        for p in where[data[c]]:
            if p >= c:
                break
            limit = min(31, c - p, n - c)
            if limit <= best:
                break
            k = 0
            while k < limit and data[p + k] == data[c + k]:
                k += 1
            if k > best:
                best, best_pos = k, p
                if best == 31:
                    break
        if best >= 3:
            bits.append(format((1 << 19) | (best << 14) | best_pos, "020b"))
            for i in range(c + 1, c + best):
                where.setdefault(data[i], []).append(i)
            c += best
        else:
            bits.append("0" + format(data[c], "08b"))
            c += 1
    s = "".join(bits)
    s += "0" * (-len(s) % 8)
    return bytes(int(s[i:i + 8], 2) for i in range(0, len(s), 8))


def i32(buf, at):
    if at < 0 or at + 4 > len(buf):
        raise Corrupt("field at %d past the end" % at)
    return struct.unpack_from("<i", buf, at)[0]


class Container:
    def __init__(self, raw):
        if len(raw) < HEADER or raw[:4] not in (b"BXR2", b"KRS1"):
            raise Corrupt("no container")
        self.raw = raw
        self.magic = raw[:4]
        self.id, self.update_id, self.attr = i32(raw, 4), i32(raw, 8), i32(raw, 12)
        self.version = i32(raw, 20)
        self.title = raw[28:208].split(b"\0", 1)[0]
        self.blocks = []  # (offset, dir_pos, dir_len, count, next, entries)
        offset = HEADER
        while True:
            dir_pos, dir_len, count, nxt = (i32(raw, offset + 4 * k) for k in range(4))
            if not 0 <= count <= PER_BLOCK or not 0 <= dir_len <= 32768:
                raise Corrupt("block at %d: count %d, length %d" % (offset, count, dir_len))
            entries = []
            if count:
                table = expand(raw[dir_pos:dir_pos + dir_len])
                if len(table) < count * ENTRY:
                    raise Corrupt("short directory at %d" % dir_pos)
                for k in range(count):
                    e = table[k * ENTRY:(k + 1) * ENTRY]
                    reserved, stored, pos = struct.unpack_from("<iii", e)
                    name = e[12:].split(b"\0", 1)[0].decode("latin-1")
                    entries.append((reserved, stored, pos, name))
            self.blocks.append((offset, dir_pos, dir_len, count, nxt, entries))
            if nxt == 0:
                break
            if nxt <= offset:
                raise Corrupt("block chain points backwards")
            offset = nxt

    def entries(self):
        return [e for b in self.blocks for e in b[5]]

    def chunks(self, entry):
        """(length, bytes) of each stored chunk of a section."""
        _, stored, pos, _ = entry
        out, used = [], 0
        while used < stored:
            length = i32(self.raw, pos + used)
            if not 0 <= length <= 32768 or used + 4 + length > stored:
                raise Corrupt("chunk length %d" % length)
            out.append(self.raw[pos + used + 4:pos + used + 4 + length])
            used += 4 + length
            if length == 0:
                break
        if used != stored:
            raise Corrupt("chunks fill %d of %d stored bytes" % (used, stored))
        return out

    def section(self, name):
        for e in self.entries():
            if e[3] == name:
                return b"".join(expand(c) for c in self.chunks(e) if c)
        raise KeyError(name)


def check_folder(folder):
    problems = []
    manifest = {}
    order = []
    with open(os.path.join(folder, "manifest.txt"), encoding="latin-1") as f:
        for line in f.read().splitlines():
            parts = line.split("\t")
            if parts[0] == "container":
                current = parts[1]
                manifest[current] = {"fields": [int(x) for x in parts[2:6]],
                                     "title": b"" if parts[6] == "-" else bytes.fromhex(parts[6]),
                                     "sections": []}
                order.append(current)
            elif parts[0] == "section":
                manifest[current]["sections"].append((parts[1], parts[2]))

    for name in order:
        want = manifest[name]
        with open(os.path.join(folder, name), "rb") as f:
            raw = f.read()
        try:
            c = Container(raw)
        except Corrupt as e:
            problems.append("%s: %s" % (name, e))
            continue
        if [c.id, c.update_id, c.attr, c.version] != want["fields"] or c.title != want["title"]:
            problems.append("%s: header fields differ" % name)
        names = [e[3] for e in c.entries()]
        if names != [s for s, _ in want["sections"]]:
            problems.append("%s: sections %s" % (name, names))
            continue
        # Sections lie back to back from the first block's data on; every
        # block's directory follows its sections; a full block's successor
        # header follows that directory; the file ends with the last directory.
        at = HEADER + 16
        for bi, (offset, dir_pos, dir_len, count, nxt, entries) in enumerate(c.blocks):
            if bi and offset != at:
                problems.append("%s: block %d at %d, expected %d" % (name, bi, offset, at))
            if bi:
                at = offset + 16
            if nxt and count != PER_BLOCK:
                problems.append("%s: block %d has %d entries and a successor" % (name, bi, count))
            for entry, (_, src) in zip(entries, want["sections"][bi * PER_BLOCK:]):
                if entry[0] != 0 or entry[2] != at:
                    problems.append("%s: %s at %d, expected %d" % (name, entry[3], entry[2], at))
                try:
                    chunks = c.chunks(entry)
                except Corrupt as e:
                    problems.append("%s: %s: %s" % (name, entry[3], e))
                    continue
                with open(os.path.join(folder, src), "rb") as f:
                    source = f.read()
                pieces = [source[k:k + BLOCK] for k in range(0, len(source), BLOCK)]
                if len(source) % BLOCK == 0:
                    pieces.append(b"")  # the end chunk
                if len(chunks) != len(pieces):
                    problems.append("%s: %s has %d chunks, expected %d" %
                                    (name, entry[3], len(chunks), len(pieces)))
                    continue
                for k, (chunk, piece) in enumerate(zip(chunks, pieces)):
                    if (expand(chunk) if chunk else b"") != piece:
                        problems.append("%s: %s chunk %d expands wrongly" % (name, entry[3], k))
                    elif chunk != compress(piece):
                        problems.append("%s: %s chunk %d is not the greedy coding" % (name, entry[3], k))
                at += entry[1]
            if dir_pos != at or (count == 0 and dir_len != 0):
                problems.append("%s: block %d directory at %d, expected %d" % (name, bi, dir_pos, at))
            table = b"".join(struct.pack("<iii", *e[:3]) + e[3].encode("latin-1").ljust(56, b"\0")
                             for e in entries)
            if count and raw[dir_pos:dir_pos + dir_len] != compress(table):
                problems.append("%s: block %d directory is not the greedy coding" % (name, bi))
            at = dir_pos + dir_len
            if nxt and nxt != at:
                problems.append("%s: block %d successor at %d, expected %d" % (name, bi, nxt, at))
        if at != len(raw):
            problems.append("%s: file ends at %d, layout at %d" % (name, len(raw), at))
        print("%s: %d sections in %d blocks" % (name, len(names), len(c.blocks)))
    return problems


def self_test():
    vectors = [(b"a", "3080"), (b"aaaa", "30984c2610"), (b"xabcabc", "3c184c4638c001"),
               (b"abcabc", "30988c718000")]
    for text, packed in vectors:
        if compress(text).hex() != packed or expand(bytes.fromhex(packed)) != text:
            return ["codec vector %r" % text]
    return []


def main(argv):
    if len(argv) == 3 and argv[1] == "list":
        with open(argv[2], "rb") as f:
            for e in Container(f.read()).entries():
                print(e[3])
        return 0
    if len(argv) == 5 and argv[1] == "extract":
        with open(argv[2], "rb") as f:
            data = Container(f.read()).section(argv[3])
        with open(argv[4], "wb") as f:
            f.write(data)
        return 0
    if len(argv) == 3 and argv[1] == "check":
        problems = self_test() + check_folder(argv[2])
        for p in problems:
            print("FAIL", p)
        return 1 if problems else 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
