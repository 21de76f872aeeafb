#!/usr/bin/env python3
"""Puts new levels into the level list, renumbering the levels after them.

    tools/levelmap/renumber.py [--root DIR] [--dry-run] MAP@BEFORE ...

Each MAP (a map made apart, e.g. content/levels/new/level_tnt.tmj) becomes the
level just before today's level BEFORE; several before one level keep the
order given. Its solution, MAP with ".solution.json" for ".tmj", becomes its
stored solution and its designed replay (tests/fixtures/replays/levelN-<idea>.json).
Every level from BEFORE on moves up: its map, stored solution and replays
are renamed (with git when the root is a checkout), and the names that spell
a level's number in the tests, benchmarks, scripts and docs ("Level 9",
level9-platform, level_9.tmj, level9.json) follow. What the tool cannot know
(a bare number in a table of cases, a test named after a level's number, the
docs' prose) it lists afterwards for a person to read, with --dry-run
changing nothing at all.

The players' saves name levels by number too (the level reached, the level
last opened, each level's best stars): the tool prints the table from old
numbers to new that a save made before the renumbering must be moved by."""
import argparse
import os
import re
import subprocess
import sys

TEXT_DIRS = ["tests", "bench", "scripts", "docs", "src", "tools", ".ci"]
# The engine and its tests name levels of their own fixtures, not the game's.
TEXT_FILES = ["README.md"]
TEXT_EXT = {".cpp", ".h", ".md", ".sh", ".py", ".json", ".mjs", ".js", ".txt", ".cmake"}
SKIP_DIRS = {"fixtures/replays", "fixtures/maps", "platform"}
# Tests of the level tools, whose fixtures number levels of their own.
SKIP_FILES = {"tests/levels/convert_test.py", "tests/levels/renumber_test.py", "tools/levelmap/renumber.py",
              # tests that number levels of content they make themselves
              "tests/designer/MapPlayTest.cpp", "tests/player/AimHintTest.cpp", "tests/round/LevelManagerTest.cpp",
              "tests/services/GameAnalyticsManagerTest.cpp"}


def parse_insertions(args):
    out = []
    for a in args:
        if "@" not in a:
            sys.exit(f"{a}: expected MAP@BEFORE (the new map and the level it comes before)")
        path, before = a.rsplit("@", 1)
        if not before.isdigit() or int(before) < 1:
            sys.exit(f"{a}: BEFORE is a level number from 1")
        out.append((path, int(before)))
    return out


def mapping(count, insertions):
    """Old number -> new number, and each insertion's new number."""
    befores = [b for _, b in insertions]
    old_to_new = {n: n + sum(1 for b in befores if b <= n) for n in range(1, count + 1)}
    placed = []
    for i, (path, before) in enumerate(insertions):
        earlier_same = sum(1 for _, b in insertions[:i] if b == before)
        placed.append((path, before + sum(1 for b in befores if b < before) + earlier_same))
    return old_to_new, placed


def level_count(root):
    pattern = re.compile(r"^level_(\d+)\.tmj$")
    numbers = sorted(int(m.group(1)) for f in os.listdir(os.path.join(root, "content/levels")) if (m := pattern.match(f)))
    if numbers != list(range(1, len(numbers) + 1)):
        sys.exit("content/levels: the maps are not numbered 1, 2, 3... without a gap")
    return len(numbers)


class Mover:
    def __init__(self, root, dry):
        self.root, self.dry = root, dry
        self.git = os.path.isdir(os.path.join(root, ".git")) or os.path.isfile(os.path.join(root, ".git"))

    def move(self, src, dst):
        print(f"  {src} -> {dst}")
        if self.dry:
            return
        if self.git:
            subprocess.run(["git", "-C", self.root, "mv", src, dst], check=True)
        else:
            os.rename(os.path.join(self.root, src), os.path.join(self.root, dst))

    def move_map(self, src, dst):
        """Moves a map to another folder, its relative paths (templates, pictures)
        rewritten to lead from there to the same files."""
        self.move(src, dst)
        if self.dry:
            return
        old_dir, new_dir = os.path.dirname(os.path.join(self.root, src)), os.path.dirname(os.path.join(self.root, dst))
        if old_dir == new_dir:
            return
        path = os.path.join(self.root, dst)
        with open(path, encoding="utf-8") as f:
            text = f.read()

        def rebase(m):
            target = os.path.normpath(os.path.join(old_dir, m.group(1)))
            return '"' + os.path.relpath(target, new_dir) + '"' if os.path.exists(target) else m.group(0)

        with open(path, "w", encoding="utf-8") as f:
            f.write(re.sub(r'"(\.\./[^"]*)"', rebase, text))
        if self.git:
            subprocess.run(["git", "-C", self.root, "add", dst], check=True)

    def copy(self, src, dst):
        print(f"  {src} => {dst}")
        if self.dry:
            return
        with open(os.path.join(self.root, src), "rb") as f:
            data = f.read()
        with open(os.path.join(self.root, dst), "wb") as f:
            f.write(data)
        if self.git:
            subprocess.run(["git", "-C", self.root, "add", dst], check=True)


