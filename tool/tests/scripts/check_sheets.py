#!/usr/bin/env python3
"""Checks the spreadsheet parts report with code of its own: reads the dump
of the saved workbooks (the stand-in spreadsheet's dump format), evaluates
every formula itself (SUM, MAX, cell and sheet references), and compares the
figures with the parts counts of the data check list ("datalist.txt" of a
mode 0 run on the same catalog) and the records of the catalog database read
by core/tests/tdm_reader.py:

  check_sheets.py DUMP DATALIST TDM TDI

Every catalog row of a detail sheet names a live record (column M) whose
title ends its label; its view counts (D to K) are the record's counts in
the data list; its total (L) is the sum of them; every sheet's total row
sums the counted rows of that sheet; the overall summary's total row holds
the data list's root counts. Prints what it checked; exits 1 on the first
fault.
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "core", "tests"))
import tdm_reader  # noqa: E402

COLS = "ABCDEFGHIJKLMNO"


def fail(text):
    print("error " + text)
    sys.exit(1)


def unquote(text):
    assert text[0] == '"'
    out, i = [], 1
    while text[i] != '"':
        if text[i] == "\\":
            i += 1
            out.append({"n": "\n", "r": "\r"}.get(text[i], text[i]))
        else:
            out.append(text[i])
        i += 1
    return "".join(out), text[i + 1:]


def read_dump(path):
    books = []
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if line.startswith("book "):
            books.append({"title": unquote(line[5:])[0], "sheets": []})
        elif line.startswith("sheet "):
            books[-1]["sheets"].append({"name": unquote(line[6:])[0], "cells": {}})
        elif line.startswith("  cell "):
            ref, rest = line[7:].split(" ", 1)
            text, _ = unquote(rest)
            m = re.fullmatch(r"([A-Z]+)([0-9]+)", ref)
            books[-1]["sheets"][-1]["cells"][(m.group(1), int(m.group(2)))] = text
    return books


class Book:
    def __init__(self, book):
        self.sheets = {s["name"]: s["cells"] for s in book["sheets"]}

    def value(self, sheet, col, row):
        text = self.sheets[sheet].get((col, row), "")
        if text.startswith("="):
            return self.formula(sheet, text[1:])
        try:
            return float(text) if text else 0.0
        except ValueError:
            return 0.0

    def formula(self, sheet, text):
        values, rest = self.expr(sheet, text)
        if rest or len(values) != 1:
            fail("formula not understood: " + text)
        return values[0]

    def expr(self, sheet, text):
        m = re.match(r"'((?:[^']|'')*)'!", text)
        if m:
            sheet = m.group(1).replace("''", "'")
            text = text[m.end():]
        m = re.match(r"(SUM|MAX)\(", text)
        if m:
            args, text = [], text[m.end():]
            while True:
                vals, text = self.expr(sheet, text)
                args += vals
                if text[0] == ",":
                    text = text[1:]
                    continue
                if text[0] == ")":
                    text = text[1:]
                    break
                fail("bad argument list")
            if len(args) > 0 and m.group(1) == "SUM":
                return [sum(args)], text
            return [max(args) if args else 0.0], text
        m = re.match(r"([A-Z]+)([0-9]+)(?::([A-Z]+)([0-9]+))?", text)
        if not m:
            fail("bad reference in " + text)
        c1, r1 = m.group(1), int(m.group(2))
        c2, r2 = (m.group(3), int(m.group(4))) if m.group(3) else (c1, r1)
        vals = [self.value(sheet, COLS[c], r)
                for r in range(r1, r2 + 1) for c in range(COLS.index(c1), COLS.index(c2) + 1)]
        return vals, text[m.end():]


def main(argv):
    if len(argv) != 5:
        print(__doc__)
        return 2
    books = read_dump(argv[1])
    counts = {}
    for line in open(argv[2], encoding="cp932"):
        f = line.rstrip("\r\n").split(",")
        if len(f) == 14 and f[0].isdigit():
            counts[int(f[0])] = [int(x) for x in f[5:14]]
    cat = tdm_reader.read_files(argv[3], argv[4])
    if cat.errors:
        fail("catalog: " + cat.errors[0])
    titles = {r["id"]: r["title"].decode("cp932") for r in cat.records.values() if r["attr"] & 1}
    rows_checked = 0
    for b in books[1:]:
        book = Book(b)
        for s in b["sheets"][1:]:
            cells, name, counted = s["cells"], s["name"], [0.0] * 9
            for (col, row), text in sorted(cells.items(), key=lambda x: (x[0][1], x[0][0])):
                if col != "M" or row < 3 or not text.isdigit():
                    continue
                cid = int(text)
                if cid not in titles:
                    fail("%s row %d: no live record %d" % (name, row, cid))
                label = cells.get(("C", row)) or cells.get(("B", row))
                if label and cells.get(("C", row)) and not label.endswith("." + titles[cid]):
                    fail("%s row %d: label %r is not of %r" % (name, row, label, titles[cid]))
                views = [book.value(name, c, row) for c in "DEFGHIJK"]
                if any(cells.get((c, row)) for c in "DEFGHIJK"):
                    if [int(v) for v in views] != counts.get(cid, [0] * 9)[:8]:
                        fail("%s row %d: counts %s, data list %s" % (name, row, views, counts.get(cid)))
                    for i, v in enumerate(views):
                        counted[i] += v
                    counted[8] += sum(views)
                if book.value(name, "L", row) != sum(views):
                    fail("%s row %d: total %s, views %s" % (name, row, book.value(name, "L", row), views))
                rows_checked += 1
            totals = [r for (c, r), t in cells.items() if c == "A" and t == "合計"]
            if totals:
                got = [book.value(name, c, max(totals)) for c in "DEFGHIJKL"]
                if got != counted:
                    fail("%s: total row %s, counted rows %s" % (name, got, counted))
    overall = Book(books[0])
    sheet = books[0]["sheets"][0]["name"]
    cells = books[0]["sheets"][0]["cells"]
    first_total = min(r for (c, r), t in cells.items() if c == "A" and t == "合 計")
    got = [int(overall.value(sheet, c, first_total)) for c in "BCDEFGHIJ"]
    if got != counts[0]:
        fail("overall total %s, data list root %s" % (got, counts[0]))
    print("rows %d overall %s" % (rows_checked, got))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
