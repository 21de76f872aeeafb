/*
 * Checks how JSON animation files become animator controllers: what a good file yields, the
 * message each mistake gives, how files on disk are read and shared, and how the game's own files
 * behave on a running Animator. The base fixture parses text directly; one fixture built on it
 * adds a temporary copy of the sample content, and another opens the game's content and builds a
 * character whose listener records event calls. Problems gather in the Diagnostics object passed
 * to a load, while a null controller tells the caller that the file cannot be used.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <variant>

#include "ContentFixture.h"
#include "platform/content/AnimationFiles.h"
#include "platform/content/builtin/EngineComponents.h"
#include "platform/core/Reflection.h"
#include "platform/render/Animator.h"

namespace {

using bs::content::Diagnostics;
using bs::content::LoadAnimationFile;
using bs::content::ParseAnimation;
using ::testing::ElementsAre;

struct AnimationFilesTest : test::ContentFixture {
  void SetUp() override {
    bs::content::RegisterEngineComponents();  // the Animator
    ContentFixture::SetUp();
  }
  // Nothing is read from the path given here: it supplies the controller's name, "hero", and the
  // file named in each problem. The library is needed to look up the sprites that frames refer to.
  // The result is null when the text has a problem, and the reasons are then in d.
  std::shared_ptr<const bs::AnimatorController> Parse(const std::string& text, Diagnostics& d) {
    return ParseAnimation(*library, text, "animations/hero.anim.json", d);
  }
};

// One of each part: both kinds of state, every kind of transition, frames,
// tracks on the object and a child, and events with each kind of argument.
const char* kGood = R"({
  "defaultState": "Walk",
  "states": [
    {"name": "Idle", "clip": "idle"},
    {"name": "Walk", "blend": "Speed", "speed": 2,
     "poses": [{"threshold": 0, "clip": "idle"}, {"threshold": 1, "clip": "run"}]}],
  "transitions": [
    {"from": "Idle", "to": "Walk", "trigger": "Go"},
    {"from": "Walk", "to": "Idle"},
    {"from": "*", "to": "Idle", "trigger": "die"}],
  "clips": {
    "idle": {"length": 0.5, "loop": false, "sprite": "Body", "frames": ["art/crate.svg", "art/crate.svg"],
             "tracks": {"": [{"time": 0}, {"time": 0.5, "position": [1, 2], "rotation": 90, "scale": [2, 3]}]},
             "events": [{"time": 0.1, "method": "Add", "arg": 3.0}, {"time": 0.2, "method": "Say", "arg": "hi"},
                        {"time": 0.3, "method": "Ping"}, {"time": 0.5, "method": "SetActive", "arg": false}]},
    "run": {"tracks": {"Body/Arm": [{"time": 0.25, "position": [0, 1, 2], "scale": [1, 1, 4]}]}}}
})";

TEST_F(AnimationFilesTest, AGoodFileGivesTheControllerItDescribes) {
  Diagnostics d;
  auto c = Parse(kGood, d);
  ASSERT_TRUE(c) << Lines(d);
  EXPECT_EQ(c->name, "hero");  // from the file name
  EXPECT_EQ(c->defaultState, "Walk");
  ASSERT_EQ(c->states.size(), 2u);

  // A loaded state holds the clip itself, with its key from "clips" as the name, so playing it
  // needs no further lookup by name.
  const bs::AnimationClip& idle = c->states[0].clip;
  EXPECT_EQ(c->states[0].name, "Idle");
  EXPECT_EQ(idle.name, "idle");
  EXPECT_FLOAT_EQ(idle.length, 0.5f);
  EXPECT_FALSE(idle.loop);
  EXPECT_EQ(idle.spritePath, "Body");
  EXPECT_THAT(idle.frames, ElementsAre("art/crate.svg", "art/crate.svg"));
  ASSERT_EQ(idle.tracks.size(), 1u);
  // An empty path means the Animator's own object; a path such as "Body/Arm" leads to a child
  // below it.
  EXPECT_EQ(idle.tracks[0].path, "");
  ASSERT_EQ(idle.tracks[0].keys.size(), 2u);
  const bs::TransformKey& first = idle.tracks[0].keys[0];
  EXPECT_EQ(first.position, (bs::Vec3{0, 0, 0}));  // what a key leaves out changes nothing
  EXPECT_FLOAT_EQ(first.rotation, 0);
  EXPECT_EQ(first.scale, (bs::Vec3{1, 1, 1}));
  const bs::TransformKey& last = idle.tracks[0].keys[1];
  EXPECT_FLOAT_EQ(last.time, 0.5f);
  // Two numbers leave z at its neutral value, which is 0 for a position but 1 for a scale: [1, 2]
  // becomes (1, 2, 0) and, below, [2, 3] becomes (2, 3, 1).
  EXPECT_EQ(last.position, (bs::Vec3{1, 2, 0}));
  EXPECT_FLOAT_EQ(last.rotation, 90);
  EXPECT_EQ(last.scale, (bs::Vec3{2, 3, 1}));

  // Arguments take the type their method takes: 3.0 reaches Add(int) as an int.
  ASSERT_EQ(idle.events.size(), 4u);
  EXPECT_EQ(idle.events[0].method, "Add");
  // Variants are equal only when they hold the same type, so this also fails if the 3.0 of the
  // file was kept as a floating-point number.
  EXPECT_EQ(idle.events[0].arg, bs::MethodArg{3});
  EXPECT_EQ(idle.events[1].arg, bs::MethodArg{std::string("hi")});
  EXPECT_TRUE(std::holds_alternative<std::monostate>(idle.events[2].arg));
  EXPECT_EQ(idle.events[3].method, "SetActive");
  EXPECT_EQ(idle.events[3].arg, bs::MethodArg{false});
  // The clip is 0.5 s long, so this event and the last key show that the end itself still counts
  // as inside the clip.
  EXPECT_FLOAT_EQ(idle.events[3].time, 0.5f);

  const bs::AnimatorState& walk = c->states[1];
  EXPECT_EQ(walk.blendParameter, "Speed");
  EXPECT_FLOAT_EQ(walk.speed, 2);
  ASSERT_EQ(walk.poses.size(), 2u);
  EXPECT_FLOAT_EQ(walk.poses[1].threshold, 1);
  const bs::AnimationClip& run = walk.poses[1].clip;
  EXPECT_FLOAT_EQ(run.length, 1);  // defaults: one second, looping
  EXPECT_TRUE(run.loop);
  ASSERT_EQ(run.tracks.size(), 1u);
  EXPECT_EQ(run.tracks[0].path, "Body/Arm");
  EXPECT_EQ(run.tracks[0].keys[0].position, (bs::Vec3{0, 1, 2}));
  EXPECT_EQ(run.tracks[0].keys[0].scale, (bs::Vec3{1, 1, 4}));

  // The controller uses empty strings as markers: an empty trigger leaves the state when it has
  // played out, and an empty "from" matches any state. The "*" exists only in the file.
  ASSERT_EQ(c->transitions.size(), 3u);
  EXPECT_EQ(c->transitions[0].from, "Idle");
  EXPECT_EQ(c->transitions[0].to, "Walk");
  EXPECT_EQ(c->transitions[0].trigger, "Go");
  EXPECT_EQ(c->transitions[1].trigger, "");  // at the end of Walk
  EXPECT_EQ(c->transitions[2].from, "");     // from any state
}

struct BrokenCase {
  const char* name;
  std::string text;
  std::string expected;  // part of the one problem reported
};

// GoogleTest finds this by argument-dependent lookup and prints the short name for a failing case
// instead of the bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// A file whose one clip "idle" is `clip` and whose one state plays it.
std::string WithClip(const std::string& clip) {
  // The clip is pasted in as raw JSON, and the closing braces end "clips" and the file. Passing {}
  // gives "clips": {"idle": {}}, a clip made of defaults.
  return R"({"states": [{"name": "Idle", "clip": "idle"}], "clips": {"idle": )" + clip + "}}";
}
// Both clips are valid and take their defaults, so a mistake in the states or in `more` is the
// only one in the file. `more` follows the states directly and must bring its own leading comma,
// as in `, "stats": 1`.
std::string WithStates(const std::string& states, const std::string& more = "") {
  return R"({"clips": {"idle": {}, "run": {}}, "states": )" + states + more + "}";
}
// Two valid states, for cases whose mistake lies elsewhere: in the default state, a transition or
// an unknown key.
const char* kTwoStates = R"([{"name": "Idle", "clip": "idle"}, {"name": "Run", "clip": "run"}])";
std::string WithTransition(const std::string& transition) {
  return WithStates(kTwoStates, R"(, "transitions": [)" + transition + "]");
}
// The length is written out so that the event times have a known range: 0 is inside the clip and
// 1.5 is outside.
std::string WithEvent(const std::string& event) { return WithClip(R"({"length": 1, "events": [)" + event + "]}"); }

// Each entry has exactly one mistake, and the expected text gives its place as a path with indexes
// from 0. A missing required key is reported at the object that lacks it, such as /states/0 for a
// state without a name, and a bad value at its own path, such as /states/0/speed. A missing event
// argument is reported at /arg although it is not there. Equal thresholds count as out of order,
// since they must rise strictly.
const BrokenCase kBroken[] = {
    {"NotJson", "{\"states\": [", "hero.anim.json: not valid JSON"},
    {"NotAnObject", "[]", "hero.anim.json: an animation file is an object, found an array"},
    {"UnknownKey", WithStates(kTwoStates, R"(, "stats": 1)"),
     "/stats: unknown key 'stats' (an animation file has name, defaultState, states, transitions, clips)"},
    {"NoStates", R"({"clips": {}})", "hero.anim.json: an animation file needs \"states\""},
    {"EmptyStates", WithStates("[]"), "/states: the states are a non-empty array of states, found []"},
    {"UnknownDefaultState", WithStates(kTwoStates, R"(, "defaultState": "Jump")"), "/defaultState: no state 'Jump'"},
    {"NamelessState", WithStates(R"([{"clip": "idle"}])"), "/states/0: a state needs a \"name\""},
    {"SecondStateOfAName", WithStates(R"([{"name": "Idle", "clip": "idle"}, {"name": "Idle", "clip": "run"}])"),
     "/states/1/name: a second state named 'Idle'"},
    {"StateWithNothingToPlay", WithStates(R"([{"name": "Idle"}])"),
     "/states/0: a state plays either one \"clip\" or \"poses\" chosen by a \"blend\" parameter"},
    {"UnknownClip", WithStates(R"([{"name": "Idle", "clip": "idel"}])"), "/states/0/clip: no clip 'idel' in \"clips\""},
    {"NegativeSpeed", WithStates(R"([{"name": "Idle", "clip": "idle", "speed": -1}])"),
     "/states/0/speed: a state's speed is 0 or more"},
    {"PosesWithoutBlend", WithStates(R"([{"name": "Aim", "poses": [{"threshold": 0, "clip": "idle"}]}])"),
     "/states/0: a state with poses needs the \"blend\" parameter"},
    {"ThresholdsOutOfOrder", WithStates(R"([{"name": "Aim", "blend": "A", "poses": [{"threshold": 0.5, "clip": "idle"},
                                                              {"threshold": 0.5, "clip": "run"}]}])"),
     "/states/0/poses/1/threshold: thresholds rise from pose to pose: 0.5 follows 0.5"},
    {"PoseWithoutThreshold", WithStates(R"([{"name": "Aim", "blend": "A", "poses": [{"clip": "idle"}]}])"),
     "/states/0/poses/0: a pose needs the \"threshold\""},
    {"TransitionFromNowhere", WithTransition(R"({"from": "Jump", "to": "Run", "trigger": "Go"})"),
     "/transitions/0/from: no state 'Jump'"},
    {"TransitionToNowhere", WithTransition(R"({"from": "Idle", "to": "*", "trigger": "Go"})"),
     "/transitions/0/to: no state '*'"},
    {"TransitionWithoutTo", WithTransition(R"({"from": "Idle", "trigger": "Go"})"),
     "/transitions/0: a transition needs \"to\""},
    {"AnyStateWithoutTrigger", WithTransition(R"({"from": "*", "to": "Run"})"),
     "/transitions/0: a transition from any state (\"*\") needs a trigger"},
    {"EmptyTrigger", WithTransition(R"({"from": "Idle", "to": "Run", "trigger": ""})"),
     "/transitions/0/trigger: expected a name, found \"\""},
    {"MissingSprite", WithClip(R"({"frames": ["art/none.svg"]})"),
     "/clips/idle/frames/0: no sprite 'art/none.svg' in the content folder"},
    {"NotASprite", WithClip(R"({"frames": ["audio/hit.recipe"]})"),
     "/clips/idle/frames/0: sprite 'audio/hit.recipe' must be an .svg or .png file"},
    {"ZeroLength", WithClip(R"({"length": 0})"), "/clips/idle/length: a clip's length is more than 0 seconds"},
    {"LoopNotABool", WithClip(R"({"loop": "yes"})"), "/clips/idle/loop: expected true or false, found \"yes\""},
    {"UnknownClipKey", WithClip(R"({"frame": []})"), "/clips/idle/frame: unknown key 'frame'"},
    {"KeyWithoutTime", WithClip(R"({"tracks": {"Arm": [{"rotation": 5}]}})"),
     "/clips/idle/tracks/Arm/0: needs a \"time\" in seconds"},
    {"KeyAfterTheEnd", WithClip(R"({"length": 0.4, "tracks": {"Arm": [{"time": 2}]}})"),
     "/clips/idle/tracks/Arm/0/time: the time 2 is outside the clip (0 to 0.4 seconds)"},
    {"KeysOutOfOrder", WithClip(R"({"tracks": {"Arm": [{"time": 0.5}, {"time": 0.2}]}})"),
     "/clips/idle/tracks/Arm/1/time: keys are in time order: 0.2 follows 0.5"},
    {"EmptyTrack", WithClip(R"({"tracks": {"Arm": []}})"), "/clips/idle/tracks/Arm: a track is a non-empty array"},
    {"ShortVector", WithClip(R"({"tracks": {"Arm": [{"time": 0, "position": [1]}]}})"),
     "/clips/idle/tracks/Arm/0/position: expected [x, y] or [x, y, z], found [1]"},
    {"RotationNotANumber", WithClip(R"({"tracks": {"Arm": [{"time": 0, "rotation": "left"}]}})"),
     "/clips/idle/tracks/Arm/0/rotation: expected a number, found \"left\""},
    {"UnknownMethod", WithEvent(R"({"time": 0, "method": "Explode"})"),
     "/clips/idle/events/0/method: no component has a method 'Explode'"},
    {"EventWithoutMethod", WithEvent(R"({"time": 0})"), "/clips/idle/events/0: needs a \"method\" to call"},
    {"ArgumentOfTheWrongType", WithEvent(R"({"time": 0, "method": "Add", "arg": "three"})"),
     "/clips/idle/events/0/arg: Add takes an int, not \"three\""},
    {"ArgumentForNone", WithEvent(R"({"time": 0, "method": "Ping", "arg": 1})"),
     "/clips/idle/events/0/arg: Ping takes no argument, not 1"},
    {"SetActiveWithoutBool", WithEvent(R"({"time": 0, "method": "SetActive"})"),
     "/clips/idle/events/0/arg: SetActive takes a bool, not nothing"},
    {"ArgumentNotAValue", WithEvent(R"({"time": 0, "method": "Add", "arg": [1]})"),
     "/clips/idle/events/0/arg: an argument is one number, bool or string, found an array"},
    {"EventAfterTheEnd", WithEvent(R"({"time": 1.5, "method": "Ping"})"),
     "/clips/idle/events/0/time: the time 1.5 is outside the clip (0 to 1 seconds)"},
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
struct BrokenAnimationTest : AnimationFilesTest, ::testing::WithParamInterface<BrokenCase> {};

// Each mistake is said once, where it is, and the file gives no controller;
// a state using a broken clip does not add a second problem of its own.
TEST_P(BrokenAnimationTest, SaysWhatIsWrongAndWhere) {
  Diagnostics d;
  EXPECT_FALSE(Parse(GetParam().text, d));
  // Fatal on purpose: with an empty list, reading problems()[0] below would be out of range.
  ASSERT_EQ(d.count(), 1u) << Lines(d);
  EXPECT_TRUE(d.Mentions(GetParam().expected)) << Lines(d);
  EXPECT_EQ(d.problems()[0].file, "animations/hero.anim.json");
}

// The case name ends the test's full name, so it must be unique and made of letters, digits or
// underscores. The outer param is GoogleTest's info object, and its own param member is the
// BrokenCase.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenAnimationTest, ::testing::ValuesIn(kBroken),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AnimationFilesTest, EveryProblemOfAFileIsListed) {
  Diagnostics d;
  EXPECT_FALSE(Parse(R"({"states": [{"name": "Idle", "clip": "idle"}, {"name": "Idle"}],
                         "clips": {"idle": {"length": -1}}, "transitions": [{"from": "Up", "to": "Idle"}]})",
                     d));
  // The four are the second state named "Idle", that same state having nothing to play, the
  // negative clip length, and the unknown state "Up". The first state uses the broken clip but
  // adds no fifth problem.
  EXPECT_EQ(d.count(), 4u) << Lines(d);
}

// Files on disk: a copy of the sample content with animation files of its own.
struct AnimationFileOnDiskTest : AnimationFilesTest {
  void SetUp() override {
    AnimationFilesTest::SetUp();
    // One folder per process: CTest runs the cases side by side.
    dir = std::filesystem::temp_directory_path() / ("bankshot-anim-" + std::to_string(::getpid()));
    // A killed run may have left a folder under a reused process id, and the copy below fails on
    // files that already exist.
    std::filesystem::remove_all(dir);
    std::filesystem::copy(test::FixtureContent(), dir, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(dir / "animations");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // library opens the folder.
    std::ofstream(dir / "animations/crate.anim.json") << WithClip(R"({"frames": ["art/crate.svg"]})");
    std::ofstream(dir / "animations/broken.anim.json") << WithClip(R"({"frames": ["art/none.svg"]})");
    local = bs::content::ContentLibrary::Open(dir, opening);
    // A fatal failure in SetUp skips the test body but still runs TearDown, so the folder is
    // removed in that case too.
    ASSERT_TRUE(local);
    local->SetCheckOnly(true);  // nothing here draws, so frames need not load
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    AnimationFilesTest::TearDown();
  }

  std::filesystem::path dir;
  std::unique_ptr<bs::content::ContentLibrary> local;
};

TEST_F(AnimationFileOnDiskTest, AFileIsReadOnceAndItsProblemsToldToEveryCaller) {
  Diagnostics d;
  auto first = LoadAnimationFile(*local, "animations/crate.anim.json", d);
  ASSERT_TRUE(first) << Lines(d);
  std::filesystem::remove(dir / "animations/crate.anim.json");  // a second read would fail now
  // The "./" spelling must lead to the same remembered file. Comparing the pointers shows that the
  // very same controller comes back and not an equal copy.
  EXPECT_EQ(LoadAnimationFile(*local, "animations/./crate.anim.json", d), first);
  EXPECT_EQ(first->name, "crate");
  EXPECT_TRUE(d.ok()) << Lines(d);

  // Each round uses a fresh Diagnostics. If the problems were told only on the first read, a
  // second user of the broken file would get a null controller with no reason.
  for (int call = 1; call <= 2; ++call) {
    Diagnostics again;
    EXPECT_FALSE(LoadAnimationFile(*local, "animations/broken.anim.json", again));
    EXPECT_TRUE(again.Mentions("animations/broken.anim.json: /clips/idle/frames/0: no sprite 'art/none.svg'"))
        << "call " << call << "\n"
        << Lines(again);
  }
  Diagnostics missing;
  EXPECT_FALSE(LoadAnimationFile(*local, "animations/none.anim.json", missing));
  EXPECT_TRUE(missing.Mentions("animations/none.anim.json: the file does not exist")) << Lines(missing);
}

TEST_F(AnimationFileOnDiskTest, AnAnimatorsControllerFieldTakesTheSharedFile) {
  bs::Scene scene("Sample", 0);
  Diagnostics d;
  local->BuildSceneText(scene, R"({"objects": [
      {"name": "a", "components": [{"type": "Animator", "fields": {"controller": "animations/crate.anim.json"}}]},
      {"name": "b", "components": [{"type": "Animator", "fields": {"controller": "animations/crate.anim.json"}}]}]})",
                        "scene.json", d);
  ASSERT_TRUE(d.ok()) << Lines(d);
  auto* a = test::Find(scene, "a")->GetComponent<bs::Animator>();
  auto* b = test::Find(scene, "b")->GetComponent<bs::Animator>();
  ASSERT_TRUE(a && b && a->controller);
  // Pointer equality again: both animators share one controller, which is const so that neither
  // can change it under the other.
  EXPECT_EQ(a->controller, b->controller);
  EXPECT_EQ(a->controller->states[0].clip.frames[0], "art/crate.svg");
}

TEST_F(AnimationFileOnDiskTest, AControllerFieldThatCannotBeUsedSaysWhy) {
  // The value is pasted into the scene as raw JSON, which is why the paths carry their own quotes
  // and 3 stays a number. The length of `expected` is also the exact number of problems, so a new
  // message needs its own line here. The broken file gives two: one at the field that names it and
  // one from inside the file.
  struct Case {
    const char* value;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"\"animations/none.anim.json\"", {"fields/controller: no animation 'animations/none.anim.json' in the content"}},
      {"\"art/crate.svg\"", {"fields/controller: animation 'art/crate.svg' must be an .anim.json file"}},
      {"3", {"fields/controller: expected the path of an animation for a field of type animation, found 3"}},
      {"\"animations/broken.anim.json\"",
       {"scene.json: /objects/0/components/0/fields/controller: animation 'animations/broken.anim.json' has problems "
        "(listed under animations/broken.anim.json)",
        "animations/broken.anim.json: /clips/idle/frames/0: no sprite 'art/none.svg'"}},
  };
  for (const Case& c : cases) {
    bs::Scene scene("Sample", 0);
    Diagnostics d;
    local->BuildSceneText(scene,
                          std::string(R"({"objects": [{"name": "a", "components": [{"type": "Animator", "fields": )") +
                              R"({"controller": )" + c.value + "}}]}]}",
                          "scene.json", d);
    EXPECT_EQ(d.count(), c.expected.size()) << c.value << "\n" << Lines(d);
    for (const std::string& line : c.expected) EXPECT_TRUE(d.Mentions(line)) << line << "\n" << Lines(d);
    // A bad field does not stop the scene from being built: the object and its Animator still
    // exist, and just the controller stays null.
    auto* animator = test::Find(scene, "a")->GetComponent<bs::Animator>();
    ASSERT_TRUE(animator);
    EXPECT_FALSE(animator->controller) << c.value;
  }
}

// The game's own animation files, played on an Animator as the characters'
// code drives them: every trigger the code sets is taken, reactions come back
// to rest by themselves, death is final, timeline events reach their methods,
// and effects switch their object off so that the pool can hand it out again.

// Takes the calls the characters' animations make.
class Listener : public bs::Component {
 public:
  // Calls are kept as text with the argument added, so comparing one list checks names, arguments
  // and order together. Mode 0 is stored as "ShootAnimationEvent 0".
  void ShootAnimationEvent(int mode) { calls.push_back("ShootAnimationEvent " + std::to_string(mode)); }
  void ShootAtPlayer() { calls.push_back("ShootAtPlayer"); }
  void PlayWoohoo() { calls.push_back("PlayWoohoo"); }
  std::vector<std::string> calls;
};

struct GameAnimationTest : AnimationFilesTest {
  // Runs once, before the first SetUp. The methods must be known before a character file is
  // loaded, because an event whose method no component has is a problem that leaves the controller
  // null.
  static void SetUpTestSuite() {
    bs::Reflection::RegisterMethod<Listener, int>("Listener", "ShootAnimationEvent", &Listener::ShootAnimationEvent);
    bs::Reflection::RegisterMethod<Listener>("Listener", "ShootAtPlayer", &Listener::ShootAtPlayer);
    bs::Reflection::RegisterMethod<Listener>("Listener", "PlayWoohoo", &Listener::PlayWoohoo);
  }
  void SetUp() override {
    AnimationFilesTest::SetUp();
    // The game's content is opened where it lies, without a copy, since these tests write nothing
    // to it.
    game = bs::content::ContentLibrary::Open(BANKSHOT_CONTENT_DIR, opening);
    ASSERT_TRUE(game);
    game->SetCheckOnly(true);  // nothing is drawn
  }
  // A character with the objects its tracks move, running the file's controller.
  bs::Animator& Character(const std::string& file) {
    // Both pointers move to the newest character with each call. Earlier characters stay in the
    // scene, so a test that makes several has to keep its own hold on the old ones or switch them
    // off.
    object = &engine.scenes().active().CreateObject("character");
    for (const char* child : {"Body", "Sprite"}) engine.scenes().active().CreateObject(child, &object->transform());
    // Arm goes below Body so that the track path "Body/Arm" finds it.
    engine.scenes().active().CreateObject("Arm", object->transform().Find("Body"));
    listener = &object->AddComponent<Listener>();
    bs::Animator& animator = object->AddComponent<bs::Animator>();
    Diagnostics d;
    animator.controller = LoadAnimationFile(*game, file, d);
    // A fatal ASSERT needs a function that returns void, so a failed load is only recorded here
    // and the character is returned without a controller.
    EXPECT_TRUE(animator.controller) << Lines(d);
    object->SetActive(false);  // enabled again with its controller, as content would have it
    object->SetActive(true);
    return animator;
  }
  // Steps whole frames of 0.02 s and drops the remainder: 0.5 s is 25 frames, 0.04 s is 2, and
  // less than 0.02 s runs none.
  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds / 0.02f), 0.02f); }

  std::unique_ptr<bs::content::ContentLibrary> game;
  bs::GameObject* object = nullptr;
  Listener* listener = nullptr;
};

struct Reaction {
  const char* file;
  const char* trigger;
  // Returns leaves the resting state and comes back to it unaided within about four seconds. Stays
  // leaves it for good, whatever trigger follows. Absorbed uses the trigger up without changing
  // state.
  enum Then { Returns, Stays, Absorbed } then;
  std::vector<std::string> calls;  // what the reaction calls, in order
};

// SlingshotIde and SlingshotIdle are separate triggers: the first is used up with no visible
// effect, while the second plays a reaction that makes one call. The rows of a file also serve as
// the list of triggers tried on a dead character, so a new row widens that check as well.
const Reaction kReactions[] = {
    {"animations/player.anim.json", "SlingshotIde", Reaction::Absorbed, {}},
    {"animations/player.anim.json", "SlingshotIdle", Reaction::Returns, {"ShootAnimationEvent 0"}},
    {"animations/player.anim.json", "PlayerHurt", Reaction::Returns, {}},
    {"animations/player.anim.json", "die", Reaction::Stays, {}},
    {"animations/enemy_yellow.anim.json", "EnemyVictory", Reaction::Returns, {"PlayWoohoo"}},
    {"animations/enemy_yellow.anim.json", "EnemyLaugh", Reaction::Returns, {}},
    {"animations/enemy_yellow.anim.json", "die", Reaction::Stays, {}},
    {"animations/enemy_green.anim.json", "EnemyVictory", Reaction::Returns, {"PlayWoohoo"}},
    {"animations/enemy_green.anim.json", "EnemyLaugh", Reaction::Returns, {}},
    {"animations/enemy_green.anim.json", "EnemyAttack", Reaction::Returns, {"ShootAtPlayer"}},
    {"animations/enemy_green.anim.json", "die", Reaction::Stays, {}},
};

TEST_F(GameAnimationTest, CharactersTakeTheTriggersTheirCodeSets) {
  for (const Reaction& r : kReactions) {
    SCOPED_TRACE(std::string(r.file) + " " + r.trigger);
    bs::Animator& animator = Character(r.file);
    // Gives the character half a second to settle, so that the name read next is its resting
    // state.
    Run(0.5f);
    const std::string rest = animator.currentStateName();
    animator.SetTrigger(r.trigger);
    // Two frames are enough to take the trigger, yet short enough that a reaction which returns is
    // still playing when its state is checked.
    Run(0.04f);
    EXPECT_FALSE(animator.IsTriggerSet(r.trigger));  // used up, so it cannot fire again later
    if (r.then == Reaction::Absorbed)
      EXPECT_EQ(animator.currentStateName(), rest);
    else
      EXPECT_NE(animator.currentStateName(), rest);
    const std::string reacting = animator.currentStateName();
    Run(4);
    // Every character has a new listener, so the list began empty. Comparing it whole also catches
    // a call made twice or one that was not expected.
    EXPECT_EQ(listener->calls, r.calls);
    if (r.then == Reaction::Stays) {
      EXPECT_EQ(animator.currentStateName(), reacting);
      // Sets all the file's triggers at once, including the one that caused the death, so neither
      // another reaction nor a second death may move it on.
      for (const Reaction& other : kReactions)
        if (std::string(other.file) == r.file) animator.SetTrigger(other.trigger);
      Run(2);
      EXPECT_EQ(animator.currentStateName(), reacting) << "the dead come back";
    } else {
      EXPECT_EQ(animator.currentStateName(), rest);
    }
    // This character stays in the scene, so it is switched off before the next round makes
    // another.
    object->SetActive(false);
  }
}

TEST_F(GameAnimationTest, EffectsPlayOnceAndSwitchThemselvesOffEveryTime) {
  for (const char* file : {"animations/enemy_ghost.anim.json", "animations/contact_spark.anim.json"}) {
    SCOPED_TRACE(file);
    Character(file);
    // The second round shows that switching the object on starts the effect afresh: it must still
    // be active after 0.1 s and off again 3 s later. An effect left at its end would fail the
    // first check.
    for (int use = 1; use <= 2; ++use) {
      Run(0.1f);
      EXPECT_TRUE(object->activeSelf()) << "use " << use;
      Run(3);
      EXPECT_FALSE(object->activeSelf()) << "use " << use;
      EXPECT_EQ(object->transform().Find("Sprite")->localPosition(), (bs::Vec3{0, 0, 0}))
          << "put back for the next use";
      object->SetActive(true);  // the pool hands it out again
    }
  }
}

}  // namespace
