# Reads the CSV file of the KRLIST run with Python's own csv module (code
# page 932) and prints its rows and line ends.
import csv
import sys

path = sys.argv[1] + "/list.csv"
raw = open(path, "rb").read()
print("csv lines end with CR LF:", raw.count(b"\r\n") == raw.count(b"\n") and raw.endswith(b"\r\n"))
with open(path, newline="", encoding="cp932") as f:
    for row in csv.reader(f):
        print("csv", len(row), row)