def level_files(root, n):
    files = [f"content/levels/level_{n}.tmj"]
    if os.path.exists(os.path.join(root, f"content/solutions/level{n}.json")):
        files.append(f"content/solutions/level{n}.json")
    replays = os.path.join(root, "tests/fixtures/replays")
    files += [f"tests/fixtures/replays/{f}" for f in sorted(os.listdir(replays)) if re.match(rf"^level{n}-", f)]
    return files


def renamed(path, old, new):
    base = os.path.basename(path)
    base = re.sub(rf"^level_{old}\.tmj$", f"level_{new}.tmj", base)
    base = re.sub(rf"^level{old}\.json$", f"level{new}.json", base)
    base = re.sub(rf"^level{old}-", f"level{new}-", base)
    return os.path.join(os.path.dirname(path), base)


# Names that spell a level's number, each with the number as its one group.
NAME_PATTERNS = [
    re.compile(r'(?<="Level )(\d+)(?=")'),
    re.compile(r"(?<=Level%20)(\d+)(?![\d])"),  # in a URL
    re.compile(r"(?<=\blevel)(\d+)(?=-[a-z])"),
    re.compile(r"(?<=\blevel_)(\d+)(?=\.tmj)"),
    re.compile(r"(?<=\blevel)(\d+)(?=\.json)"),
]
# What a person should read: a level's number the patterns above do not change.
LOOSE = re.compile(r"\bLevel ?(\d+)\b|Case\{(\d+),")


def text_files(root):
    for d in TEXT_DIRS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, d)):
            rel = os.path.relpath(dirpath, os.path.join(root, d))
            dirnames[:] = [x for x in dirnames if os.path.join(rel, x).lstrip("./") not in SKIP_DIRS and x != "build"]
            for f in filenames:
                if os.path.relpath(os.path.join(dirpath, f), root) in SKIP_FILES:
                    continue
                if os.path.splitext(f)[1] in TEXT_EXT:
                    yield os.path.join(dirpath, f)
    for f in TEXT_FILES:
        yield os.path.join(root, f)


def rewrite_names(root, old_to_new, dry):
    def sub(m):
        n = int(m.group(1))
        return str(old_to_new.get(n, n))

    left = []
    for path in text_files(root):
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
        except (UnicodeDecodeError, FileNotFoundError):
            continue
        new = text
        for p in NAME_PATTERNS:
            new = p.sub(sub, new)
        if new != text:
            print(f"  names in {os.path.relpath(path, root)}")
            if not dry:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(new)
        for i, line in enumerate(text.split("\n"), 1):
            named = {m.start(1) for p in NAME_PATTERNS for m in p.finditer(line)}
            for m in LOOSE.finditer(line):
                group = 1 if m.group(1) else 2
                n = int(m.group(group))
                if old_to_new.get(n, n) != n and m.start(group) not in named:
                    left.append(f"{os.path.relpath(path, root)}:{i}: {line.strip()[:120]}")
                    break
    return left


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
    ap.add_argument("--dry-run", action="store_true")
    ap.add_argument("insertions", nargs="+")
    a = ap.parse_args()
    root = os.path.abspath(a.root)
    insertions = parse_insertions(a.insertions)
    count = level_count(root)
    for path, before in insertions:
        if not os.path.isfile(os.path.join(root, path)):
            sys.exit(f"{path}: no such map")
        if not os.path.isfile(os.path.join(root, path[: -len(".tmj")] + ".solution.json")):
            sys.exit(f"{path}: no solution beside it ({os.path.basename(path)[:-4]}.solution.json)")
        if before > count:
            sys.exit(f"{path}@{before}: there is no level {before} (the last is {count})")
    old_to_new, placed = mapping(count, insertions)

    mover = Mover(root, a.dry_run)
    print("levels moved up:")
    moves = [(f, renamed(f, n, old_to_new[n])) for n in range(count, 0, -1) if old_to_new[n] != n
             for f in level_files(root, n)]
    # Through names of their own first, so that no move lands on a file still to move.
    for src, dst in moves:
        mover.move(src, dst + ".renumbering")
    for src, dst in moves:
        mover.move(dst + ".renumbering", dst)
    print("levels put in:")
    for path, n in placed:
        idea = re.sub(r"^level_", "", os.path.basename(path)[: -len(".tmj")])
        solution = path[: -len(".tmj")] + ".solution.json"
        mover.move_map(path, f"content/levels/level_{n}.tmj")
        mover.copy(solution, f"tests/fixtures/replays/level{n}-{idea}.json")
        mover.move(solution, f"content/solutions/level{n}.json")
    print("names rewritten:")
    left = rewrite_names(root, old_to_new, a.dry_run)
    print("the saves' table (old level -> new level, from the first that moves):")
    first = min(n for n in old_to_new if old_to_new[n] != n)
    print("  " + ", ".join(f"{n}->{old_to_new[n]}" for n in range(first, count + 1)))
    if left:
        print(f"{len(left)} lines name a level's number in a way only a person can judge:")
        for line in left:
            print("  " + line)


if __name__ == "__main__":
    main()
