#!/usr/bin/env python3
"""Checks the content's Tiled project: the folders it shows are there, Tiled
opens its maps with their templates (whose pictures are tiles of the props'
art), and every stored command line, expanded as Tiled expands it, runs the
game's command on a map.

    check_tiled_project.py --program build/src/bankshot content/bankshot.tiled-project

The stored executable must be the build's game (%projectpath/../build/src/bankshot);
--program runs the game under test in its place, in a scratch working folder.
Exits 0 when all is well, 1 on a finding, 77 when Tiled is not installed."""
import argparse
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

COMMAND_KEYS = {"name", "command", "arguments", "workingDirectory", "enabled", "saveBeforeExecute", "showOutput",
                "shortcut"}
WANTED = ["Play this map", "Validate", "Solve", "Screenshot"]
findings = []


def finding(text):
    findings.append(text)
    print("FAIL: " + text)


def expand(text, variables, quote):
    # Tiled puts each value in double quotes on the command line, then splits it as a shell would.
    for name, value in variables.items():
        text = text.replace(name, '"' + value + '"' if quote else value)
    return text


def check_templates(project_dir):
    tiled_dir = os.path.join(project_dir, "tiled")
    for name in sorted(os.listdir(tiled_dir)):
        if not name.endswith(".tj"):
            continue
        template = json.load(open(os.path.join(tiled_dir, name)))
        obj = template["object"]
        source = template.get("tileset", {}).get("source")
        if "gid" not in obj or not source:
            finding(name + ": shows no picture (no tile of a tileset)")
            continue
        tileset = json.load(open(os.path.join(tiled_dir, source)))
        tile_id = obj["gid"] - template["tileset"]["firstgid"]
        tiles = {t["id"]: t for t in tileset["tiles"]}
        if tile_id not in tiles:
            finding(name + ": tile " + str(tile_id) + " is not in " + source)
            continue
        image = os.path.normpath(os.path.join(tiled_dir, tiles[tile_id]["image"]))
        if not os.path.isfile(image):
            finding(name + ": its picture " + image + " is missing")
        # The game places a prop at its point: Tiled must hang the picture there too.
        if tileset.get("objectalignment") != "center":
            finding(source + ": the pictures must be centred on the object's point")


def tiled_exports(project_dir, home):
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home, QT_QPA_PLATFORM="offscreen")
    levels = os.path.join(project_dir, "levels")
    for name in sorted(os.listdir(levels)):
        if not name.endswith(".tmj"):
            continue
        out = os.path.join(home, name)
        run = subprocess.run(["tiled", "--export-map", "--detach-templates", "json", os.path.join(levels, name), out],
                             env=env, capture_output=True, text=True, timeout=120)
        if run.returncode != 0 or not os.path.isfile(out):
            finding("Tiled cannot export " + name + ": " + run.stderr.strip())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("project")
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    if shutil.which("tiled") is None:
        print("SKIP: tiled is not installed")
        return 77
    project_file = os.path.abspath(args.project)
    project_dir = os.path.dirname(project_file)
    project = json.load(open(project_file))

    for folder in project.get("folders", []):
        if not os.path.isdir(os.path.join(project_dir, folder)):
            finding("the project shows a folder that is not there: " + folder)
    for folder in ["levels", "tiled", "art"]:
        if folder not in project.get("folders", []):
            finding("the project does not show " + folder)

    commands = {c.get("name"): c for c in project.get("commands", [])}
    if list(commands) != WANTED:
        finding("the commands are " + str(list(commands)) + ", not " + str(WANTED))
    if commands.get("Play this map", {}).get("shortcut") != "F5":
        finding("Play this map is not on F5")

    check_templates(project_dir)
    with tempfile.TemporaryDirectory(prefix="bankshot-tiled-project-") as scratch:
        home = os.path.join(scratch, "home")
        os.makedirs(home, mode=0o700)
        tiled_exports(project_dir, home)

        map_file = os.path.join(project_dir, "levels", "level_1.tmj")
        variables = {"%mapfile": map_file, "%mappath": os.path.dirname(map_file), "%projectpath": project_dir}
        game = os.path.normpath(os.path.join(project_dir, "..", "build", "src", "bankshot"))
        for name, command in commands.items():
            if set(command) != COMMAND_KEYS:
                finding(name + ": keys " + str(sorted(command)) + " are not Tiled's " + str(sorted(COMMAND_KEYS)))
                continue
            if not command["enabled"] or not command["saveBeforeExecute"] or not command["showOutput"]:
                finding(name + ": must be enabled, save the map first and show its output")
            line = shlex.split(expand(command["command"] + " " + command["arguments"], variables, True))
            if os.path.normpath(line[0]) != game:
                finding(name + ": runs " + line[0] + ", not the build's game " + game)
            workdir = expand(command["workingDirectory"], variables, False)
            if os.path.normpath(workdir) != os.path.dirname(os.path.dirname(game)):
                finding(name + ": runs in " + workdir + ", not the build folder")
            if "%mapfile" not in command["arguments"] and name != "Validate":
                finding(name + ": does not name the open map")
            argv = [args.program] + line[1:]
            if name == "Play this map":
                argv += ["--headless", "--seconds", "1"]  # a window cannot open here
            if name == "Solve":
                argv += ["--first", "--budget", "30"]  # a proof is enough here, not the whole search
            env = dict(os.environ, XDG_DATA_HOME=os.path.join(scratch, "data"))
            run = subprocess.run(argv, cwd=scratch, env=env, capture_output=True, text=True, timeout=240)
            print(name + ": " + " ".join(shlex.quote(a) for a in argv) + " -> " + str(run.returncode))
            if run.returncode != 0:
                finding(name + " failed (" + str(run.returncode) + "): " + (run.stderr or run.stdout).strip()[-2000:])
            if name == "Screenshot" and not os.path.isfile(os.path.join(scratch, "map-screenshot.png")):
                finding("Screenshot wrote no picture")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
