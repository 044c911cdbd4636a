#!/usr/bin/env python3
"""Refuses hand-written declarations of functions that another module exports.

Every library lists its exports in .def files; the declarations of those
functions live in the owning module's headers, which callers include. A
caller that declares such a function itself still links when the owner's
signature changes and breaks only at run time, so this check reads every .def
file of the product, scans the product's sources for function declarations
of those names outside the owning module's folder, and names each one by
file and line. It exits with 1 if it found any, 0 otherwise.

    check_imports.py [ROOT]        ROOT defaults to the repository root

Only declarations count: calls, definitions, and function pointers fetched
from a library loaded at run time are not declarations of the function.
Tests, benchmarks, fuzz targets and the stand-ins under testing/ are not
product code and are not scanned; the stand-ins' .def files are not read.
"""
import bisect
import os
import re
import sys

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".inc")
# Folders that hold no product code, wherever they are.
SKIPPED_FOLDERS = {".git", "tests", "build"}
# Top-level folders that hold no product code.
SKIPPED_TOP = {"testing", "bench", "fuzz", "build"}

# Words that may stand before a function call but never start a declaration.
NOT_TYPES = {
    "return", "else", "case", "default", "do", "goto", "throw", "new", "delete",
    "sizeof", "alignof", "typeid", "co_return", "co_await", "co_yield", "and",
    "or", "not", "if", "while", "for", "switch", "catch", "decltype", "noexcept",
    "static_assert", "using", "typedef",
}
PREFIX_TOKEN = re.compile(r"[A-Za-z_]\w*(?:\s*::\s*[A-Za-z_]\w*)*|[*&]|<[^;{}()]*>")
ACCESS = re.compile(r"^(?:(?:public|private|protected)\s*:\s*)+")
EXTERN_C = re.compile(r'^extern\s*"C"\s*')
TRAILER = re.compile(r"^(?:\s*(?:const|noexcept|throw\s*\(\s*\)|__attribute__\s*\(\(.*?\)\)))*\s*;")


def repository_root():
    return os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def product_paths(root):
    """Yields the paths (relative, with /) of product files under root."""
    for folder, subfolders, files in os.walk(root):
        rel = os.path.relpath(folder, root).replace(os.sep, "/")
        top = rel.split("/")[0]
        if top in SKIPPED_TOP:
            subfolders[:] = []
            continue
        subfolders[:] = sorted(d for d in subfolders
                               if d not in SKIPPED_FOLDERS
                               and not (rel == "." and d in SKIPPED_TOP))
        for name in sorted(files):
            yield name if rel == "." else rel + "/" + name


def owner_folder(def_path):
    """The folder of the module that a .def file belongs to: the file's own
    folder, or its parent when the lists are kept in an exports/ folder."""
    folder = os.path.dirname(def_path)
    if os.path.basename(folder) == "exports":
        folder = os.path.dirname(folder)
    return folder


def read_exports(root, def_paths):
    """Maps each exported name to the set of folders of the modules that
    export it."""
    owners = {}
    for path in def_paths:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for line in f:
                line = line.split(";", 1)[0].strip()
                if not line or line.split()[0] in ("LIBRARY", "EXPORTS", "NAME"):
                    continue
                name = re.split(r"[\s=@]", line, 1)[0]
                owners.setdefault(name, set()).add(owner_folder(path))
    return owners


