#!/usr/bin/env python3
"""Refuses a source file of the product that two targets compile.

Reads a build folder's compile_commands.json: each entry compiles one unit,
whose object lies in CMakeFiles/<target>.dir/. A unity unit
(CMakeFiles/<target>.dir/Unity/unity_*.cxx or .c) compiles the sources it
includes. Code that several targets need is compiled once, into a library of
its own that each of them links; a source compiled by two targets is listed
with those targets.

A source built in several forms, each with its own compile definitions (the
parts list's editions), is compiled once per form and passes; the definition
CMake gives each shared library of its own (<target>_EXPORTS) does not make a
form. Also passing: the sources of ALLOWED, small modules built whole in
several forms.

Usage: check_compiled_once.py SOURCE_DIR BUILD_DIR
Only sources under SOURCE_DIR count (outside libraries such as GoogleTest
compile their own sources as they like).
"""
import json
import os
import re
import sys

# Paths (a folder ends in "/") whose sources several targets compile by design.
ALLOWED = [
    "resources/krres_entry.c",  # the entry of each language resource library
    "testing/",                 # stand-ins, each form a program or library of its own
]

TARGET = re.compile(r"CMakeFiles/([^/]+)\.dir/")
UNITY = re.compile(r"/Unity/unity_[^/]*\.(cxx|c)$")
UNITY_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def unit_target(entry):
    """The target whose object the entry makes, or None."""
    output = entry.get("output")
    if output is None:
        found = re.search(r"(?:^|\s)-o\s+(\S+)", unit_command(entry))
        output = found.group(1) if found else ""
    found = TARGET.search(output.replace("\\", "/"))
    return found.group(1) if found else None


def unit_command(entry):
    return entry.get("command") or " ".join(entry.get("arguments", []))


def unit_form(entry):
    """The compile definitions of the entry, less the shared library's own."""
    names = re.findall(r"(?:^|\s)-D\s*(\S+)", unit_command(entry))
    return tuple(sorted(set(name for name in names if not name.endswith("_EXPORTS"))))


def unit_sources(entry):
    """The sources one entry compiles: the unity unit's includes, or its file."""
    path = os.path.join(entry.get("directory", ""), entry["file"])
    path = os.path.normpath(path)
    if UNITY.search(path.replace("\\", "/")):
        with open(path, encoding="utf-8", errors="replace") as unit:
            return [os.path.normpath(os.path.join(os.path.dirname(path), name))
                    for name in UNITY_INCLUDE.findall(unit.read())]
    return [path]


def allowed(source):
    return any(source == path or (path.endswith("/") and source.startswith(path))
               for path in ALLOWED)


def compiled_by(source_dir, entries):
    """{(source relative to source_dir, form): set of targets} over the entries."""
    root = os.path.normpath(os.path.abspath(source_dir)) + os.sep
    targets = {}
    for entry in entries:
        target = unit_target(entry)
        if target is None:
            continue
        form = unit_form(entry)
        for source in unit_sources(entry):
            if source.startswith(root):
                targets.setdefault((source[len(root):].replace(os.sep, "/"), form), set()).add(target)
    return targets


def twice(targets):
    """[(source, sorted targets)] for the sources that more than one target
    compiles in one form."""
    return sorted((source, sorted(names)) for (source, _), names in targets.items()
                  if len(names) > 1 and not allowed(source))


def report(found):
    return ["%s: %s" % (source, ", ".join(names)) for source, names in found]


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-4], file=sys.stderr)
        return 2
    source_dir, build_dir = argv[1], argv[2]
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as file:
        entries = json.load(file)
    found = twice(compiled_by(source_dir, entries))
    if found:
        print("sources compiled by more than one target (make them a library of their own):")
        for line in report(found):
            print("  " + line)
        return 1
    print("every source is compiled by one target")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
