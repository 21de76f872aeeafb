/*
 * Builds maps through the content library and compares the resulting scene objects, components and
 * settings with values worked out by hand. Positions in a map are pixels with y down from the top
 * left; in the scene they are units with y up from the map's centre, so most expected numbers
 * follow from the map's size and its pixels per unit. ExpectSampleMap holds the checks shared by
 * the hand-written sample map and the copy that Tiled exports. The other tests pass map text
 * inline, together with a path in the sample folder's levels directory against which relative
 * references are resolved.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ContentFixture.h"
#include "platform/content/MapSettings.h"
#include "platform/content/builtin/EngineComponents.h"
#include "platform/core/ProjectSettings.h"
#include "platform/render/SpriteRenderer.h"

namespace {

namespace fs = std::filesystem;
using bs::content::MapShape;
using test::Find;
using test::Probe;
using test::TestCollider;

// The tolerance absorbs float rounding in the division by pixels per unit. Failures are reported
// at these lines and not at the caller's, so the text has to say which check it was.
void ExpectNear(bs::Vec2 actual, bs::Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
}

struct MapLoaderTest : test::ContentFixture {
  // Loads the map and checks everything the sample map is known to hold, so
  // that the hand-written map and Tiled's own export are held to one standard.
  void ExpectSampleMap(const fs::path& map) {
    bs::Scene scene("map", 0);
    bs::content::Diagnostics d;
    // A failed ASSERT leaves this helper but not the test that called it, so the caller's
    // remaining lines still run.
    ASSERT_TRUE(library->BuildMap(scene, map, d)) << Lines(d);

    // Group and object layers become the hierarchy.
    ASSERT_TRUE(Find(scene, "Level/Walls/Floor"));
    ASSERT_TRUE(Find(scene, "Level/AllEnemy"));
    EXPECT_EQ(Find(scene, "Level/AllEnemy")->transform().childCount(), 2);
    EXPECT_FALSE(Find(scene, "Background")) << "tile layers are art, not objects";

    // 32 pixels per unit, the map's centre (320, 192) at the world's origin, y up.
    bs::GameObject* floor = Find(scene, "Level/Walls/Floor");
    // The centre is at pixel (320, 368): (320 - 320) / 32 = 0 and (192 - 368) / 32 = -5.5. An
    // object with a size is placed by its centre, although the map stores its top left corner.
    ExpectNear(floor->transform().position().xy(), {0, -5.5f}, "floor centre");
    EXPECT_EQ(floor->layer(), bs::ProjectSettings::NameToLayer("Ground"));
    auto* box = floor->GetComponent<TestCollider>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->shape.kind, MapShape::Kind::Box);
    ExpectNear(box->shape.size, {20, 1}, "floor size");

    auto* ramp = Find(scene, "Level/Walls/Ramp")->GetComponent<TestCollider>();
    ASSERT_TRUE(ramp);
    EXPECT_EQ(ramp->shape.kind, MapShape::Kind::Polygon);
    ASSERT_EQ(ramp->shape.points.size(), 3u);
    // Points are relative to the object and scaled like positions, so a pixel offset of (64, -32)
    // becomes (2, 1).
    ExpectNear(ramp->shape.points[2], {2, 1}, "polygon points turn y up");
    // A polygon's object stays at its own map position, here pixel (100, 300), and is not moved to
    // the middle of its points: (100 - 320) / 32 = -6.875 and (192 - 300) / 32 = -3.375.
    ExpectNear(Find(scene, "Level/Walls/Ramp")->transform().position().xy(), {-6.875f, -3.375f}, "polygon origin");

    auto* wire = Find(scene, "Level/Walls/Wire")->GetComponent<TestCollider>();
    ASSERT_TRUE(wire);
    // An open polyline becomes an edge, where the closed outline of the ramp became a polygon.
    EXPECT_EQ(wire->shape.kind, MapShape::Kind::Edge);
    ASSERT_EQ(wire->shape.points.size(), 3u);
    ExpectNear(wire->shape.points[1], {1, -1}, "polyline point");

    bs::GameObject* ball = Find(scene, "Level/Walls/Ball");
    auto* circle = ball->GetComponent<TestCollider>();
    ASSERT_TRUE(circle);
    EXPECT_EQ(ball->components().size(), 1u) << "the class property sets the shape's collider, not a second one";
    EXPECT_EQ(circle->shape.kind, MapShape::Kind::Circle);
    // A radius is half the ellipse's width: 32 pixels across are one unit, so 0.5.
    EXPECT_FLOAT_EQ(circle->shape.radius, 0.5f);
    EXPECT_TRUE(circle->isTrigger);
    ExpectNear(ball->transform().position().xy(), {3, 2.375f}, "ellipse centre");

    // Tiled turns 90 degrees clockwise about the top-left corner: the centre
    // swings below the corner and the world rotation is -90.
    bs::GameObject* tilted = Find(scene, "Level/Walls/Tilted");
    // The corner is at pixel (320, 192), the world's origin. The unturned centre lies (32, 16)
    // pixels from it; a quarter turn clockwise with y down makes that (-16, 32), which is (-0.5,
    // -1) in units.
    ExpectNear(tilted->transform().position().xy(), {-0.5f, -1}, "rotated centre");
    EXPECT_FLOAT_EQ(tilted->transform().rotation(), -90);
    // The size is not swapped to 1 by 2, because the transform already carries the turn.
    ExpectNear(tilted->GetComponent<TestCollider>()->shape.size, {2, 1}, "rotated box keeps its own size");

    // Template instances with overrides, an object reference and a component reference.
    bs::GameObject* a = Find(scene, "Level/AllEnemy/Enemy A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->tag(), "Muzzi Yellow");
    EXPECT_FALSE(a->GetComponent<TestCollider>()) << "points have no outline";
    ExpectNear(a->transform().position().xy(), {-5, -4}, "point");
    EXPECT_FLOAT_EQ(a->transform().localScale().x, -1);
    auto* pa = a->GetComponent<Probe>();
    EXPECT_EQ(pa->count, 7);
    EXPECT_FLOAT_EQ(pa->speed, 2);
    EXPECT_EQ(pa->mode, test::Mode::Chase);
    // The reference crosses layers: the enemy is in AllEnemy, the floor in Walls. It must be the
    // very object built for the floor, so pointers are compared.
    EXPECT_EQ(pa->target.get(), floor);
    EXPECT_TRUE(a->transform().Find("Eyes"));

    bs::GameObject* second = Find(scene, "Level/AllEnemy/Enemy");
    ASSERT_TRUE(second) << "an unnamed instance keeps the template's name";
    EXPECT_EQ(second->GetComponent<Probe>()->label, "second");
    // The buddy is a component reference, so it resolves to the Probe on Enemy A and not to the
    // object.
    EXPECT_EQ(second->GetComponent<Probe>()->buddy.get(), pa);
    // The target is the Eyes under this instance; the Eyes under Enemy A would be the wrong one.
    EXPECT_EQ(second->GetComponent<Probe>()->target.get(), &second->transform().Find("Eyes")->gameObject());

    // The barrel hangs under its rope, where the layer's offset put both.
    bs::GameObject* rope = Find(scene, "Props/Rope");
    bs::GameObject* barrel = Find(scene, "Props/Rope/Barrel");
    ASSERT_TRUE(rope);
    ASSERT_TRUE(barrel);
    ExpectNear(rope->transform().position().xy(), {1, 5.5f}, "rope");
    // This is the world position. Putting the barrel under the rope changes its parent but must
    // not move it: pixel (352, 64) is still (1, 4), while the rope at (352, 16) is at (1, 5.5).
    ExpectNear(barrel->transform().position().xy(), {1, 4}, "barrel keeps its place under the rope");
    EXPECT_EQ(barrel->tag(), "Barrel");
    EXPECT_EQ(barrel->GetComponent<Probe>()->sprite, "art/crate.svg") << "file properties are relative to the map";

    // The wired event calls the barrel.
    auto* ropeProbe = rope->GetComponent<Probe>();
    ASSERT_TRUE(ropeProbe);
    ASSERT_EQ(ropeProbe->onHit.calls().size(), 1u);
    ropeProbe->onHit.Invoke();
    // The event sits on the rope's Probe and the total on the barrel's, so the 5 shows that the
    // call reached the other object.
    EXPECT_EQ(barrel->GetComponent<Probe>()->total, 5);
  }
};

TEST_F(MapLoaderTest, HandWrittenMapLoadsIntoTheExpectedObjects) {
  ExpectSampleMap(test::FixtureContent() / "levels" / "sample.tmj");
}

TEST_F(MapLoaderTest, TiledTemplateInstancesTakeTheTemplateWithTheirOwnChangesOver) {
  const std::string map = R"({"type": "map", "orientation": "orthogonal", "width": 10, "height": 10,
    "tilewidth": 32, "tileheight": 32, "layers": [{"name": "AllEnemy", "type": "objectgroup", "objects": [
      {"id": 1, "template": "../tiled/Enemy Guard.tj", "x": 32, "y": 32},
      {"id": 2, "template": "../tiled/Enemy Guard.tj", "x": 64, "y": 32, "name": "Captain",
       "properties": [{"name": "Probe.count", "type": "int", "value": 9}]},
      {"id": 3, "template": "../../../../outside.tj", "x": 0, "y": 0},
      {"id": 4, "template": "../tiled/Enemy Guard.tx", "x": 0, "y": 0},
      {"id": 5, "template": "../tiled/Missing.tj", "x": 0, "y": 0}]}]})";
  bs::Scene scene("map", 0);
  bs::content::Diagnostics d;
  // The last three instances are wrong, so the build reports failure, but the two good ones are
  // still built and can be examined below.
  EXPECT_FALSE(library->BuildMapText(scene, map, test::FixtureContent() / "levels" / "inline.tmj", d));
  // The instance with id 1 has no name in the map and takes "Guard" from the Tiled template.
  bs::GameObject* guard = Find(scene, "AllEnemy/Guard");
  bs::GameObject* captain = Find(scene, "AllEnemy/Captain");
  ASSERT_TRUE(guard);
  ASSERT_TRUE(captain);
  EXPECT_EQ(guard->tag(), "Muzzi Yellow") << "the template's type names our template";
  EXPECT_EQ(guard->GetComponent<Probe>()->count, 4);
  EXPECT_EQ(captain->GetComponent<Probe>()->count, 9);
  EXPECT_EQ(captain->GetComponent<Probe>()->label, "guard") << "what the instance leaves alone comes from the template";
  // Pixel (64, 32) in a map of 320 by 320 pixels: (64 - 160) / 100 = -0.96 and (160 - 32) / 100 =
  // 1.28. This map does not set pixelsPerUnit, which leaves 100.
  ExpectNear(captain->transform().position().xy(), {-0.96f, 1.28f}, "the instance's own place");  // 100 px a unit
  const std::string problems = Lines(d);
  // From levels, the first ".." reaches the content folder and the other three climb out of it.
  // The path is refused for that, whether or not a file exists there.
  EXPECT_NE(problems.find("object 3: template: '../../../../outside.tj' lies outside the content folder"),
            std::string::npos)
      << problems;
  EXPECT_NE(problems.find("object 4: template: '../tiled/Enemy Guard.tx' is not a JSON template (.tj)"),
            std::string::npos)
      << problems;
  EXPECT_NE(problems.find("object 5: template: cannot read '../tiled/Missing.tj'"), std::string::npos) << problems;
}

// What the game declares of a map as a whole is checked against its
// declaration: each value reaches the scene and the settings as text, each
// wrong one is said with the property's meaning and left out.
TEST_F(MapLoaderTest, MapSettingsAreCheckedAgainstTheirDeclaration) {
  using Kind = bs::content::MapSetting::Kind;
  // The two numbers are the lowest and highest value allowed, both included: 9 shots pass below
  // and 0 do not. For the Bool and File settings they are zero and play no part. The declarations
  // have to come before the maps that use them are built.
  bs::content::MapSettings::Declare({"shots", Kind::Int, 1, 9, "shots of a round"});
  bs::content::MapSettings::Declare({"pace", Kind::Float, 0, 2, "seconds"});
  bs::content::MapSettings::Declare({"night", Kind::Bool, 0, 0, "whether it is dark"});
  bs::content::MapSettings::Declare({"backdrop", Kind::File, 0, 0, "a picture"});
  // A null value marks a property that must be refused; the error is then a part of the message to
  // look for. For accepted properties the error is empty and not looked at.
  struct Case {
    const char* property;  // one map property, as Tiled writes it
    const char* name;
    const char* value;  // the text kept; null when refused
    const char* error;  // what is said when refused
  };
  // What counts for a number is its value and not the type Tiled wrote: a float 9.0 is a whole
  // number and is kept as "9", while 2.5 is refused. Other kinds are strict, so the int 1 is no
  // bool and a plain string is no file. A file's path is turned from relative to the map into
  // relative to the content folder: "../art/crate.svg" seen from levels becomes "art/crate.svg".
  const Case cases[] = {
      {R"({"name": "shots", "type": "int", "value": 3})", "shots", "3", ""},
      {R"({"name": "shots", "type": "float", "value": 9.0})", "shots", "9", ""},
      {R"({"name": "shots", "type": "float", "value": 2.5})", "shots", nullptr,
       "shots (shots of a round) is a whole number from 1 to 9, found 2.5"},
      {R"({"name": "shots", "type": "int", "value": 0})", "shots", nullptr, "is a whole number from 1 to 9, found 0"},
      {R"({"name": "shots", "type": "string", "value": "four"})", "shots", nullptr, "found \"four\""},
      {R"({"name": "pace", "type": "float", "value": 1.5})", "pace", "1.5", ""},
      {R"({"name": "pace", "type": "float", "value": -0.1})", "pace", nullptr,
       "pace (seconds) is a number from 0 to 2, found -0.1"},
      {R"({"name": "night", "type": "bool", "value": true})", "night", "true", ""},
      {R"({"name": "night", "type": "int", "value": 1})", "night", nullptr, "is true or false, found 1"},
      {R"({"name": "backdrop", "type": "file", "value": "../art/crate.svg"})", "backdrop", "art/crate.svg", ""},
      {R"({"name": "backdrop", "type": "string", "value": "art/crate.svg"})", "backdrop", nullptr,
       "backdrop (a picture) is a file property (a path relative to the map)"},
      {R"({"name": "backdrop", "type": "file", "value": "../art/none.svg"})", "backdrop", nullptr,
       "backdrop (a picture): no file 'art/none.svg'"},
      {R"({"name": "backdrop", "type": "file", "value": "../../../../../../outside.svg"})", "backdrop", nullptr,
       "lies outside the content folder"},
      {R"({"name": "shoots", "type": "int", "value": 3})", "shoots", nullptr,
       "unknown map property 'shoots' (pixelsPerUnit, originX, originY, timing"},
  };
  // The map's text comes from the string below; the path tells where relative files start and
  // which name problems carry.
  const fs::path file = test::FixtureContent() / "levels" / "inline.tmj";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    const std::string map = std::string(R"({"type": "map", "width": 10, "height": 10, "tilewidth": 32,
      "tileheight": 32, "layers": [], "properties": [)") +
                            c.property + "]}";
    // A fresh scene and list per case, so that nothing an earlier case kept or reported can
    // satisfy a later one.
    bs::Scene scene("map", 0);
    bs::content::Diagnostics built;
    EXPECT_EQ(library->BuildMapText(scene, map, file, built), c.value != nullptr) << Lines(built);
    const std::string* onScene = scene.MapProperty(c.name);
    // An ASSERT, because an accepted case dereferences onScene next. It also shows that a refused
    // value leaves no entry on the scene, not even an empty one.
    ASSERT_EQ(onScene != nullptr, c.value != nullptr);
    if (c.value) {
      EXPECT_EQ(*onScene, c.value);
      continue;
    }
    // The problem names the map relative to the content folder and then the property by its name,
    // not by its index in the list.
    EXPECT_NE(Lines(built).find(std::string("levels/inline.tmj: /properties/") + c.name + ": "), std::string::npos)
        << Lines(built);
    EXPECT_NE(Lines(built).find(c.error), std::string::npos) << Lines(built);
  }
  // The settings alone, from a file, as the game reads a level it is not playing.
  const fs::path dir = fs::temp_directory_path() / ("bankshot-settings-" + std::to_string(getpid()));
  // The process id keeps test runs at the same time out of each other's directory.
  fs::create_directories(dir);
  const fs::path saved = dir / "level_4.tmj";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read.
  std::ofstream(saved) << R"({"type": "map", "width": 1, "height": 1, "tilewidth": 1, "tileheight": 1, "layers": [],
    "properties": [{"name": "shots", "type": "int", "value": 4}, {"name": "pace", "type": "float", "value": 7},
                   {"name": "timing", "type": "bool", "value": true}]})";
  bs::content::Diagnostics read;
  const auto settings = library->ReadMapSettings(saved, read);
  // Removed before the checks, so that a failed ASSERT does not leave the directory behind.
  fs::remove_all(dir);
  // The pace of 7 is above its limit of 2 and is missing here, with no default in its place. The
  // timing setting is not declared in this test, yet it is accepted and kept as text. The extra
  // parentheses keep the macro from splitting its argument at the commas inside the braces.
  EXPECT_EQ(settings, (bs::content::MapSettingValues{{"shots", "4"}, {"timing", "true"}}));
  ASSERT_EQ(read.count(), 1u);
  EXPECT_NE(Lines(read).find("pace (seconds) is a number from 0 to 2, found 7"), std::string::npos) << Lines(read);
}

// A sprite is drawn at its object's outline unless the map sets its size,
// so that resizing an object in Tiled resizes its art.
TEST_F(MapLoaderTest, ASpriteFollowsItsOutlineUnlessTheMapSetsItsSize) {
  // SetUp registers the test components; the maps below use SpriteRenderer, which is one of the
  // engine's.
  bs::content::RegisterEngineComponents();
  const std::string sprite = R"({"name": "SpriteRenderer.sprite", "type": "string", "value": "art/crate.svg"})";
  struct Case {
    const char* name;
    std::string object;  // after id and name
    bs::Vec2 size;       // zero: the sprite's own
  };
  // At 100 pixels a unit, 200 by 50 becomes (2, 0.5) and 80 by 80 becomes (0.8, 0.8). Turning the
  // box does not change its size, and neither does switching its collider off. A size set by the
  // map wins over the outline, as in Class. A point has no outline, and a polygon's 90 pixel
  // extent is not used, so both leave the size at zero.
  const Case cases[] = {
      {"Box", R"("x": 0, "y": 0, "width": 200, "height": 50, "properties": [)" + sprite + "]", {2, 0.5f}},
      {"Turned",
       R"("x": 0, "y": 0, "width": 200, "height": 50, "rotation": 30, "properties": [)" + sprite +
           R"(, {"name": "collider", "type": "bool", "value": false}])",
       {2, 0.5f}},
      {"Ellipse",
       R"("x": 0, "y": 0, "width": 80, "height": 80, "ellipse": true, "properties": [)" + sprite + "]",
       {0.8f, 0.8f}},
      {"Class",
       R"("x": 0, "y": 0, "width": 200, "height": 50, "properties": [{"name": "SpriteRenderer",
         "type": "class", "value": {"sprite": "art/crate.svg", "size": {"x": 1, "y": 1}}}])",
       {1, 1}},
      {"Point", R"("x": 0, "y": 0, "point": true, "properties": [)" + sprite + "]", {0, 0}},
      {"Polygon",
       R"("x": 0, "y": 0, "polygon": [{"x": 0, "y": 0}, {"x": 90, "y": 0}, {"x": 0, "y": 90}],
         "properties": [)" +
           sprite + "]",
       {0, 0}},
  };
  std::string objects;
  int id = 0;
  // Joins the cases into one object list, with a comma before every object but the first. Ids
  // count up from 1, since two objects with the same id are an error.
  for (const Case& c : cases)
    objects += std::string(objects.empty() ? "" : ", ") + R"({"id": )" + std::to_string(++id) + R"(, "name": ")" +
               c.name + R"(", )" + c.object + "}";
  const std::string map = R"({"type": "map", "width": 10, "height": 10, "tilewidth": 32, "tileheight": 32,
    "layers": [{"name": "Art", "type": "objectgroup", "objects": [)" +
                          objects + "]}]}";
  bs::Scene scene("map", 0);
  bs::content::Diagnostics d;
  ASSERT_TRUE(library->BuildMapText(scene, map, test::FixtureContent() / "levels" / "inline.tmj", d)) << Lines(d);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bs::GameObject* object = Find(scene, std::string("Art/") + c.name);
    ASSERT_TRUE(object);
    auto* renderer = object->GetComponent<bs::SpriteRenderer>();
    ASSERT_TRUE(renderer);
    // Compared without a tolerance, because zero has a meaning of its own here: the sprite keeps
    // its own size.
    EXPECT_EQ(renderer->size.x, c.size.x);
    EXPECT_EQ(renderer->size.y, c.size.y);
  }
}

// A tile object hangs its picture from its point as its tileset's alignment
// says; the game puts the object at the picture's centre, as Tiled draws it.
TEST_F(MapLoaderTest, TileObjectsSitWhereTheirTilesetHangsThePicture) {
  // 10 x 10 tiles of 32 px: the map's centre (160, 160) is the world's origin, 100 px a unit.
  const std::string map = R"({"type": "map", "orientation": "orthogonal", "width": 10, "height": 10,
    "tilewidth": 32, "tileheight": 32,
    "tilesets": [{"firstgid": 1, "source": "../tiled/pictures.tsj"},
                 {"firstgid": 10, "name": "inline", "tilecount": 1, "tiles": []},
                 {"firstgid": 20, "source": "../tiled/odd.tsj"},
                 {"firstgid": 30, "source": "../tiled/pictures.tsx"}],
    "layers": [{"name": "Props", "type": "objectgroup", "objects": [
      {"id": 1, "name": "From Template", "template": "../tiled/Crate Tile.tj", "x": 192, "y": 128},
      {"id": 2, "name": "Centred", "type": "Crate", "gid": 1, "x": 192, "y": 128, "width": 64, "height": 32},
      {"id": 3, "name": "Centred Turned", "type": "Crate", "gid": 1, "x": 192, "y": 128, "width": 64, "height": 32,
       "rotation": 90},
      {"id": 4, "name": "Flipped", "type": "Crate", "gid": 2147483649, "x": 192, "y": 128, "width": 64, "height": 32},
      {"id": 5, "name": "Bottom Left", "type": "Crate", "gid": 10, "x": 192, "y": 128, "width": 64, "height": 32},
      {"id": 6, "name": "Bottom Left Turned", "type": "Crate", "gid": 10, "x": 192, "y": 128, "width": 64,
       "height": 32, "rotation": 90},
      {"id": 7, "name": "Own Tile", "template": "../tiled/Crate Tile.tj", "gid": 10, "x": 192, "y": 128},
      {"id": 8, "name": "Odd", "type": "Crate", "gid": 20, "x": 0, "y": 0, "width": 64, "height": 32},
      {"id": 9, "name": "Xml", "type": "Crate", "gid": 30, "x": 0, "y": 0, "width": 64, "height": 32},
      {"id": 11, "name": "Nowhere", "type": "Crate", "gid": 0, "x": 0, "y": 0, "width": 64, "height": 32}]}]})";
  bs::Scene scene("map", 0);
  bs::content::Diagnostics d;
  // Three objects are wrong on purpose, so the build fails, while the others are still placed.
  EXPECT_FALSE(library->BuildMapText(scene, map, test::FixtureContent() / "levels" / "inline.tmj", d));
  struct Case {
    const char* name;
    bs::Vec2 position;
  };
  // Pixel (192, 128) is (32 / 100, 32 / 100) = (0.32, 0.32). Hung by its bottom left, a picture of
  // 64 by 32 has its centre at (224, 112), which is (0.64, 0.48). Turned clockwise about that
  // corner, the offset (32, -16) becomes (16, 32), so the centre is at (208, 160), which is (0.48,
  // 0). The flipped tile's 2147483649 is the top bit plus 1, which leaves tile 1.
  const std::vector<Case> cases = {
      {"From Template", {0.32f, 0.32f}},      // the template's tileset centres the picture on the point
      {"Centred", {0.32f, 0.32f}},            // the map's own tile of that tileset
      {"Centred Turned", {0.32f, 0.32f}},     // turning about the centre leaves it there
      {"Flipped", {0.32f, 0.32f}},            // the flip flags are not part of the tile's number
      {"Bottom Left", {0.64f, 0.48f}},        // Tiled's default: the point is the picture's bottom left
      {"Bottom Left Turned", {0.48f, 0.0f}},  // turned 90 degrees clockwise about that corner
      {"Own Tile", {0.64f, 0.48f}},           // an instance's own tile is the map's, with the map's tileset
  };
  for (const Case& c : cases) {
    bs::GameObject* object = Find(scene, std::string("Props/") + c.name);
    ASSERT_TRUE(object) << c.name;
    ExpectNear(object->transform().position().xy(), c.position, c.name);
    EXPECT_FALSE(object->GetComponent<TestCollider>()) << c.name << ": a tile's outline is its picture, no collider";
  }
  const std::string problems = Lines(d);
  // A tile belongs to the tileset with the highest firstgid not above its number: 20 falls to
  // odd.tsj and 30 to pictures.tsx. Tile 0 lies below the first firstgid and belongs to none.
  for (const char* expected : {"object 8 'Odd': tileset: unknown object alignment \"middle\"",
                               "object 9 'Xml': tileset: 'tiled/pictures.tsx' is not a JSON tileset (.tsj)",
                               "object 11 'Nowhere'/gid: no tileset of the map holds tile 0"})
    EXPECT_NE(problems.find(expected), std::string::npos) << expected << "\n" << problems;
  // One problem per wrong object; the unusable tilesets get no further message of their own from
  // the map's list.
  EXPECT_EQ(d.count(), 3u) << problems;
}

TEST_F(MapLoaderTest, MapSavedAgainByTiledLoadsTheSame) {
  // The shell's command -v succeeds when tiled is on the path, so machines without it skip the
  // test.
  if (std::system("command -v tiled > /dev/null 2>&1") != 0) GTEST_SKIP() << "tiled is not installed";
  fs::path home = fs::temp_directory_path() / ("bankshot-tiled-" + std::to_string(::getpid()));
  fs::create_directories(home);
  fs::path out = home / "exported.tmj";
  // HOME and the runtime directory point into the temporary directory, so that Tiled does not use
  // the settings of whoever runs the test. The offscreen platform lets it run without a display,
  // the quotes allow for spaces in paths, and the output goes to a log.
  std::string command = "HOME='" + home.string() + "' XDG_RUNTIME_DIR='" + home.string() +
                        "' QT_QPA_PLATFORM=offscreen tiled --export-map json '" +
                        (test::FixtureContent() / "levels" / "sample.tmj").string() + "' '" + out.string() + "' > '" +
                        (home / "tiled.log").string() + "' 2>&1";
  // A failure here leaves the test before the directory is removed, so the log named in the
  // message is still there to read.
  ASSERT_EQ(std::system(command.c_str()), 0) << "tiled failed; see " << (home / "tiled.log");
  // The export lies outside the content folder, yet its templates and its sprite must come out
  // under the same names as from the sample map.
  ExpectSampleMap(out);
  fs::remove_all(home);
}

}  // namespace
