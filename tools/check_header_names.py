#!/usr/bin/env python3
"""Refuses two headers of the repository that share a base name.

Modules include their own headers by bare name ("menus.h"), and a quoted
include looks first beside the including file, then along the include path.
With two headers of one name, which one a file gets depends on where the file
sits and on the order of the include folders, and a change of either quietly
swaps declarations. So every header's base name is unique, with one
exception: headers of a front door (<module>/include/<library>/) are always
included by library path ("bxrbase/settings.h"), so two front doors may each
hold a header of the same name. A private header may share its name with no
other header, front door or not: inside the front-door folder a bare include
would reach the front-door header, elsewhere the private one.

    check_header_names.py [ROOT]   ROOT defaults to the repository root

Every clash is printed as the name and the paths that hold it; the exit code
is 1 if there was one, 0 otherwise. Build folders and version control are not
scanned.
"""
import os
import re
import sys

HEADER_SUFFIXES = (".h", ".hh", ".hpp", ".hxx")
# Folders that hold no sources of ours, wherever they are.
SKIPPED = re.compile(r"^(\.git|build.*)$")
# <module>/include/<library>/<name>.h, the module possibly nested (apps/x).
FRONT_DOOR = re.compile(r"(?:^|/)include/([^/]+)/[^/]+$")


def repository_root():
    return os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def headers(root):
    """Yields the paths (relative, with /) of the headers under root."""
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders if not SKIPPED.match(d))
        rel = os.path.relpath(folder, root).replace(os.sep, "/")
        for name in sorted(files):
            if name.endswith(HEADER_SUFFIXES):
                yield name if rel == "." else rel + "/" + name


def clashes(paths):
    """The base names held by more than one header where that is refused,
    each with its paths, in name order."""
    by_name = {}
    for path in paths:
        by_name.setdefault(path.rsplit("/", 1)[-1], []).append(path)
    found = []
    for name in sorted(by_name):
        held = by_name[name]
        if len(held) < 2:
            continue
        doors = [FRONT_DOOR.search(p) for p in held]
        if all(doors) and len({d.group(1) for d in doors}) == len(held):
            continue  # one per front door, each included by its library's path
        found.append((name, held))
    return found


def report(found):
    """One line per clash: the name and the paths that hold it."""
    return [f"{name}: {', '.join(held)}" for name, held in found]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else repository_root()
    found = clashes(headers(root))
    for line in report(found):
        print(line)
    if found:
        print(f"{len(found)} header name(s) held twice; rename one of each "
              "(a private header that goes with a front-door one takes _internal)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