def blank_out(text):
    """Replaces comments, string and character literals (all but the "C" of
    a language linkage) and preprocessor lines by spaces, keeping the line
    breaks so that offsets still give line numbers."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            # A preprocessor line, with its continuations.
            j = i
            while j < n and text[j] != "\n":
                if text[j] == "\\" and j + 1 < n and text[j + 1] == "\n":
                    j += 1
                    out.append(" ")
                out.append(" " if text[j] != "\n" else "\n")
                j += 1
            i = j
            continue
        if c == "\n":
            out.append(c)
            line_start = True
            i += 1
            continue
        if c in " \t\r\f\v":
            out.append(c)
            i += 1
            continue
        line_start = False
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
            continue
        raw = re.match(r'(?:u8|[uUL])?R"([^()\\ ]{0,16})\(', text[i:i + 24])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            end = text.find(")" + raw.group(1) + '"', i + raw.end())
            j = n if end < 0 else end + len(raw.group(1)) + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
            continue
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            literal = text[i:j]
            out.append(literal if literal == '"C"' else c + " " * (j - i - 2) + c)
            i = j
            continue
        out.append(c)
        i += 1
    return "".join(out)


def closing_paren(text, open_at):
    depth = 0
    for j in range(open_at, len(text)):
        if text[j] == "(":
            depth += 1
        elif text[j] == ")":
            depth -= 1
            if depth == 0:
                return j
        elif text[j] in ";{}":
            return -1
    return -1


def is_declaration(text, name_at, name_end):
    """Whether the name at name_at..name_end starts a function declaration
    (a return type before it, a parameter list and a semicolon after it)."""
    open_at = name_end
    while open_at < len(text) and text[open_at].isspace():
        open_at += 1
    if open_at >= len(text) or text[open_at] != "(":
        return False
    close = closing_paren(text, open_at)
    if close < 0 or not TRAILER.match(text[close + 1:close + 400]):
        return False
    start = max(text.rfind(";", 0, name_at), text.rfind("{", 0, name_at),
                text.rfind("}", 0, name_at)) + 1
    prefix = ACCESS.sub("", EXTERN_C.sub("", text[start:name_at].strip())).strip()
    prefix = EXTERN_C.sub("", prefix).strip()
    if not prefix:
        return False
    words = []
    pos = 0
    while pos < len(prefix):
        if prefix[pos].isspace():
            pos += 1
            continue
        m = PREFIX_TOKEN.match(prefix, pos)
        if not m:
            return False
        words.append(m.group(0))
        pos = m.end()
    if any(w in NOT_TYPES for w in words):
        return False
    return any(w[0].isalpha() or w[0] == "_" for w in words)


# A name followed by "(", not reached through an object or a scope.
CALLED_NAME = re.compile(r"(?<![\w.>:])([A-Za-z_]\w*)\s*\(")


# The head of a class, struct or union body: its members are no functions of
# a library.
RECORD_HEAD = re.compile(r"\b(?:class|struct|union)\b[^;{}()]*$")


def record_depths(text):
    """Positions of the braces of text, each with the number of class, struct
    and union bodies open after it."""
    marks = []
    stack = []
    for m in re.finditer(r"[{}]", text):
        if m.group(0) == "{":
            head = text[max(0, m.start() - 300):m.start()]
            stack.append(bool(RECORD_HEAD.search(head)))
        elif stack:
            stack.pop()
        marks.append((m.start(), sum(stack)))
    return marks


def scan(root, path, owners):
    """Yields (line, name) for each declaration in path of a name that a
    module other than the one holding path exports."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        text = blank_out(f.read())
    marks = None
    for m in CALLED_NAME.finditer(text):
        name = m.group(1)
        folders = owners.get(name)
        if not folders:
            continue
        if marks is None:
            marks = record_depths(text)
        at = bisect.bisect_left(marks, (m.start(1), -1))
        if at > 0 and marks[at - 1][1] > 0:
            continue
        if any(path.startswith(folder + "/") for folder in folders):
            continue
        if is_declaration(text, m.start(1), m.end(1)):
            yield text.count("\n", 0, m.start(1)) + 1, name


def main(argv):
    root = os.path.abspath(argv[1]) if len(argv) > 1 else repository_root()
    paths = list(product_paths(root))
    defs = [p for p in paths if p.endswith(".def")]
    owners = read_exports(root, defs)
    if not owners:
        print(f"check_imports: no .def files with exports under {root}", file=sys.stderr)
        return 2
    found = 0
    for path in paths:
        if not path.endswith(SOURCE_SUFFIXES):
            continue
        for line, name in scan(root, path, owners):
            exporters = ", ".join(sorted(owners[name]))
            print(f"{path}:{line}: declares {name}, exported by {exporters}; "
                  f"include the owner's header instead")
            found += 1
    if found:
        print(f"check_imports: {found} hand-written declaration(s) of other modules' exports",
              file=sys.stderr)
        return 1
    print(f"check_imports: {len(owners)} exported names of {len(defs)} .def files, "
          f"no hand-written declaration outside their modules")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
