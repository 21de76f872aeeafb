#!/usr/bin/env python3
"""tools/levelmap/renumber.py on a small folder: which files move where, which
names follow, and what it refuses before it moves anything."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "tools", "levelmap", "renumber.py")


class Renumber(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        for n in (1, 2, 3):
            self.write(f"content/levels/level_{n}.tmj", f"map {n}")
            self.write(f"content/solutions/level{n}.json", f"solution {n}")
            self.write(f"tests/fixtures/replays/level{n}-idea{n}.json", f"replay {n}")
        self.write("content/tiled/Wall.tj", "{}")
        self.write("content/levels/new/level_a.tmj", "map a")
        self.write("content/levels/new/level_a.solution.json", "solution a")
        self.write("content/levels/new/level_b.tmj", '{"template": "../../tiled/Wall.tj", "name": "../../none"}')
        self.write("content/levels/new/level_b.solution.json", "solution b")
        self.write("tests/levels/SomeTest.cpp", 'Replay("Level 2", "level2-idea2"); Replay("Level 1"); Case{3, 1};')

    def tearDown(self):
        self.dir.cleanup()

    def write(self, rel, text):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def read(self, rel):
        with open(os.path.join(self.root, rel)) as f:
            return f.read()

    def run_tool(self, *args):
        return subprocess.run([sys.executable, TOOL, "--root", self.root, *args], capture_output=True, text=True)

    def test_levels_after_an_insertion_move_up_and_their_names_follow(self):
        run = self.run_tool("content/levels/new/level_a.tmj@2", "content/levels/new/level_b.tmj@2")
        self.assertEqual(run.returncode, 0, run.stderr)
        cases = [  # file -> what it holds now
            ("content/levels/level_1.tmj", "map 1"), ("content/levels/level_2.tmj", "map a"),
            ("content/levels/level_3.tmj", '{"template": "../tiled/Wall.tj", "name": "../../none"}'), ("content/levels/level_4.tmj", "map 2"),
            ("content/levels/level_5.tmj", "map 3"), ("content/solutions/level2.json", "solution a"),
            ("content/solutions/level4.json", "solution 2"), ("tests/fixtures/replays/level3-b.json", "solution b"),
            ("tests/fixtures/replays/level5-idea3.json", "replay 3"),
        ]
        for rel, text in cases:
            with self.subTest(rel):
                self.assertEqual(self.read(rel), text)
        self.assertFalse(os.path.exists(os.path.join(self.root, "content/levels/new/level_a.tmj")))
        self.assertEqual(self.read("tests/levels/SomeTest.cpp"),
                         'Replay("Level 4", "level4-idea2"); Replay("Level 1"); Case{3, 1};')
        self.assertIn("Case{3, 1}", run.stdout, "a bare number is left to a person, and said")
        self.assertIn("2->4, 3->5", run.stdout, "the saves' table")

    def test_a_bad_insertion_moves_nothing(self):
        for args in (["content/levels/new/level_a.tmj@9"], ["content/levels/new/none.tmj@2"],
                     ["content/levels/new/level_a.tmj"]):
            with self.subTest(args):
                run = self.run_tool(*args)
                self.assertNotEqual(run.returncode, 0)
                self.assertEqual(self.read("content/levels/level_2.tmj"), "map 2")
                self.assertEqual(self.read("content/levels/new/level_a.tmj"), "map a")


if __name__ == "__main__":
    unittest.main()
