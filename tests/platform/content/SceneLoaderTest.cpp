/*
 * Builds scenes from fixture content and checks the objects, field values, references and event
 * calls that come out. Apart from the template test, which needs no built scene, and the level
 * test, the tests first call Load, which fills the fixture's scene through the base fixture's
 * library, and then look objects up by path. The level test rewrites the project file and adds
 * maps, so it opens a library of its own on a temporary copy of the content.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ContentFixture.h"
#include "platform/core/ProjectSettings.h"

namespace {

using test::Find;
using test::Probe;

struct SceneLoaderTest : test::ContentFixture {
  bs::Scene scene{"Sample", 0};
  // ASSERT_TRUE returns from the function it stands in, so Load has to return void, and a failed
  // build ends Load without ending the test that called it.
  void Load() {
    bs::content::Diagnostics d;
    bool ok = library->BuildScene(scene, d);
    ASSERT_TRUE(ok) << Lines(d);
  }
};

TEST_F(SceneLoaderTest, EveryKindOfFieldTakesItsValue) {
  Load();
  bs::GameObject* spawner = Find(scene, "Spawner");
  ASSERT_TRUE(spawner);
  EXPECT_EQ(spawner->tag(), "Player");
  EXPECT_EQ(spawner->layer(), bs::ProjectSettings::NameToLayer("Ground"));
  EXPECT_EQ(spawner->transform().localPosition(), (bs::Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(spawner->transform().localRotation(), 45);
  EXPECT_EQ(spawner->transform().localScale(), (bs::Vec3{2, 2, 1}));

  auto* p = spawner->GetComponent<Probe>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->count, 3);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_TRUE(p->on);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(p->mode, test::Mode::Patrol);
  EXPECT_EQ(p->direction, (bs::Vec2{1, 2}));
  EXPECT_EQ(p->offset, (bs::Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(p->tint.r, 1);
  EXPECT_FLOAT_EQ(p->tint.g, 0);
  EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);  // #AARRGGBB, as Tiled writes colours
  // References are compared by address with the object found by path, so a link to another object
  // of the same name would fail.
  EXPECT_EQ(p->target.get(), Find(scene, "Managers/Pool"));
  EXPECT_EQ(p->buddy.get(), Find(scene, "Managers")->GetComponent<Probe>());
  ASSERT_TRUE(p->spawn);
  EXPECT_EQ(p->spawn->name(), "Enemy");
  EXPECT_EQ(p->sprite, "art/crate.svg");
  EXPECT_EQ(p->clip, "hit");
  EXPECT_THAT(p->weights, ::testing::ElementsAre(0.5f, 1.0f));
  ASSERT_EQ(p->targets.size(), 2u);
  EXPECT_EQ(p->targets[1].get(), Find(scene, "Managers/Pool"));
  EXPECT_EQ(p->stats.hp, 5);
  EXPECT_THAT(p->stats.drops, ::testing::ElementsAre(1, 2));
  ASSERT_EQ(p->waves.size(), 2u);
  // The first wave sets hp to 2; the second sets armor and leaves hp at the 1 that Stats gives it.
  EXPECT_EQ(p->waves[0].hp, 2);
  EXPECT_FLOAT_EQ(p->waves[1].armor, 1.5f);
  EXPECT_EQ(p->waves[1].hp, 1);  // untouched members keep their defaults
  EXPECT_EQ(p->secret(), 42);
}

TEST_F(SceneLoaderTest, WiredEventsCallWhatTheDataNames) {
  Load();
  auto* p = Find(scene, "Spawner")->GetComponent<Probe>();
  auto* managers = Find(scene, "Managers")->GetComponent<Probe>();
  ASSERT_EQ(p->onHit.calls().size(), 3u);
  p->onHit.Invoke();
  // Add sums onto a total that starts at 0, so calls that ran twice would leave 4 here, not 2.
  EXPECT_EQ(managers->total, 2);
  EXPECT_FALSE(Find(scene, "Managers/Pool")->activeSelf());
  EXPECT_EQ(managers->said, "ouch");  // no component named: the object's first component with the method
}

TEST_F(SceneLoaderTest, TemplateInstanceTakesOverridesAndKeepsItsOwnReferences) {
  Load();
  bs::GameObject* boss = Find(scene, "Boss");
  ASSERT_TRUE(boss);
  EXPECT_EQ(boss->tag(), "Muzzi Yellow");
  EXPECT_EQ(boss->transform().localPosition(), (bs::Vec3{3, 4, 0}));
  ASSERT_EQ(boss->components().size(), 1u);  // the override changed the template's Probe, added none
  auto* p = boss->GetComponent<Probe>();
  EXPECT_EQ(p->count, 9);
  // Probe's own default is 1, so a 2 cannot come from a field that was left unset.
  EXPECT_FLOAT_EQ(p->speed, 2);  // from the template
  // "Eyes" in the template means the instance's own child.
  EXPECT_EQ(p->target.get(), Find(scene, "Boss/Eyes"));
  EXPECT_FALSE(Find(scene, "Boss/Eyes")->activeSelf());
  EXPECT_EQ(Find(scene, "Boss/Eyes")->GetComponent<test::Marker>()->note, "closed");
  EXPECT_TRUE(Find(scene, "Boss/Hat"));
}

TEST_F(SceneLoaderTest, IncludesComeFirstAndTheMapJoinsTheScene) {
  Load();
  std::vector<std::string> roots;
  for (bs::GameObject* o : scene.RootObjects()) roots.push_back(o->name());
  // ElementsAre checks order and count, so an extra root object fails too. Managers comes from the
  // include, Spawner and Boss from the scene itself, Level and Props from the map.
  EXPECT_THAT(roots, ::testing::ElementsAre("Managers", "Spawner", "Boss", "Level", "Props"));
}

// A level is its map: every numbered map of the levels folder, in number
// order after the project's own scenes, built in the level base.
TEST_F(SceneLoaderTest, TheLevelsAreTheNumberedMapsEachBuiltInTheLevelBase) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("bankshot-levels-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::copy(test::FixtureContent(), dir, fs::copy_options::recursive);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // library opens it. "Level 10" is listed here and also has a map below, which sets up the check
  // for a doubled level.
  std::ofstream(dir / "project.json") << R"({"tags": ["Muzzi Yellow", "Barrel", "Player"],
    "layers": {"Default": 0, "UI": 5, "Ground": 8, "Bouncy": 9}, "scenes": ["Sample", "Level 10"],
    "paths": {"levelBase": "scenes/fragments/Base.fragment.json"}})";
  // Two maps claim level 2 and one is level 10. The draft has no number and level_3.tmx has
  // another extension, so neither may become a level.
  for (const char* copy : {"level_2.tmj", "level_10.tmj", "level-2.tmj", "draft.tmj", "level_3.tmx"})
    fs::copy_file(dir / "levels" / "sample.tmj", dir / "levels" / copy);
  bs::content::Diagnostics d;
  auto levels = bs::content::ContentLibrary::Open(dir, d);
  ASSERT_TRUE(levels);
  levels->SetColliderMaker(test::MakeTestCollider);
  std::vector<std::string> maps;
  for (const auto& level : levels->levels()) maps.push_back(levels->DisplayName(level.map));
  // Number order puts 2 before 10, where text order would put "10" first. Of the two maps of level
  // 2, level-2.tmj is kept and level_2.tmj is reported.
  EXPECT_THAT(maps, ::testing::ElementsAre("levels/level-2.tmj", "levels/level_10.tmj"));
  EXPECT_THAT(levels->buildList(), ::testing::ElementsAre("Sample", "Level 2", "Level 10"))
      << "a level the project lists too plays once, in number order";
  EXPECT_THAT(Lines(d), ::testing::HasSubstr("levels/level_2.tmj: a second map of level 2 (the other is "
                                             "levels/level-2.tmj)"));

  // Name and index agree with the build list checked above, where "Level 10" is the third entry.
  bs::Scene level("Level 10", 2);
  bs::content::Diagnostics built;
  ASSERT_TRUE(levels->BuildScene(level, built)) << Lines(built);
  std::vector<std::string> roots;
  for (bs::GameObject* o : level.RootObjects()) roots.push_back(o->name());
  EXPECT_THAT(roots, ::testing::ElementsAre("Managers", "Level", "Props")) << "the level base, then the map";
  fs::remove_all(dir);
}

TEST_F(SceneLoaderTest, TemplatesBuildAtRunTimeWithTheirTag) {
  const bs::content::FileTemplate* enemy = library->FindTemplate("Enemy");
  ASSERT_TRUE(enemy);
  EXPECT_EQ(enemy->tag(), "Muzzi Yellow");
  // Two instances show that each target leads to the instance's own Eyes; a reference shared
  // between them or left on the template would fail one of the checks.
  bs::GameObject& a = scene.Instantiate(*enemy);
  bs::GameObject& b = scene.Instantiate(*enemy);
  EXPECT_EQ(a.GetComponent<Probe>()->target.get(), &a.transform().Find("Eyes")->gameObject());
  EXPECT_EQ(b.GetComponent<Probe>()->target.get(), &b.transform().Find("Eyes")->gameObject());
}

}  // namespace
