#!/usr/bin/env python3
"""Cases of tools/check_header_names.py on small trees."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                     "check_header_names.py")
sys.path.insert(0, os.path.dirname(CHECK))
import check_header_names  # noqa: E402


def make_tree(root, paths):
    for path in paths:
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        open(full, "w").close()


def run_check(paths):
    """The clashes the check finds in a new tree holding an empty file at
    each path, as the report lines it prints."""
    with tempfile.TemporaryDirectory() as root:
        make_tree(root, paths)
        found = check_header_names.clashes(check_header_names.headers(root))
        return (1 if found else 0), check_header_names.report(found)


class CheckHeaderNamesTest(unittest.TestCase):
    def test_each_tree_passes_or_names_its_clashes(self):
        cases = [
            ("names unique", ["core/text/bxrstr.h", "layer/services/layer_internal.h",
                              "core/include/bxrbase/strings.h"], 0, []),
            ("two private headers of two modules",
             ["core/catalog/catalog_edit.h", "layer/browser/catalog/win/catalog_edit.h"], 1,
             ["catalog_edit.h: core/catalog/catalog_edit.h, "
              "layer/browser/catalog/win/catalog_edit.h"]),
            ("two private headers of one module",
             ["layer/services/util.h", "layer/browser/common/util.h"], 1,
             ["util.h: layer/browser/common/util.h, layer/services/util.h"]),
            ("a private header beside its front-door namesake",
             ["layer/include/bxrlayer/menus.h", "layer/browser/mainwindow/win/menus.h"], 1,
             ["menus.h: layer/browser/mainwindow/win/menus.h, layer/include/bxrlayer/menus.h"]),
            ("a test helper and a product header",
             ["core/tests/strings.h", "core/include/bxrbase/strings.h"], 1,
             ["strings.h: core/include/bxrbase/strings.h, core/tests/strings.h"]),
            ("front doors of two libraries", ["core/include/bxrbase/settings.h",
                                              "layer/include/bxrlayer/settings.h"], 0, []),
            ("front doors of a nested module",
             ["apps/partslist/include/partslist/settings.h",
              "core/include/bxrbase/settings.h"], 0, []),
            ("two front doors and a private namesake",
             ["core/include/bxrbase/settings.h", "layer/include/bxrlayer/settings.h",
              "editor/settings.h"], 1,
             ["settings.h: core/include/bxrbase/settings.h, editor/settings.h, "
              "layer/include/bxrlayer/settings.h"]),
            ("a header below a front door's folder is private",
             ["grid/include/bxrgrid/detail/cells.h", "grid/win/cells.h"], 1,
             ["cells.h: grid/include/bxrgrid/detail/cells.h, grid/win/cells.h"]),
            ("build folders and version control are not scanned",
             ["core/text/bxrstr.h", "build/win64/core/bxrstr.h", "build-x/bxrstr.h",
              ".git/bxrstr.h"], 0, []),
            ("other suffixes count as headers",
             ["solid3d/shape.hpp", "solid3d/win/shape.hpp"], 1,
             ["shape.hpp: solid3d/shape.hpp, solid3d/win/shape.hpp"]),
            ("a source and a header of one name do not clash",
             ["dxf/dxf_read.h", "dxf/dxf_read.cpp", "dxf/tests/dxf_read.cpp"], 0, []),
        ]
        for label, paths, code, report in cases:
            with self.subTest(label):
                got_code, got_report = run_check(paths)
                self.assertEqual(got_code, code)
                self.assertEqual(got_report, report)

    def test_the_script_reports_each_clash_and_fails(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, ["grid/win/cells.h", "grid/cells.h", "core/include/bxrbase/settings.h",
                             "layer/include/bxrlayer/settings.h"])
            done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stdout.splitlines()[0], "cells.h: grid/cells.h, grid/win/cells.h")
        self.assertEqual(len(done.stdout.splitlines()), 2)


if __name__ == "__main__":
    unittest.main()
