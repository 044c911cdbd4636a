#!/usr/bin/env python3
"""Reads the maintenance tool's outputs with Python's own parsers, sharing no
code with the tool. Each command prints what it found and exits 1 on the
first fault:

  xml FILE...             well-formed (xmllint --noout and xml.etree, the
                          bytes decoded as Shift_JIS); prints the MPART and
                          MPARTINFO counts and the MPARTINFO index range
  sql FOLDER              creates the four tables in an in-memory sqlite3
                          database, runs catlist_win.txt and
                          partslist_win.txt, and compares the row counts with
                          partsinfo.txt (LF-only scripts, CR LF counts file)
  csv FILE COLUMNS        reads a code page 932 CSV; every row has COLUMNS
                          fields; prints the rows
  ini FILE                reads a code page 932 ini; prints sections and keys
  tree FILE               well-formed (xmllint --noout and xml.etree, the
                          bytes decoded as Shift_JIS); prints every element
                          as "path attr=value ..." and its text when it has
                          one, one line each, in document order
  records TDM TDI         the catalog read by core/tests/tdm_reader.py; one
                          line "id attr acr lsum" per live record
"""
import configparser
import csv
import io
import os
import sqlite3
import subprocess
import sys
import xml.etree.ElementTree as ET

TABLES = """
CREATE TABLE PartsClassList(ClassID INTEGER, CatID INTEGER);
CREATE TABLE PartsMakerList(ClassID INTEGER, MakerID INTEGER, CatID INTEGER, DataVar TEXT,
                            Homepage TEXT, LicenseStatus INTEGER);
CREATE TABLE PartsManagerList(CatID INTEGER, ParentID INTEGER, ClassID INTEGER, MakerID INTEGER,
                              PartsAttr INTEGER, CreateTime TEXT, UpdateTime TEXT, PartsName TEXT);
CREATE TABLE PartsList(CatID INTEGER, DataID INTEGER, PartsAttr INTEGER, PartsName TEXT);
"""


def fail(text):
    print("error " + text)
    sys.exit(1)


def check_xml(files):
    for path in files:
        r = subprocess.run(["xmllint", "--noout", path], capture_output=True, text=True)
        if r.returncode != 0:
            fail("xmllint %s: %s" % (path, r.stderr.strip()))
        raw = open(path, "rb").read()
        if b"\r\r\n" in raw:
            fail("%s: CR CR LF line end" % path)
        text = raw.decode("cp932")
        # The declaration names Shift_JIS, which expat does not decode itself.
        body = text.split("?>", 1)[1] if text.startswith("<?xml") else text
        while body.lstrip().startswith("<?"):
            body = body.split("?>", 1)[1]
        root = ET.fromstring(body)
        if root.tag != "PARTS":
            fail("%s: root %s" % (path, root.tag))
        mparts = root.findall("./MPARTS/MPART")
        infos = root.findall("./MPARTS/MPART/MPARTINFO")
        key = "index" if infos and "index" in infos[0].attrib else "ID"
        numbers = [int(i.attrib[key]) for i in infos]
        if numbers != list(range(numbers[0], numbers[0] + len(numbers))) if numbers else False:
            fail("%s: MPARTINFO numbers not consecutive" % path)
        print("%s mpart=%d mpartinfo=%d first=%s last=%s firstmpart=%s lastmpart=%s" % (
            path.rsplit("/", 1)[-1], len(mparts), len(infos),
            numbers[0] if numbers else "-", numbers[-1] if numbers else "-",
            mparts[0].attrib["index"] if mparts else "-",
            mparts[-1].attrib["index"] if mparts else "-"))


def parse_sjis(path):
    r = subprocess.run(["xmllint", "--noout", path], capture_output=True, text=True)
    if r.returncode != 0:
        fail("xmllint %s: %s" % (path, r.stderr.strip()))
    text = open(path, "rb").read().decode("cp932")
    body = text
    while body.lstrip().startswith("<?"):
        body = body.split("?>", 1)[1]
    return ET.fromstring(body)


def print_tree(path):
    def walk(element, prefix):
        here = prefix + "/" + element.tag
        attrs = " ".join("%s=%s" % kv for kv in element.attrib.items())
        text = (element.text or "").strip()
        print(here + (" " + attrs if attrs else "") + (" text=" + text if text else ""))
        for child in element:
            walk(child, here)
    walk(parse_sjis(path), "")


def print_records(tdm, tdi):
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../core/tests"))
    import tdm_reader
    cat = tdm_reader.read_files(tdm, tdi)
    if cat.errors:
        fail("; ".join(cat.errors))
    for _, r in sorted(cat.records.items()):
        if r["attr"] & 1:
            print("%d attr=0x%02x acr=0x%02x lsum=%d" % (r["id"], r["attr"], r["acr"], r["lsum"]))


def check_sql(folder):
    db = sqlite3.connect(":memory:")
    db.executescript(TABLES)
    for name in ("catlist_win.txt", "partslist_win.txt"):
        raw = open(folder + "/" + name, "rb").read()
        if b"\r" in raw:
            fail(name + ": CR in an LF-only script")
        db.executescript(raw.decode("cp932"))
    counts = dict(line.split("=", 1) for line in
                  open(folder + "/partsinfo.txt", "rb").read().decode("cp932").split("\r\n") if line)
    managers = db.execute("SELECT COUNT(*) FROM PartsManagerList").fetchone()[0]
    parts = db.execute("SELECT COUNT(*) FROM PartsList WHERE DataID <> 0").fetchone()[0]
    if managers != int(counts["CATCOUNT"]):
        fail("PartsManagerList %d rows, CATCOUNT %s" % (managers, counts["CATCOUNT"]))
    if parts != int(counts["PARTSCOUNT"]):
        fail("PartsList %d rows, PARTSCOUNT %s" % (parts, counts["PARTSCOUNT"]))
    for table in ("PartsClassList", "PartsMakerList", "PartsManagerList", "PartsList"):
        print("%s %d" % (table, db.execute("SELECT COUNT(*) FROM " + table).fetchone()[0]))
    for row in db.execute("SELECT CatID, CreateTime, PartsName FROM PartsManagerList "
                          "WHERE PartsName LIKE '%''%' OR CreateTime = 'NOW'"):
        print("row %d %s %s" % row)


def check_csv(path, columns):
    text = open(path, "rb").read().decode("cp932")
    rows = list(csv.reader(io.StringIO(text, newline="")))
    for row in rows:
        if len(row) != columns:
            fail("%s: row with %d fields: %r" % (path, len(row), row))
        print("|".join(row))


def check_ini(path):
    parser = configparser.ConfigParser(interpolation=None, strict=True)
    parser.optionxform = str
    parser.read_string(open(path, "rb").read().decode("cp932"))
    for section in parser.sections():
        for key, value in parser.items(section):
            print("%s/%s=%s" % (section, key, value))


def main(argv):
    if len(argv) < 3:
        fail("usage: check_outputs.py xml|sql|csv|ini ...")
    command = argv[1]
    if command == "xml":
        check_xml(argv[2:])
    elif command == "sql":
        check_sql(argv[2])
    elif command == "csv":
        check_csv(argv[2], int(argv[3]))
    elif command == "ini":
        check_ini(argv[2])
    elif command == "tree":
        print_tree(argv[2])
    elif command == "records":
        print_records(argv[2], argv[3])
    else:
        fail("unknown command " + command)


if __name__ == "__main__":
    main(sys.argv)
