#!/usr/bin/env python3
"""Makes the Tiled side of the props from their game templates: one object
template (content/tiled/NAME.tj) for every template in content/templates with
a "tiled" block, and the image tileset content/tiled/props.tsj of their
pictures. Writes the files in place:

    tools/tiled/tiled-files.py [--content content]

With --check it changes nothing and exits 1 when a file differs from what the
templates make (or is left over from a template that is gone).

A template offers itself to Tiled with the fields worth changing in a level
and the type Tiled edits each with (int, float, bool or string):

    "tiled": {"properties": {"SimpleBarrel._addforce": "float"}}

The values come from the template's own fields, so Tiled shows the game's
defaults. The picture is the template's first sprite (the root's, then its
children's in order), drawn at the sprite's size when the template sets one,
else at the picture's own size (the size is written only then: Tiled draws
a tile object without one at its picture's size)."""
import argparse
import importlib.util
import json
import os
import re
import sys

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TILESET = "props.tsj"
TILED_TYPES = {"int", "float", "bool", "string"}


def _json_formatter():
    spec = importlib.util.spec_from_file_location("format_json", os.path.join(TOOLS, "format-json.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.formatted


formatted = _json_formatter()


class TemplateError(Exception):
    pass


def first_sprite(obj):
    for component in obj.get("components", []):
        if component.get("type") == "SpriteRenderer" and "sprite" in component.get("fields", {}):
            return component["fields"]
    for child in obj.get("children", []):
        found = first_sprite(child)
        if found:
            return found
    return None


def picture_size(path):
    try:
        with open(path, encoding="utf-8") as f:
            head = f.read(2000)
    except OSError as e:
        raise TemplateError(f"cannot read its picture: {e.strerror}: {path}")
    tag = re.search(r"<svg\b[^>]*>", head)
    sizes = [re.search(r'\b%s="([0-9.]+)(px)?"' % key, tag.group(0)) if tag else None for key in ("width", "height")]
    if not all(sizes):
        raise TemplateError(f"{path}: the picture states no width and height in pixels")
    return [round(float(s.group(1))) for s in sizes]


def fits(kind, value):
    if kind == "bool":
        return isinstance(value, bool)
    if kind == "string":
        return isinstance(value, str)
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        return False
    return kind == "float" or float(value).is_integer()


def tiled_property(template, name, kind):
    component, _, field = name.partition(".")
    if kind not in TILED_TYPES:
        raise TemplateError(f"{name}: Tiled has no property type {kind!r} (int, float, bool or string)")
    for c in template.get("components", []):
        if c.get("type") == component and field in c.get("fields", {}):
            value = c["fields"][field]
            if not fits(kind, value):
                raise TemplateError(f"{name}: the template's value {json.dumps(value)} is not a Tiled {kind}")
            if kind == "int":
                value = int(value)
            return {"name": name, "type": kind, "value": value}
    raise TemplateError(f"{name}: the template sets no field {field!r} on a {component} of its root")


def load_templates(content, problems):
    folder = os.path.join(content, "templates")
    found = []
    for file in sorted(os.listdir(folder)):
        if not file.endswith(".template.json"):
            continue
        try:
            with open(os.path.join(folder, file), encoding="utf-8") as f:
                template = json.load(f)
        except json.JSONDecodeError as e:
            problems.append(f"templates/{file}: not valid JSON: {e}")
            continue
        if isinstance(template, dict) and "tiled" in template:
            found.append((file, template))
    return found


def make_files(content, old_tileset):
    """Returns {file name in content/tiled: text} and the problems found."""
    problems = []
    pixels_per_unit = 100
    project = os.path.join(content, "project.json")
    if os.path.isfile(project):
        with open(project, encoding="utf-8") as f:
            pixels_per_unit = json.load(f).get("pixelsPerUnit", 100)
    # A tile keeps its id once given: a map saved by Tiled may name it (a flipped instance stores its gid).
    ids = {t["image"]: t["id"] for t in (old_tileset or {}).get("tiles", [])}
    tiles = {}
    templates = {}
    for file, template in load_templates(content, problems):
        name = template.get("name", file[: -len(".template.json")])
        try:
            tiled = template["tiled"]
            if not isinstance(tiled, dict) or set(tiled) - {"properties"}:
                raise TemplateError('"tiled" holds only "properties"')
            if not isinstance(tiled.get("properties", {}), dict):
                raise TemplateError('"tiled": "properties" maps a field to its Tiled type')
            sprite = first_sprite(template)
            if not sprite:
                raise TemplateError("no sprite to show in Tiled")
            image = "../" + sprite["sprite"]
            natural = picture_size(os.path.join(content, sprite["sprite"]))
            size = [round(v * pixels_per_unit) for v in sprite["size"]] if "size" in sprite else natural
            properties = [tiled_property(template, p, k) for p, k in tiled.get("properties", {}).items()]
        except TemplateError as e:
            problems.append(f"templates/{file}: {e}")
            continue
        if image not in tiles:
            tiles[image] = {"image": image, "imagewidth": natural[0], "imageheight": natural[1]}
        obj = {"name": name, "type": name, "image": image}
        # Tiled draws a tile object without a size at its picture's size.
        if size != natural:
            obj.update(width=size[0], height=size[1])
        if properties:
            obj["properties"] = properties
        templates[name + ".tj"] = obj
    for image in tiles:
        if image not in ids:
            ids[image] = max(ids.values(), default=-1) + 1
    files = {}
    for file, obj in templates.items():
        obj = dict(obj, gid=ids[obj.pop("image")] + 1)
        order = ["name", "type", "gid", "width", "height", "properties"]
        obj = {k: obj[k] for k in order if k in obj}
        tj = {"type": "template", "tileset": {"firstgid": 1, "source": TILESET}, "object": obj}
        files[file] = formatted(json.dumps(tj))
    tile_list = sorted(({"id": ids[i], **t} for i, t in tiles.items()), key=lambda t: t["id"])
    tileset = {
        "type": "tileset",
        "version": "1.8",
        "tiledversion": "1.8.2",
        "name": "props",
        "tilewidth": max((t["imagewidth"] for t in tile_list), default=1),
        "tileheight": max((t["imageheight"] for t in tile_list), default=1),
        "tilecount": len(tile_list),
        "columns": 0,
        "margin": 0,
        "spacing": 0,
        # The game puts a prop at the object's point: Tiled hangs the picture there too.
        "objectalignment": "center",
        "grid": {"orientation": "orthogonal", "width": 1, "height": 1},
        "tiles": tile_list,
    }
    files[TILESET] = formatted(json.dumps(tileset))
    return files, problems


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--content", default=os.path.join(os.path.dirname(TOOLS), "content"))
    parser.add_argument("--check", action="store_true", help="change nothing; exit 1 when a file is not as made")
    args = parser.parse_args(argv)
    out = os.path.join(args.content, "tiled")
    old = None
    if os.path.isfile(os.path.join(out, TILESET)):
        with open(os.path.join(out, TILESET), encoding="utf-8") as f:
            old = json.load(f)
    files, problems = make_files(args.content, old)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        return 2
    present = {f for f in os.listdir(out) if f.endswith(".tj") or f == TILESET} if os.path.isdir(out) else set()
    status = 0
    for file in sorted(present - set(files)):
        if args.check:
            print(f"tiled/{file}: no template makes it (run tools/tiled/tiled-files.py)")
            status = 1
        else:
            os.remove(os.path.join(out, file))
    for file, text in sorted(files.items()):
        path = os.path.join(out, file)
        current = None
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                current = f.read()
        if current == text:
            continue
        if args.check:
            what = "missing" if current is None else "differs from what its template makes"
            print(f"tiled/{file}: {what} (run tools/tiled/tiled-files.py)")
            status = 1
        else:
            os.makedirs(out, exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
