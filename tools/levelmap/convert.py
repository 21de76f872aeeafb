#!/usr/bin/env python3
"""Makes each level its map alone. Rerunnable: a second run finds nothing to do.

    tools/levelmap/convert.py [--content DIR] [--check] [settings] [sizes]

settings  moves each level's config asset (resources/Configs/LevelConfigs/Level N.json)
          into map properties of levels/level_N.tmj, then removes the asset, the
          one-line scene file scenes/Level N.scene.json, the level lines of
          project.json's scenes and its Level config folder entry. The asset's
          values go over those the map sets (an asset brought back by a merge is
          the newer word), and a value equal to the game's default is not
          written (the map's own is removed).
sizes     removes a SpriteRenderer size set on a map object when it equals the
          object's outline, which the game draws it at anyway, so that resizing
          the object in Tiled resizes its picture too.

With neither, both run. --check changes nothing, lists what would change and
exits 1 when anything would. Only map properties and sprite sizes are edited;
each map keeps the layout it was saved in. A file the tool cannot convert
safely (a scene file with more than the level base and the map, a config field
it does not know) is named and left as it is, with exit status 2."""
import argparse
import importlib.util
import json
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# Config field -> (map property, Tiled type, the game's default).
SETTINGS = {
    ("playerSettings", "bulletQuantity"): ("bullets", "int", 10),
    ("playerSettings", "ricochetQuantity"): ("ricochets", "int", 30),
    ("playerSettings", "bulletSpeed"): ("bulletSpeed", "int", 5),
    ("playerSettings", "firstHoldThresholdTime"): ("firstHoldTime", "float", 2.0),
    ("enemySettings", "shooterBulletSpeed"): ("enemyBulletSpeed", "float", 10.0),
    ("enemySettings", "shooterShootingInterval"): ("enemyShootInterval", "float", 0.0),
    ("enemySettings", "reactionCounter"): ("enemyReactionTime", "float", 2.0),
    ("miscSettings", "background"): ("background", "file", None),
}
CONFIG_FOLDER = "resources/Configs/LevelConfigs"
LEVEL_BASE = "scenes/fragments/LevelBase.fragment.json"
# A map's level number from its file name, as the game reads it.
MAP_NAME = re.compile(r"^level[_\- ]?(\d{1,9})$", re.IGNORECASE)


