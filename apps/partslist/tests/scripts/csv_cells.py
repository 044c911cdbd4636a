#!/usr/bin/env python3
"""Reads a CSV file written by the parts list (code page 932) with a program
that shares no code with ours and writes its cells back in code page 932:
rows joined by 0x1E, cells by 0x1F, line breaks inside a cell as LF.

  csv_cells.py python      <in.csv> <out>   Python's csv module
  csv_cells.py libreoffice <in.csv> <out>   LibreOffice headless converts the
                                            file to UTF-8 CSV first
"""
import csv
import os
import shutil
import subprocess
import sys
import tempfile


def cells_of(path, encoding):
    with open(path, encoding=encoding, newline="") as f:
        rows = list(csv.reader(f))
    return [[cell.replace("\r\n", "\n") for cell in row] for row in rows]


def libreoffice_rows(path):
    soffice = shutil.which("soffice")
    if not soffice:
        sys.exit("soffice not found")
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "in.csv")
        shutil.copyfile(path, source)
        profile = "file://" + os.path.join(work, "profile")
        # Import: comma, double quote, Japanese Windows code page (MS 932 is
        # LibreOffice's encoding 60), from line 1, quoted fields as text.
        # Export: comma, double quote, UTF-8 (76).
        subprocess.run(
            [soffice, "-env:UserInstallation=" + profile, "--headless",
             "--infilter=CSV:44,34,60,1,,1041,true",
             "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1",
             "--outdir", os.path.join(work, "out"), source],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        return cells_of(os.path.join(work, "out", "in.csv"), "utf-8")


def main():
    reader, source, out = sys.argv[1:4]
    rows = libreoffice_rows(source) if reader == "libreoffice" else cells_of(source, "cp932")
    text = "\x1e".join("\x1f".join(row) for row in rows)
    with open(out, "wb") as f:
        f.write(text.encode("cp932"))


if __name__ == "__main__":
    main()
