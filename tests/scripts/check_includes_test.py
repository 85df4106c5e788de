#!/usr/bin/env python3
"""scripts/check-includes passes on the repository and fails, naming the file and the include, on a
copy of its layer table and folder tree with a wrong include or an unlisted folder planted in it.

Usage: check_includes_test.py REPOSITORY_ROOT
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../.."))
CHECKER = os.path.join(ROOT, "scripts", "check-includes")
sys.dont_write_bytecode = True


def run(root):
    result = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
    return result.returncode, result.stdout


def listed_folders():
    """The folders of the real tree block, read the way the checker reads them."""
    import importlib.util
    from importlib.machinery import SourceFileLoader

    loader = SourceFileLoader("check_includes", CHECKER)
    spec = importlib.util.spec_from_loader("check_includes", loader)
    checker = importlib.util.module_from_spec(spec)
    loader.exec_module(checker)
    return checker.read_tree(os.path.join(ROOT, "docs", "architecture.md"))


class CheckIncludesTest(unittest.TestCase):
    def setUp(self):
        # A skeleton of the repository: the real docs and every folder the tree lists, with one clean
        # source file in each layer so the walk has something to read.
        self.root = tempfile.mkdtemp(prefix="vt_check_includes_")
        os.makedirs(os.path.join(self.root, "docs"))
        shutil.copy(os.path.join(ROOT, "docs", "architecture.md"), os.path.join(self.root, "docs"))
        for folder in listed_folders():
            os.makedirs(os.path.join(self.root, folder), exist_ok=True)
            with open(os.path.join(self.root, folder, "Keep.h"), "w") as f:
                f.write('#pragma once\n#include <string>\n#include "engine/core/Debug.h"\n')

    def tearDown(self):
        shutil.rmtree(self.root)

    def plant(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)

    def test_the_repository_passes(self):
        code, out = run(ROOT)
        self.assertEqual((code, out), (0, ""))

    def test_the_skeleton_passes(self):
        self.assertEqual(run(self.root), (0, ""))

    def test_planted_faults_fail_and_are_named(self):
        cases = [
            # (file, its text, the line the checker must print; None: it passes)
            ("framework/core/Planted.cpp", '#include "framework/net/HttpKit.h"\n',
             'framework/core/Planted.cpp:1: includes "framework/net/HttpKit.h" (framework/net/) from framework/core/'),
            ("game/data/Planted.h", '#pragma once\n#include "game/services/GameAnalytics.h"\n',
             'game/data/Planted.h:2: includes "game/services/GameAnalytics.h" (game/services/) from game/data/'),
            ("engine/core/Planted.cpp", "#include <framework/core/App.h>\n",
             'engine/core/Planted.cpp:1: includes "framework/core/App.h" (framework/core/) from engine/'),
            ("game/level/Planted.cpp", '#include "game/screens/ScreensLinks.h"\n',
             'game/level/Planted.cpp:1: includes "game/screens/ScreensLinks.h" (game/screens/) from game/level/'),
            ("sdk/Planted.cpp", '#include "delivery/FileUtil.h"\n',
             'sdk/Planted.cpp:1: includes "delivery/FileUtil.h" (delivery/) from sdk/'),
            ("game/extra/Planted.cpp", "int x;\n", "docs/architecture.md: the tree does not list game/extra/"),
            # Allowed: downwards, the own folder, a bare sibling, and anything from the tests.
            ("game/screens/Fine.cpp",
             '#include "game/level/LevelLinks.h"\n#include "game/screens/ScreensLinks.h"\n#include "Fine.h"\n',
             None),
            ("framework/net/Fine.cpp", '#include "framework/settings/GameSetting.h"\n', None),
            ("tests/game/Fine.cpp", '#include "game/screens/ScreensLinks.h"\n', None),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path):
                self.plant(path, text)
                code, out = run(self.root)
                os.remove(os.path.join(self.root, path))
                if os.path.dirname(path) == "game/extra":
                    os.rmdir(os.path.join(self.root, "game/extra"))
                if expected is None:
                    self.assertEqual((code, out), (0, ""))
                else:
                    self.assertEqual(code, 1)
                    self.assertIn(expected, out.splitlines())

    def test_a_listed_folder_that_is_gone_fails(self):
        shutil.rmtree(os.path.join(self.root, "sdk"))
        code, out = run(self.root)
        self.assertEqual(code, 1)
        self.assertIn("docs/architecture.md: the tree lists sdk/, which the repository does not have",
                      out.splitlines())


if __name__ == "__main__":
    unittest.main()