def _formatter():
    spec = importlib.util.spec_from_file_location("format_json", os.path.join(ROOT, "tools", "format-json.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


FORMAT = _formatter()


class Content:
    def __init__(self, folder, check):
        self.folder = folder
        self.check = check
        self.changes = []
        self.problems = []

    def path(self, *parts):
        return os.path.join(self.folder, *parts)

    def shown(self, path):
        return os.path.relpath(path, self.folder)

    def change(self, path, what):
        self.changes.append(f"{self.shown(path)}: {what}")

    def problem(self, path, what):
        self.problems.append(f"{self.shown(path)}: {what}")

    def write(self, path, text):
        if not self.check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)

    def remove(self, path, what):
        self.change(path, what)
        if not self.check:
            os.remove(path)

    def project(self):
        with open(self.path("project.json"), encoding="utf-8") as f:
            return json.load(f)

    def pixels_per_unit(self):
        return float(self.project().get("pixelsPerUnit", 100))

    def level_maps(self):
        """Level number -> map path, for every numbered map of the levels folder."""
        folder = self.path(self.project().get("paths", {}).get("levels", "levels"))
        maps = {}
        for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            stem, ext = os.path.splitext(name)
            match = MAP_NAME.match(stem)
            if ext == ".tmj" and match:
                maps.setdefault(int(match.group(1)), os.path.join(folder, name))
        return maps


class Map:
    """A map file, rewritten in the layout it was read in."""

    def __init__(self, path):
        self.path = path
        with open(path, encoding="utf-8") as f:
            self.text = f.read()
        self.json = json.loads(self.text)

    def dumped(self):
        newline = "\n" if self.text.endswith("\n") else ""
        tiled = json.dumps(json.loads(self.text), indent=1, ensure_ascii=False)
        if tiled + newline == self.text:
            return json.dumps(self.json, indent=1, ensure_ascii=False) + newline
        return FORMAT.formatted(json.dumps(self.json))

    def save(self, content):
        text = self.dumped()
        if text != self.text:
            content.write(self.path, text)
            self.text = text


def level_number(name):
    """The number an asset name stands for: every "Level" removed, blanks trimmed."""
    rest = name.replace("Level", "").strip(" \t")
    return int(rest) if re.fullmatch(r"[+-]?\d+", rest) else None


def config_properties(content, config, map_path):
    """The map properties a config asset stands for, by name; None for a value the game's default, and None in
    place of the whole when the asset holds what the tool does not know or a value of the wrong type."""
    properties = {}
    if not isinstance(config, dict):
        return None
    for group, fields in config.items():
        if not isinstance(fields, dict):
            return None
        for field, value in fields.items():
            if (group, field) not in SETTINGS:
                return None
            name, kind, default = SETTINGS[(group, field)]
            number = isinstance(value, (int, float)) and not isinstance(value, bool)
            if value is None or value == default:
                properties[name] = None
            elif kind == "int" and number and float(value).is_integer():
                properties[name] = {"name": name, "type": "int", "value": int(value)}
            elif kind == "float" and number:
                properties[name] = {"name": name, "type": "float", "value": float(value)}
            elif kind == "file" and isinstance(value, str) and value:
                relative = os.path.relpath(content.path(value), os.path.dirname(map_path)).replace(os.sep, "/")
                properties[name] = {"name": name, "type": "file", "value": relative}
            else:
                return None
    return properties


def move_settings(content):
    project = content.project()
    folder = CONFIG_FOLDER
    for entry in project.get("configAssets", []):
        if entry.get("type") == "Level":
            folder = entry.get("folder", folder)
    maps = content.level_maps()
    config_dir = content.path(folder)
    kept = False
    for name in sorted(os.listdir(config_dir)) if os.path.isdir(config_dir) else []:
        path = os.path.join(config_dir, name)
        stem, ext = os.path.splitext(name)
        if ext != ".json":
            kept = True
            continue
        number = level_number(stem)
        if number is None or number not in maps:
            content.problem(path, f"no map of level {number} to move it into" if number is not None else
                            "its name holds no level number")
            kept = True
            continue
        try:
            with open(path, encoding="utf-8") as f:
                config = json.load(f)
        except json.JSONDecodeError as e:
            content.problem(path, f"not valid JSON: {e}")
            kept = True
            continue
        level_map = Map(maps[number])
        properties = config_properties(content, config, level_map.path)
        if properties is None:
            content.problem(path, "holds a field this tool does not know, or a value of the wrong type; move it by hand")
            kept = True
            continue
        # The asset is what the level played with: its values go over the map's.
        existing = level_map.json.get("properties", [])
        before = {p.get("name"): p for p in existing}
        said = [f"{n} = {p['value']}" for n, p in properties.items() if p is not None and before.get(n) != p]
        said += [f"{n} back to its default" for n, p in properties.items() if p is None and n in before]
        if said:
            wanted = [p for p in existing if p.get("name") not in properties]
            wanted += [p for p in properties.values() if p is not None]
            level_map.json["properties"] = sorted(wanted, key=lambda p: p.get("name", ""))
            content.change(level_map.path, "sets " + ", ".join(said))
            level_map.save(content)
        content.remove(path, f"moved into {content.shown(level_map.path)}")
    if not kept and os.path.isdir(config_dir) and not content.check:
        # The empty folders it leaves say nothing.
        os.removedirs(config_dir)
    remove_scene_files(content, project, maps)
    tidy_project(content, project, maps, folder, kept)


def remove_scene_files(content, project, maps):
    scenes = content.path(project.get("paths", {}).get("scenes", "scenes"))
    base = project.get("paths", {}).get("levelBase", LEVEL_BASE)
    levels_dir = project.get("paths", {}).get("levels", "levels")
    for number, map_path in sorted(maps.items()):
        path = os.path.join(scenes, f"Level {number}.scene.json")
        if not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8") as f:
            try:
                scene = json.load(f)
            except json.JSONDecodeError:
                scene = None
        own_map = f"{levels_dir}/{os.path.basename(map_path)}"
        if scene != {"include": [base], "map": own_map}:
            content.problem(path, f"holds more than the level base and {own_map}; move what it adds into the map")
            continue
        content.remove(path, f"the level is built from {own_map}")


def tidy_project(content, project, maps, folder, kept):
    text = open(content.path("project.json"), encoding="utf-8").read()
    names = {f"Level {n}" for n in maps}
    scenes = project.get("scenes", [])
    left = [s for s in scenes if s not in names]
    changed = dict(project)
    if left != scenes:
        changed["scenes"] = left
        content.change(content.path("project.json"), "the levels leave the scenes: their maps list them")
    if not kept and "configAssets" in project:
        entries = [e for e in project["configAssets"] if not (e.get("type") == "Level" and e.get("folder") == folder)]
        if entries != project["configAssets"]:
            content.change(content.path("project.json"), f"no Level config assets in {folder}")
            if entries:
                changed["configAssets"] = entries
            else:
                del changed["configAssets"]
    if changed != project:
        content.write(content.path("project.json"), edited_project(text, changed))


def edited_project(text, changed):
    """The project file with only the changed keys rewritten, so that the rest keeps its layout."""
    for key in ("scenes", "configAssets"):
        match = re.search(r'(,\s*)?"' + key + r'"\s*:\s*\[', text)
        if not match:
            continue
        # The array's end: the first place after its start where it parses whole.
        start = match.end() - 1
        end = next((i + 1 for i in range(start, len(text)) if text[i] == "]" and _parses(text[start:i + 1])), None)
        if end is None:
            continue
        if key in changed:
            text = text[:start] + json.dumps(changed[key]) + text[end:]
        else:
            text = text[:match.start()] + ("" if match.group(1) else "") + text[end:]
    if json.loads(text) != changed:
        return FORMAT.formatted(json.dumps(changed))
    return text


def _parses(text):
    try:
        json.loads(text)
        return True
    except json.JSONDecodeError:
        return False


def outline(obj, ppu):
    """The size the game gives a map object's picture when none is set, in world units: that of a box or an
    ellipse; None for points, polygons, text and tiles (whose template may hold the tile)."""
    if any(k in obj for k in ("polygon", "polyline", "text", "gid", "template")) or obj.get("point"):
        return None
    width, height = obj.get("width", 0), obj.get("height", 0)
    if not width or not height:
        return None
    return (width / ppu, height / ppu)


def drop_size(obj, ppu):
    """Removes the object's SpriteRenderer size when it equals its outline; True when it did."""
    size = outline(obj, ppu)
    properties = obj.get("properties")
    if size is None or not isinstance(properties, list):
        return False
    for i, p in enumerate(properties):
        if p.get("name") == "SpriteRenderer" and isinstance(p.get("value"), dict) and same_size(
                p["value"].get("size"), size):
            del p["value"]["size"]
            if not p["value"]:
                del properties[i]
            break
    else:
        return False
    if not properties:
        del obj["properties"]
    return True


def same_size(value, size):
    """Whether a size set by hand is the outline as the game holds it (in single precision), so drawn the same."""
    return (isinstance(value, dict) and set(value) == {"x", "y"} and
            all(isinstance(value[k], (int, float)) and not isinstance(value[k], bool) for k in "xy") and
            _single(value["x"]) == _single(size[0]) and _single(value["y"]) == _single(size[1]))


def _single(number):
    return struct.unpack("f", struct.pack("f", number))[0]


def objects(layers):
    for layer in layers if isinstance(layers, list) else []:
        if not isinstance(layer, dict):
            continue
        yield from (o for o in layer.get("objects", []) if isinstance(o, dict))
        yield from objects(layer.get("layers"))


def drop_sizes(content):
    project_ppu = content.pixels_per_unit()
    folder = content.path(content.project().get("paths", {}).get("levels", "levels"))
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if not name.endswith(".tmj"):
            continue
        level_map = Map(os.path.join(folder, name))
        ppu = project_ppu
        for p in level_map.json.get("properties", []):
            if p.get("name") == "pixelsPerUnit" and isinstance(p.get("value"), (int, float)) and p["value"] > 0:
                ppu = float(p["value"])
        dropped = sum(drop_size(o, ppu) for o in objects(level_map.json.get("layers")))
        if dropped:
            content.change(level_map.path, f"{dropped} sprite sizes equal to their outlines go")
            level_map.save(content)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", default=os.path.join(ROOT, "content"))
    parser.add_argument("--check", action="store_true", help="change nothing; exit 1 when anything would change")
    parser.add_argument("modes", nargs="*", metavar="settings|sizes")
    args = parser.parse_args(argv)
    for mode in args.modes:
        if mode not in ("settings", "sizes"):
            parser.error(f"unknown mode '{mode}' (settings, sizes)")
    modes = args.modes or ["settings", "sizes"]
    content = Content(args.content, args.check)
    if "settings" in modes:
        move_settings(content)
    if "sizes" in modes:
        drop_sizes(content)
    for line in content.changes:
        print(("would change " if args.check else "") + line)
    for line in content.problems:
        print("left as it is: " + line, file=sys.stderr)
    if content.problems:
        return 2
    return 1 if args.check and content.changes else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
