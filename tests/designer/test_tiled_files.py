#!/usr/bin/env python3
"""The Tiled files' tool on a small content folder: --check finds every kind
of drift, a bad "tiled" block is refused by name, and a tile keeps its id when
a new prop's picture joins the tileset."""
import io
import json
import os
import runpy
import sys
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "tiled", "tiled-files.py")
tool = runpy.run_path(TOOL)

SVG = '<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}"></svg>\n'


class TiledFilesTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.content = self.dir.name
        for folder in ("templates", "tiled", "art/props"):
            os.makedirs(os.path.join(self.content, folder))
        self.picture("crate.svg", 80, 90)
        self.picture("anchor.svg", 10, 10)
        self.template("Crate", {"push": 800, "count": 2, "on": True, "way": "Up"},
                      {"Crate.push": "float", "Crate.count": "int", "Crate.on": "bool", "Crate.way": "string"})

    def tearDown(self):
        self.dir.cleanup()

    def picture(self, name, w, h):
        with open(os.path.join(self.content, "art/props", name), "w") as f:
            f.write(SVG.format(w=w, h=h))

    def template(self, name, fields, properties, picture="crate.svg"):
        template = {
            "name": name,
            "components": [{"type": "SpriteRenderer", "fields": {"sprite": "art/props/" + picture}},
                           {"type": "Crate", "fields": fields}],
            "tiled": {"properties": properties},
        }
        with open(os.path.join(self.content, "templates", name + ".template.json"), "w") as f:
            json.dump(template, f)

    def run_tool(self, *args):
        out, err = io.StringIO(), io.StringIO()
        with redirect_stdout(out), redirect_stderr(err):
            status = tool["main"](["--content", self.content, *args])
        return status, out.getvalue() + err.getvalue()

    def tiled(self, name):
        with open(os.path.join(self.content, "tiled", name)) as f:
            return json.load(f)

    def test_made_files_pass_the_check_and_show_the_template_values(self):
        self.assertEqual(self.run_tool()[0], 0)
        self.assertEqual(self.run_tool("--check"), (0, ""))
        obj = self.tiled("Crate.tj")["object"]
        self.assertEqual((obj["type"], obj["gid"]), ("Crate", 1))
        self.assertNotIn("width", obj, "Tiled draws the picture at its own size")
        self.assertEqual(obj["properties"], [{"name": "Crate.push", "type": "float", "value": 800},
                                             {"name": "Crate.count", "type": "int", "value": 2},
                                             {"name": "Crate.on", "type": "bool", "value": True},
                                             {"name": "Crate.way", "type": "string", "value": "Up"}])
        self.assertEqual(self.tiled("props.tsj")["tiles"],
                         [{"id": 0, "image": "../art/props/crate.svg", "imagewidth": 80, "imageheight": 90}])

    def test_a_sprite_drawn_at_another_size_gives_the_object_that_size(self):
        with open(os.path.join(self.content, "project.json"), "w") as f:
            json.dump({"pixelsPerUnit": 100}, f)
        template = {"name": "Rope", "components": [], "tiled": {},
                    "children": [{"name": "Strand", "components": [
                        {"type": "SpriteRenderer", "fields": {"sprite": "art/props/anchor.svg", "size": [0.12, 1.5]}}]}]}
        with open(os.path.join(self.content, "templates", "Rope.template.json"), "w") as f:
            json.dump(template, f)
        self.assertEqual(self.run_tool()[0], 0)
        obj = self.tiled("Rope.tj")["object"]
        self.assertEqual((obj["width"], obj["height"]), (12, 150))
        self.assertNotIn("properties", obj)
        anchor = [t for t in self.tiled("props.tsj")["tiles"] if t["image"].endswith("anchor.svg")]
        self.assertEqual((anchor[0]["imagewidth"], anchor[0]["imageheight"]), (10, 10), "the tile keeps its picture's size")

    def test_check_names_each_drifted_file(self):
        def edit_value():
            tj = self.tiled("Crate.tj")
            tj["object"]["properties"][0]["value"] = 900
            with open(os.path.join(self.content, "tiled", "Crate.tj"), "w") as f:
                json.dump(tj, f)

        def change_template():
            self.template("Crate", {"push": 500}, {"Crate.push": "float"})

        cases = [
            ("a value changed by hand", edit_value, "tiled/Crate.tj: differs"),
            ("the template changed after", change_template, "tiled/Crate.tj: differs"),
            ("a file deleted", lambda: os.remove(os.path.join(self.content, "tiled", "Crate.tj")),
             "tiled/Crate.tj: missing"),
            ("a file of no template", lambda: open(os.path.join(self.content, "tiled", "Old.tj"), "w").close(),
             "tiled/Old.tj: no template makes it"),
        ]
        for what, spoil, message in cases:
            with self.subTest(what):
                self.tearDown()
                self.setUp()
                self.assertEqual(self.run_tool()[0], 0)
                spoil()
                status, out = self.run_tool("--check")
                self.assertEqual(status, 1)
                self.assertIn(message, out)
                self.assertEqual(self.run_tool()[0], 0, "writing mends it")
                self.assertEqual(self.run_tool("--check"), (0, ""))

    def test_a_bad_template_is_refused_by_name_and_nothing_is_written(self):
        def broken_json():
            with open(os.path.join(self.content, "templates", "Crate.template.json"), "w") as f:
                f.write('{"name": "Crate",')

        def fields(properties):
            return lambda: self.template("Crate", {"push": 800.5}, properties)

        cases = [
            ("no such field", fields({"Crate.pull": "float"}), "Crate.pull: the template sets no field 'pull'"),
            ("a fraction as int", fields({"Crate.push": "int"}), "the template's value 800.5 is not a Tiled int"),
            ("a number as bool", fields({"Crate.push": "bool"}), "the template's value 800.5 is not a Tiled bool"),
            ("an unknown type", fields({"Crate.push": "double"}), "Crate.push: Tiled has no property type 'double'"),
            ("a missing picture", lambda: self.template("Crate", {}, {}, picture="gone.svg"),
             "cannot read its picture"),
            ("not JSON", broken_json, "not valid JSON"),
            ("properties as a list", fields(["Crate.push"]), '"properties" maps a field to its Tiled type'),
        ]
        for what, spoil, message in cases:
            with self.subTest(what):
                spoil()
                status, out = self.run_tool()
                self.assertEqual(status, 2)
                self.assertIn("templates/Crate.template.json: ", out)
                self.assertIn(message, out)
                self.assertEqual(os.listdir(os.path.join(self.content, "tiled")), [], "nothing written")

    def test_a_tile_keeps_its_id_when_a_new_picture_comes(self):
        self.assertEqual(self.run_tool()[0], 0)
        # "Anchor" sorts before "Crate", yet the crate's tile, which maps may name, stays tile 0.
        self.template("Anchor", {}, {}, picture="anchor.svg")
        self.assertEqual(self.run_tool()[0], 0)
        self.assertEqual([(t["id"], t["image"]) for t in self.tiled("props.tsj")["tiles"]],
                         [(0, "../art/props/crate.svg"), (1, "../art/props/anchor.svg")])
        self.assertEqual(self.tiled("props.tsj")["tilecount"], 2)
        self.assertEqual(self.tiled("Anchor.tj")["object"]["gid"], 2)
        self.assertEqual(self.tiled("Crate.tj")["object"]["gid"], 1)


if __name__ == "__main__":
    unittest.main()
