#!/usr/bin/env python3
"""Cases of tools/check_imports.py on small trees: two modules, a core whose
exports live in exports/*.def and a program that calls them."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                     "check_imports.py")

CORE_DEF = "; text helpers\nbxrIsStrNull\nbxrGetName\n"
CORE_HEADER = ('#pragma once\nextern "C" {\nint bxrIsStrNull(const char* text);\n'
               'int bxrGetName(char* buf, int size);\n}\n')
EDIT_DEF = "bxrEditOpen\n"


def run_check(files):
    """Writes files (path: text) into a new tree; the check's exit code and
    its report lines."""
    with tempfile.TemporaryDirectory() as root:
        tree = {"core/exports/strings.def": CORE_DEF,
                "core/include/bxrbase/strings.h": CORE_HEADER,
                "editor/bxredit.def": EDIT_DEF}
        tree.update(files)
        for path, text in tree.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, [l for l in done.stdout.splitlines() if ": declares " in l]


class CheckImportsTest(unittest.TestCase):
    def test_hand_written_declarations_are_named_by_file_and_line(self):
        cases = [
            ("one line", 'extern "C" int bxrIsStrNull(const char* text);\n', 1,
             "bxrIsStrNull"),
            ("in a block", 'extern "C" {\nint x;\nchar* bxrGetName(char* buf,\n'
                           '                  int size);\n}\n', 3, "bxrGetName"),
            ("after a comment", '// the core\n/* "bxrIsStrNull" */\n'
                                'int  bxrIsStrNull (const char*) ;\n', 3, "bxrIsStrNull"),
            ("the core's export in the editor", 'void f();\nint bxrGetName(char*, int);\n', 2,
             "bxrGetName"),
            ("the editor's export in the layer", 'extern "C" int bxrEditOpen(void* owner);\n', 1,
             "bxrEditOpen"),
        ]
        for label, text, line, name in cases:
            with self.subTest(label):
                folder = "layer/win" if "layer" in label else "editor/win"
                code, lines = run_check({folder + "/caller.cpp": text})
                self.assertEqual(code, 1)
                self.assertEqual(len(lines), 1, lines)
                self.assertTrue(lines[0].startswith(f"{folder}/caller.cpp:{line}: declares {name},"),
                                lines[0])

    def test_uses_and_other_modules_own_declarations_pass(self):
        cases = {
            "calls": ('#include "bxrbase/strings.h"\nint f(const char* t) {\n'
                      '  if (bxrIsStrNull(t)) return 0;\n  int n = bxrIsStrNull(t);\n'
                      '  return bxrGetName(nullptr, 0) + n;\n}\n'),
            "a run-time binding": ('using Fn = decltype(&bxrIsStrNull);\n'
                                   'Fn p = (Fn)GetProcAddress(m, "bxrIsStrNull");\n'
                                   'int (*q)(const char*) = nullptr;\n'),
            "a member of the same name": 'struct S {\n  int bxrGetName(char* b, int n);\n};\n'
                                         'int g(S& s) { return s.bxrGetName(0, 0); }\n',
            "a name in a comment or a text": ('// int bxrIsStrNull(const char* t);\n'
                                              'const char* k = "int bxrGetName(char*, int);";\n'),
        }
        for label, text in cases.items():
            with self.subTest(label):
                code, lines = run_check({"editor/win/caller.cpp": text})
                self.assertEqual((code, lines), (0, []))

    def test_owner_tests_and_stand_ins_are_not_scanned(self):
        decl = 'extern "C" int bxrIsStrNull(const char* text);\n'
        code, lines = run_check({
            "core/strings.cpp": decl,              # the owner itself
            "core/catalog/catdb.h": decl,          # anywhere under the owner
            "editor/tests/caller_test.cpp": decl,  # tests
            "testing/fakecore/fake.cpp": decl,     # stand-ins
            "testing/fakecore/fake.def": "bxrOther\n",
        })
        self.assertEqual((code, lines), (0, []))

    def test_a_stand_ins_def_gives_no_names(self):
        code, lines = run_check({"testing/fakecore/fake.def": "bxrFakeOnly\n",
                                 "editor/win/caller.cpp": 'extern "C" int bxrFakeOnly();\n'})
        self.assertEqual((code, lines), (0, []))


if __name__ == "__main__":
    unittest.main()
