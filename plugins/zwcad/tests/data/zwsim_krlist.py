# Reads the CSV file of the KRLIST run with Python's own csv module (code
# page 932) and prints its rows and line ends, then the programs the run
# started (one from another folder must never be among them).
import csv
import sys

path = sys.argv[1] + "/list.csv"
raw = open(path, "rb").read()
print("csv lines end with CR LF:", raw.count(b"\r\n") == raw.count(b"\n") and raw.endswith(b"\r\n"))
with open(path, newline="", encoding="cp932") as f:
    for row in csv.reader(f):
        print("csv", len(row), row)

for line in open(sys.argv[1] + "/started.txt", encoding="ascii").read().splitlines():
    print(line)
