#!/usr/bin/env python3
"""tools/levelmap/convert.py on small content folders: what it moves, what it
keeps, what it refuses, and that a second run finds nothing to do."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "tools", "levelmap", "convert.py")

# A project file as the game's is laid out (not as the formatter would).
PROJECT = """{
  "tags": ["Player"],
  "scenes": [
    "Loading",
    "Level 1",
    "Level 2"
  ],
  "pixelsPerUnit": 100,
  "configAssets": [
    {"type": "Level", "folder": "resources/Configs/LevelConfigs", "numberedBy": "Level", "perLevelScene": true}
  ]
}
"""


def level_map(properties=(), objects=()):
    return {"type": "map", "width": 18, "height": 32, "tilewidth": 60, "tileheight": 60,
            "properties": list(properties),
            "layers": [{"name": "Level", "type": "group", "layers": [
                {"name": "Walls", "type": "objectgroup", "objects": list(objects)}]}]}


def wall(object_id, width, height, properties):
    return {"id": object_id, "name": f"Wall {object_id}", "type": "Wall", "x": 0.0, "y": 0.0, "width": width,
            "height": height, "properties": properties}


class ConvertTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.content = self.dir.name
        self.write("project.json", PROJECT)

    def tearDown(self):
        self.dir.cleanup()

    def path(self, name):
        return os.path.join(self.content, name)

    def write(self, name, text):
        os.makedirs(os.path.dirname(self.path(name)), exist_ok=True)
        with open(self.path(name), "w", encoding="utf-8") as f:
            f.write(text if isinstance(text, str) else json.dumps(text, indent=1) + "\n")

    def read(self, name):
        with open(self.path(name), encoding="utf-8") as f:
            return f.read()

    def run_tool(self, *args):
        return subprocess.run([sys.executable, TOOL, "--content", self.content, *args], capture_output=True,
                              text=True)

    def properties(self, name):
        return {p["name"]: (p["type"], p["value"]) for p in json.loads(self.read(name)).get("properties", [])}

    def test_settings_move_into_the_maps_and_the_level_files_go(self):
        self.write("levels/level_1.tmj", level_map([{"name": "pixelsPerUnit", "type": "float", "value": 100.0}]))
        # Laid out by the repository's formatter, not by Tiled: it stays so.
        self.write("levels/level_2.tmj", json.dumps(level_map([{"name": "bullets", "type": "int", "value": 5},
                                                               {"name": "ricochets", "type": "int", "value": 12},
                                                               {"name": "timing", "type": "bool", "value": True}])))
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "format-json.py"), self.path("levels/level_2.tmj")],
                       check=True)
        self.write("resources/Configs/LevelConfigs/Level 1.json", {
            "playerSettings": {"bulletQuantity": 3, "ricochetQuantity": 30, "bulletSpeed": 6},
            "enemySettings": {"shooterShootingInterval": 1.5, "reactionCounter": 2.0},
            "miscSettings": {"background": "art/level/mine_background.svg"}})
        # Brought back by a merge: what the level played with goes over what the map says.
        self.write("resources/Configs/LevelConfigs/Level 2.json",
                   {"playerSettings": {"bulletQuantity": 4, "ricochetQuantity": 30}})
        for n in (1, 2):
            self.write(f"scenes/Level {n}.scene.json",
                       {"include": ["scenes/fragments/LevelBase.fragment.json"], "map": f"levels/level_{n}.tmj"})
        self.write("scenes/Loading.scene.json", {"objects": []})

        run = self.run_tool("settings")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(self.properties("levels/level_1.tmj"), {
            "background": ("file", "../art/level/mine_background.svg"), "bullets": ("int", 3),
            "bulletSpeed": ("int", 6), "enemyShootInterval": ("float", 1.5), "pixelsPerUnit": ("float", 100.0)},
            "what equals the game's default is not written")
        self.assertEqual(json.loads(self.read("levels/level_1.tmj"))["properties"][0]["name"], "background",
                         "sorted by name, as Tiled saves them")
        self.assertTrue(self.read("levels/level_1.tmj").startswith('{\n "type"'), "Tiled's layout kept")
        self.assertEqual(self.properties("levels/level_2.tmj"), {"bullets": ("int", 4), "timing": ("bool", True)},
                         "the asset's bullets over the map's, its default bounces in place of the map's")
        layout = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "format-json.py"), "--check",
                                 self.path("levels/level_2.tmj")], capture_output=True, text=True)
        self.assertEqual(layout.returncode, 0, "the formatter's layout kept: " + layout.stdout)
        self.assertFalse(os.path.exists(self.path("resources")))
        self.assertEqual(sorted(os.listdir(self.path("scenes"))), ["Loading.scene.json"])
        self.assertEqual(self.read("project.json"), """{
  "tags": ["Player"],
  "scenes": ["Loading"],
  "pixelsPerUnit": 100
}
""")
        again = self.run_tool("--check")
        self.assertEqual((again.returncode, again.stdout, again.stderr), (0, "", ""))

    def test_what_it_cannot_move_safely_is_named_and_kept(self):
        self.write("levels/level_1.tmj", level_map())
        self.write("levels/level_2.tmj", level_map())
        self.write("resources/Configs/LevelConfigs/Level 1.json", {"playerSettings": {"bulletQuantty": 3}})
        self.write("resources/Configs/LevelConfigs/Level 7.json", {"playerSettings": {"bulletQuantity": 3}})
        self.write("resources/Configs/LevelConfigs/Level02.json", {"playerSettings": {"bulletQuantity": "four"}})
        self.write("resources/Configs/LevelConfigs/Level 2.json", "{")
        self.write("scenes/Level 2.scene.json", {"include": ["scenes/fragments/LevelBase.fragment.json"],
                                                 "map": "levels/level_2.tmj", "objects": [{"name": "Extra"}]})
        before = {name: self.read(name) for name in ("levels/level_1.tmj", "levels/level_2.tmj")}

        run = self.run_tool("settings")
        self.assertEqual(run.returncode, 2, run.stdout)
        for said in ("Level 1.json: holds a field this tool does not know", "Level02.json: holds a field",
                     "Level 7.json: no map of level 7 to move it into", "Level 2.json: not valid JSON",
                     "scenes/Level 2.scene.json: holds more than the level base and levels/level_2.tmj"):
            self.assertIn(said, run.stderr)
        for name in ("Level 1", "Level 2", "Level 7", "Level02"):
            self.assertTrue(os.path.exists(self.path(f"resources/Configs/LevelConfigs/{name}.json")), name)
        self.assertTrue(os.path.exists(self.path("scenes/Level 2.scene.json")))
        self.assertEqual({name: self.read(name) for name in before}, before)
        self.assertIn('"configAssets"', self.read("project.json"), "the assets left still need their folder")

    def test_sprite_sizes_equal_to_the_outline_go_and_others_stay(self):
        size = lambda x, y: {"size": {"x": x, "y": y}}
        self.write("levels/level_1.tmj", level_map(objects=[
            wall(1, 30.0, 1920.0, [{"name": "SpriteRenderer", "type": "class", "value": size(0.3, 19.2)}]),
            wall(2, 200.0, 40.0, [{"name": "SpriteRenderer", "type": "class",
                                   "value": {**size(2.0, 0.4), "sprite": "art/level/beam.svg"}},
                                  {"name": "layer", "type": "string", "value": "Ground"}]),
            wall(3, 200.0, 40.0, [{"name": "SpriteRenderer", "type": "class", "value": size(2, 0.4)}]),
            wall(4, 200.0, 40.0, [{"name": "SpriteRenderer", "type": "class", "value": size(2.2, 0.4)}]),
            {"id": 5, "name": "Spot", "type": "Wall", "x": 10, "y": 10, "point": True,
             "properties": [{"name": "SpriteRenderer", "type": "class", "value": size(1, 1)}]},
        ]))
        # A map of its own scale: 50 pixels a unit.
        self.write("levels/draft.tmj", level_map([{"name": "pixelsPerUnit", "type": "float", "value": 50.0}], [
            wall(1, 100.0, 50.0, [{"name": "SpriteRenderer", "type": "class", "value": size(2, 1)}])]))

        run = self.run_tool("sizes")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("levels/level_1.tmj: 3 sprite sizes equal to their outlines go", run.stdout)
        objects = json.loads(self.read("levels/level_1.tmj"))["layers"][0]["layers"][0]["objects"]
        self.assertNotIn("properties", objects[0], "nothing left of the class, nor of the list")
        self.assertEqual(objects[1]["properties"], [
            {"name": "SpriteRenderer", "type": "class", "value": {"sprite": "art/level/beam.svg"}},
            {"name": "layer", "type": "string", "value": "Ground"}])
        self.assertNotIn("properties", objects[2])
        self.assertEqual(objects[3]["properties"][0]["value"], size(2.2, 0.4), "a size of its own stays")
        self.assertEqual(objects[4]["properties"][0]["value"], size(1, 1), "a point has no outline to follow")
        self.assertNotIn("properties", json.loads(self.read("levels/draft.tmj"))["layers"][0]["layers"][0]["objects"][0])
        again = self.run_tool("--check", "sizes")
        self.assertEqual((again.returncode, again.stdout), (0, ""))


if __name__ == "__main__":
    unittest.main()
