/*
 * Feeds broken scenes and maps to the content library and checks that building fails with one
 * problem whose text contains an expected part. The rows of kCases hold the input and that part,
 * and the parameterized test runs once per row on a library that ContentFixture has just opened on
 * the sample folder. SceneWith and MapWith wrap a fragment in an otherwise valid document, so that
 * the fragment is the one thing to complain about. Two plain tests follow: one swaps in the broken
 * folder to check that loops are reported, the other builds a valid scene and looks at what
 * reached a component's setters.
 */
#include <gtest/gtest.h>

#include <string>

#include "ContentFixture.h"

namespace {

enum class Source { Scene, Map };

// The source picks the builder that gets the text. The expected part is searched for anywhere in
// the formatted problem, so a row may leave out the file name or the JSON path.
struct BrokenCase {
  const char* name;
  Source source;
  std::string text;
  std::string expected;  // part of the one problem reported
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// The fields text is a whole JSON object and lands in the Probe of object "a". That is the second
// root, which is why expected paths begin with /objects/1/components/0/fields. Managers/Pool is
// there as something to refer to: it exists but carries no Probe, which the MissingComponent row
// relies on.
std::string SceneWith(const std::string& fields) {
  return R"({"objects": [{"name": "Managers", "children": [{"name": "Pool"}]},
                        {"name": "a", "components": [{"type": "Probe", "fields": )" +
         fields + "}]}]}";
}

// The text may hold several objects separated by commas, as the DuplicateId and ParentLoop rows
// do. They all land in the layer 'Walls', which is the name that the layer part of an expected
// message shows.
std::string MapWith(const std::string& object) {
  return R"({"type": "map", "orientation": "orthogonal", "width": 4, "height": 4, "tilewidth": 32, "tileheight": 32,
             "layers": [{"type": "objectgroup", "name": "Walls", "objects": [)" +
         object + "]}]}";
}

// The three number rows fail at different limits: 1e400 is too large even for a double and is
// refused as JSON, 1e39 fits a double but not a float (about 3.4e38 at most), and 99999999999 is
// beyond an int's 2147483647. A new row needs a unique name of letters and digits, because the
// name becomes part of the test's name.
const BrokenCase kCases[] = {
    {"TruncatedJson", Source::Scene, R"({"objects": [{"name": "a")", "scene.json: not valid JSON"},
    {"EmptyFile", Source::Scene, "  \n", "scene.json: the file is empty"},
    {"NotAnObject", Source::Scene, "[1, 2]", "a scene file is an object"},
    {"WrongType", Source::Scene, SceneWith(R"({"count": "three"})"),
     "/objects/1/components/0/fields/count: expected a whole number for a field of type int, found \"three\""},
    {"UnknownComponent", Source::Scene, R"({"objects": [{"components": [{"type": "Flux"}]}]})",
     "/objects/0/components/0/type: unknown component type 'Flux'"},
    {"UnknownField", Source::Scene, SceneWith(R"({"colour": 1})"),
     "Probe has no field 'colour'; its fields are count,"},
    {"UnknownKey", Source::Scene, R"({"objects": [{"nmae": "a"}]})", "/objects/0/nmae: unknown key 'nmae'"},
    // Only a template's root carries the Tiled files' block.
    {"TiledBlockOnASceneObject", Source::Scene, R"({"objects": [{"name": "a", "tiled": {}}]})",
     "/objects/0/tiled: unknown key 'tiled'"},
    {"UnknownEnumValue", Source::Scene, SceneWith(R"({"mode": "Sleep"})"),
     "'Sleep' is not a value of enum Mode (Idle, Patrol, Chase)"},
    {"MissingObject", Source::Scene, SceneWith(R"({"target": "Managers/Nowhere"})"),
     "/fields/target: no object 'Managers/Nowhere' in the scene"},
    {"MissingComponent", Source::Scene, SceneWith(R"({"buddy": "Managers/Pool"})"),
     "object 'Pool' has no test::Probe for this reference"},
    {"MissingTemplate", Source::Scene, R"({"objects": [{"template": "Ghost"}]})",
     "/objects/0/template: no template named 'Ghost'"},
    {"MissingTemplateField", Source::Scene, SceneWith(R"({"spawn": "Ghost"})"), "no template named 'Ghost'"},
    {"MissingSprite", Source::Scene, SceneWith(R"({"sprite": "art/none.svg"})"),
     "no sprite 'art/none.svg' in the content folder"},
    {"MissingSound", Source::Scene, SceneWith(R"({"clip": "boom"})"), "no sound 'boom': expected audio/boom.recipe"},
    {"HugeNumber", Source::Scene, SceneWith(R"({"speed": 1e400})"), "not valid JSON"},
    {"IntTooBig", Source::Scene, SceneWith(R"({"count": 99999999999})"),
     "the number 99999999999 is not a whole number that fits an int"},
    {"FloatTooBig", Source::Scene, SceneWith(R"({"speed": 1e39})"), "is out of range for a float"},
    {"DeepNesting", Source::Scene, std::string(500, '[') + std::string(500, ']'), "nested more than 100 levels deep"},
    {"UnknownMethod", Source::Scene, SceneWith(R"({"onHit": [{"target": "Managers/Pool", "method": "Explode"}]})"),
     "no component of 'Pool' has a method 'Explode'"},
    {"WrongArgument", Source::Scene,
     SceneWith(R"({"onHit": [{"target": "a", "component": "Probe", "method": "Add", "arg": "two"}]})"),
     "Add takes an int, not \"two\""},
    {"UnknownTag", Source::Scene, R"({"objects": [{"tag": "Ghost"}]})", "unknown tag 'Ghost'"},
    {"UnknownLayer", Source::Scene, R"({"objects": [{"layer": "Lava"}]})", "unknown layer 'Lava'"},
    {"LevelSceneWithoutMap", Source::Scene, R"({"objects": []})", "the level scene 'Level 7' names no map"},
    {"PolygonWithOnePoint", Source::Map,
     MapWith(R"({"id": 1, "name": "stick", "x": 0, "y": 0, "polygon": [{"x": 0, "y": 0}]})"),
     "layer 'Walls' > object 1 'stick': a polygon needs at least 3 points, this one has 1"},
    {"RectangleWithoutSize", Source::Map, MapWith(R"({"id": 1, "x": 0, "y": 0, "width": 0, "height": 0})"),
     "the rectangle has no size"},
    {"OvalEllipse", Source::Map, MapWith(R"({"id": 1, "x": 0, "y": 0, "width": 10, "height": 40, "ellipse": true})"),
     "an ellipse collider must be round"},
    {"HugeCoordinate", Source::Map, MapWith(R"({"id": 1, "x": 1e300, "y": 0, "point": true})"),
     "/x: expected a number up to"},
    {"DuplicateId", Source::Map,
     MapWith(R"({"id": 1, "x": 0, "y": 0, "point": true}, {"id": 1, "x": 0, "y": 0, "point": true})"),
     "a second object with id 1"},
    {"MissingMapObject", Source::Map,
     MapWith(
         R"({"id": 1, "x": 0, "y": 0, "point": true, "properties": [{"name": "Probe.target", "type": "object", "value": 5}]})"),
     "no object with id 5 in the map"},
    {"ParentCycle", Source::Map,
     MapWith(
         R"({"id": 1, "x": 0, "y": 0, "point": true, "properties": [{"name": "parent", "type": "object", "value": 1}]})"),
     "parent: an object cannot be its own parent"},
    {"ParentLoop", Source::Map,
     MapWith(
         R"({"id": 1, "name": "a", "x": 0, "y": 0, "point": true, "properties": [{"name": "parent", "type": "object", "value": 2}]},
                {"id": 2, "name": "b", "x": 0, "y": 0, "point": true, "properties": [{"name": "parent", "type": "object", "value": 1}]})"),
     "object 2 'b': parent: object 'a' is inside this one"},
    {"UnknownProperty", Source::Map,
     MapWith(
         R"({"id": 1, "x": 0, "y": 0, "point": true, "properties": [{"name": "speed", "type": "float", "value": 2}]})"),
     "unknown property 'speed'"},
    {"IsometricMap", Source::Map, R"({"type": "map", "orientation": "isometric", "layers": []})",
     "only orthogonal maps"},
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
struct BrokenInputTest : test::ContentFixture, ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenInputTest, GivesItsOwnClearError) {
  const BrokenCase& c = GetParam();
  // The rule that a level scene must name a map goes by the scene's name, so that one row needs
  // "Level 7". The std::string makes this a comparison of text; two char pointers would be
  // compared by address.
  bs::Scene scene(c.source == Source::Scene && c.name == std::string("LevelSceneWithoutMap") ? "Level 7" : "Test", 0);
  bs::content::Diagnostics d;
  bool ok = c.source == Source::Scene
                ? library->BuildSceneText(scene, c.text, "scene.json", d)
                : library->BuildMapText(scene, c.text, test::FixtureContent() / "levels/m.tmj", d);
  EXPECT_FALSE(ok);
  // Exactly one: a mistake must not drag further messages behind it. This has to be an ASSERT,
  // since the next line takes front() of the list.
  ASSERT_EQ(d.count(), 1u) << Lines(d);
  EXPECT_NE(d.problems().front().Format().find(c.expected), std::string::npos) << Lines(d);
}

// The row's name replaces the running number, giving for example
// Content/BrokenInputTest.GivesItsOwnClearError/EmptyFile.
INSTANTIATE_TEST_SUITE_P(Content, BrokenInputTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

using ContentFilesTest = test::ContentFixture;

// Files that point at each other: the loops end with a message, not a crash.
TEST_F(ContentFilesTest, CyclesOfIncludesAndTemplatesAreReported) {
  // This replaces the sample library that SetUp opened. What is wrong in the folder may already
  // land in opening, so opening.ok() is not asked for here.
  library = bs::content::ContentLibrary::Open(test::FixtureContent("broken"), opening);
  ASSERT_TRUE(library);
  bs::Scene scene("Loops", 1);
  bs::content::Diagnostics d;
  EXPECT_FALSE(library->BuildScene(scene, d));
  // The message belongs to the include that closes the loop, in CycleB, and not to the place where
  // the loop was entered.
  EXPECT_TRUE(
      d.Mentions("scenes/fragments/CycleB.fragment.json: /include/0: 'scenes/fragments/CycleA.fragment.json' "
                 "includes itself through a cycle of includes"))
      << Lines(d);
  EXPECT_TRUE(
      d.Mentions("templates/Loop.template.json: /children/0/template: template 'Loop' contains itself (Loop > Loop)"))
      << Lines(d);
  // One message for the include loop and one for the template loop, however often the loader
  // passes through them.
  EXPECT_EQ(d.count(), 2u) << Lines(d);
}

// Values behind a getter and setter go through the setter, references too.
TEST_F(ContentFilesTest, SettersTakeValuesAndReferences) {
  bs::Scene scene("Test", 0);
  bs::content::Diagnostics d;
  ASSERT_TRUE(library->BuildSceneText(scene, R"({"objects": [
      {"name": "p", "components": [{"type": "Probe"}]},
      {"name": "m", "components": [{"type": "Marker", "fields": {"width": 3.5, "partner": "p"}}]}]})",
                                      "scene.json", d))
      << Lines(d);
  auto* marker = test::Find(scene, "m")->GetComponent<test::Marker>();
  EXPECT_FLOAT_EQ(marker->width(), 3.5f);
  // The count shows that the value went through the setter, and that loading set it a single time.
  EXPECT_EQ(marker->widthSets, 1);
  EXPECT_EQ(marker->partner(), test::Find(scene, "p")->GetComponent<test::Probe>());
}

}  // namespace
