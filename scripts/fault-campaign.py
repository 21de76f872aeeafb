#!/usr/bin/env python3
"""Plants faults one at a time and reports which ones the tests catch.

The faults come from a list (scripts/fault-campaign.txt by default), each an
exact text of one file, its replacement and the tests that should fail:

    @ src/startup/VersionChecker.cpp :: VersionChecker
    - it->get<double>() > 120
    + it->get<double>() > 1200

Several '-' (or '+') lines in a row make a text of several lines. The text
must occur exactly once in the file. Every fault is planted in a
clone of the committed HEAD (a git worktree under /tmp, removed at the end),
which is built and whose matching tests run (ctest -R); the working tree is
never touched. A fault is caught when its build or a matching test fails.

    scripts/fault-campaign.py                 # every fault of the list
    scripts/fault-campaign.py --only 12,40-45 # some of them, by number
    scripts/fault-campaign.py --check         # only that every entry applies

Exit status: 0 when every fault was caught, 1 when one survived, 2 for a
broken list or a clone whose own tests fail.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

HERE = Path(__file__).resolve().parent
REPO = HERE.parent


@dataclass
class Fault:
    number: int
    line: int  # in the list
    file: str
    tests: str
    text: str
    replacement: str


def read_list(path):
    faults, errors = [], []
    current = None
    for n, raw in enumerate(path.read_text().splitlines(), 1):
        line = raw.rstrip("\n")
        if not line.strip() or line.startswith("#"):
            continue
        if line.startswith("@ "):
            head = line[2:]
            if " :: " not in head:
                errors.append(f"{path}:{n}: '@ FILE :: TESTS' expected")
                current = None
                continue
            file, tests = (part.strip() for part in head.split(" :: ", 1))
            current = Fault(len(faults) + 1, n, file, tests, None, None)
            faults.append(current)
        elif line.startswith("- ") or line == "-":
            # Several '-' lines in a row are one text of several lines.
            if current is None or current.replacement is not None:
                errors.append(f"{path}:{n}: a '-' line belongs after an '@' line or another '-' line")
                continue
            current.text = line[2:] if current.text is None else current.text + "\n" + line[2:]
        elif line.startswith("+ ") or line == "+":
            if current is None or current.text is None:
                errors.append(f"{path}:{n}: a '+' line belongs after a '-' line or another '+' line")
                continue
            current.replacement = line[2:] if current.replacement is None else current.replacement + "\n" + line[2:]
        else:
            errors.append(f"{path}:{n}: a line must start with '@ ', '- ', '+ ' or '#'")
    for f in faults:
        if f.text is None or f.replacement is None:
            errors.append(f"{path}:{f.line}: fault {f.number} needs a '-' and a '+' line")
        elif f.text == f.replacement:
            errors.append(f"{path}:{f.line}: fault {f.number} replaces its text with itself")
    return faults, errors


def parse_only(spec, count):
    chosen = set()
    for part in spec.split(","):
        if not part:
            continue
        m = re.fullmatch(r"(\d+)(?:-(\d+))?", part)
        if not m:
            raise SystemExit(f"--only: '{part}' is not a number or a range")
        a, b = int(m.group(1)), int(m.group(2) or m.group(1))
        chosen.update(range(a, b + 1))
    return [n for n in sorted(chosen) if 1 <= n <= count]


def check_applies(faults, root):
    errors = []
    for f in faults:
        path = root / f.file
        if not path.is_file():
            errors.append(f"fault {f.number} (line {f.line}): no file {f.file}")
            continue
        found = path.read_text().count(f.text)
        if found != 1:
            errors.append(f"fault {f.number} (line {f.line}): its text occurs {found} times in {f.file}")
    return errors


def describe(f):
    def short(text):
        return " / ".join(part.strip() for part in text.splitlines())
    return f"{f.file}: '{short(f.text)}' -> '{short(f.replacement)}'"


def run(cmd, cwd, log, timeout=None):
    with open(log, "a") as out:
        out.write(f"\n$ {' '.join(cmd)}\n")
        out.flush()
        try:
            return subprocess.run(cmd, cwd=cwd, stdout=out, stderr=subprocess.STDOUT, timeout=timeout).returncode
        except subprocess.TimeoutExpired:
            out.write("(timed out)\n")
            return 124


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--list", type=Path, default=HERE / "fault-campaign.txt")
    parser.add_argument("--only", default="", help="fault numbers: 3,7,10-20")
    parser.add_argument("--jobs", type=int, default=4, help="build and test jobs (default 4)")
    parser.add_argument("--check", action="store_true", help="only check that every fault applies to HEAD")
    parser.add_argument("--keep", action="store_true", help="keep the clone and its build afterwards")
    args = parser.parse_args()

    faults, errors = read_list(args.list)
    if not errors:
        head = subprocess.run(["git", "rev-parse", "HEAD"], cwd=REPO, capture_output=True, text=True).stdout.strip()
        clone = Path(tempfile.mkdtemp(prefix="bankshot-faults-"))
        subprocess.run(["git", "worktree", "add", "--detach", str(clone), head], cwd=REPO, check=True,
                       capture_output=True)
    else:
        clone = None
    try:
        if clone:
            errors += check_applies(faults, clone)
        if errors:
            print("\n".join(errors), file=sys.stderr)
            return 2
        chosen = parse_only(args.only, len(faults)) if args.only else [f.number for f in faults]
        if args.check:
            print(f"{len(faults)} faults, each applies once to {head[:12]}")
            return 0
        return campaign(faults, chosen, clone, head, args.jobs)
    finally:
        if clone and not args.keep:
            subprocess.run(["git", "worktree", "remove", "--force", str(clone)], cwd=REPO, capture_output=True)
            shutil.rmtree(clone, ignore_errors=True)
        elif clone:
            print(f"kept: {clone}")


def campaign(faults, chosen, clone, head, jobs):
    log = clone / "campaign.log"
    env_base = dict(os.environ, CCACHE_BASEDIR=str(clone))
    os.environ.update(env_base)
    build = clone / "build"
    print(f"building the clone of {head[:12]} in {clone} (log: {log})", flush=True)
    if run(["cmake", "-S", ".", "-B", "build", "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], clone, log) or \
            run(["cmake", "--build", "build", "-j", str(jobs)], clone, log):
        print("the clone does not build as it is; see the log", file=sys.stderr)
        return 2
    # A pattern that names no test would let every fault under it survive unseen.
    listed = subprocess.run(["ctest", "--test-dir", str(build), "-N"], capture_output=True, text=True).stdout
    names = re.findall(r"Test\s+#\d+: (\S+)", listed)
    for n in chosen:
        f = faults[n - 1]
        if not any(re.search(f.tests, name) for name in names):
            print(f"fault {n} (line {f.line}): no test matches '{f.tests}'", file=sys.stderr)
            return 2

    caught, survived = [], []
    started = time.monotonic()
    for n in chosen:
        f = faults[n - 1]
        path = clone / f.file
        original = path.read_text()
        path.write_text(original.replace(f.text, f.replacement, 1))
        t = time.monotonic()
        try:
            if run(["cmake", "--build", "build", "-j", str(jobs)], clone, log):
                verdict = "caught (does not build)"
            elif run(["ctest", "--test-dir", "build", "-R", f.tests, "-j", str(jobs), "--timeout", "300"], clone,
                     log):
                verdict = "caught"
            else:
                verdict = "SURVIVED"
        finally:
            path.write_text(original)
        (survived if verdict == "SURVIVED" else caught).append(f)
        print(f"{n:3} {verdict:24} {time.monotonic() - t:5.0f}s  {describe(f)}", flush=True)

    total = len(caught) + len(survived)
    print(f"\n{len(caught)} of {total} faults caught ({100 * len(caught) / max(total, 1):.1f} %), "
          f"{len(survived)} survived, in {(time.monotonic() - started) / 60:.0f} min")
    for f in survived:
        print(f"  survived {f.number} (line {f.line}): {describe(f)}")
    # The clone's last build holds the last fault's objects: rebuild it whole
    # once so that a kept clone matches HEAD.
    run(["cmake", "--build", "build", "-j", str(jobs)], clone, log)
    return 1 if survived else 0


if __name__ == "__main__":
    sys.exit(main())
