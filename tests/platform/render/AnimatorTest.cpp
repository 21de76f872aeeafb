/*
 * Steps an Animator through hand-built controllers on a real engine and checks which state it is
 * in, which methods its clip events call and what pose it leaves on the object. The fixture puts a
 * Shooter, a sprite renderer and the animator on one object. A test fills a controller, hands it
 * over with Use, then moves time on with Run. Clip events name their methods as strings, so the
 * suite registers these before any controller runs.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RenderFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/render/Animator.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Window.h"

namespace {

// Stands in for a character whose animations call back into it.
class Shooter : public bs::Component {
 public:
  void ShootAtPlayer() { ++shots; }
  void Step(int mode) { modes.push_back(mode); }
  int shots = 0;
  std::vector<int> modes;
};

class AnimatorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bs::Reflection::RegisterMethod<Shooter>("Shooter", "ShootAtPlayer", &Shooter::ShootAtPlayer);
    bs::Reflection::RegisterMethod<Shooter, int>("Shooter", "Step", &Shooter::Step);
  }
  void SetUp() override {
    ASSERT_TRUE(bs::InitMediaLibraries());
    bs::Paths::SetContentDir(test::MakeArtFolder("anim"));
    object = &engine.scenes().active().CreateObject("enemy");
    shooter = &object->AddComponent<Shooter>();
    sprite = &object->AddComponent<bs::SpriteRenderer>();
    animator = &object->AddComponent<bs::Animator>();
  }
  void Use(bs::AnimatorController c) {
    animator->controller = std::make_shared<bs::AnimatorController>(std::move(c));
    // Taking a controller is done when enabled, as content would have it set.
    object->SetActive(false);
    object->SetActive(true);
  }
  // 0.1 s frames, so times in the data are easy to reach.
  void Run(int frames) { engine.RunFrames(frames, 0.1f); }

  bs::Engine engine;
  // Borrowed from the engine's scene, so nothing here deletes them; SetUp fills them anew for each
  // test.
  bs::GameObject* object = nullptr;
  Shooter* shooter = nullptr;
  bs::SpriteRenderer* sprite = nullptr;
  bs::Animator* animator = nullptr;
};

bs::AnimatorState State(std::string name, float length, bool loop) {
  bs::AnimatorState s;
  // Copied here before the clip takes the string by move; the other way round the state would be
  // left with a moved-from name.
  s.name = name;
  s.clip.name = std::move(name);
  s.clip.length = length;
  s.clip.loop = loop;
  return s;
}

TEST_F(AnimatorTest, TriggerEntersTheStateWhoseEventCallsTheMethodOnce) {
  bs::AnimatorController c;
  c.states.push_back(State("Idle", 1, true));
  bs::AnimatorState attack = State("Attack", 0.5f, false);
  attack.clip.events.push_back({0.25f, "ShootAtPlayer", {}});
  attack.clip.events.push_back({0.0f, "Step", 7});
  c.states.push_back(attack);
  c.states.push_back(State("Dead", 1, false));
  c.transitions = {{"Idle", "Attack", "EnemyAttack"}, {"Attack", "Idle", ""}, {"", "Dead", "die"}};
  Use(std::move(c));

  Run(3);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  animator->SetTrigger("EnemyAttack");
  Run(1);
  EXPECT_EQ(animator->currentStateName(), "Attack");
  EXPECT_FALSE(animator->IsTriggerSet("EnemyAttack"));  // used up
  EXPECT_EQ(shooter->modes, std::vector<int>{7});       // the event at the start, with its argument
  EXPECT_EQ(shooter->shots, 0);
  // The frame that took the trigger already counts as 0.1 s of Attack, so two more reach 0.3 s and
  // pass the event at 0.25 s.
  Run(2);
  EXPECT_EQ(shooter->shots, 1);
  Run(3);  // played through: back to idle by exit time
  EXPECT_EQ(animator->currentStateName(), "Idle");
  // A further second is twice the length of Attack, so a trigger that had stayed set would show as
  // a second shot.
  Run(10);
  EXPECT_EQ(shooter->shots, 1);

  // From any state.
  animator->SetTrigger("die");
  Run(1);
  EXPECT_EQ(animator->currentStateName(), "Dead");
}

TEST_F(AnimatorTest, LoopingEventsFireOncePerCycleAndUnknownMethodsAreReported) {
  bs::AnimatorController c;
  bs::AnimatorState loop = State("Walk", 0.4f, true);
  loop.clip.events.push_back({0.2f, "ShootAtPlayer", {}});
  loop.clip.events.push_back({0.3f, "NoSuchMethod", {}});
  c.states.push_back(loop);
  Use(std::move(c));
  bs::LogCapture log;
  // The next mark would be at 1.0 s, so nine frames stop one short of a third shot.
  Run(9);  // 0.9 s: the 0.2 s mark of each 0.4 s cycle is passed at 0.2 and 0.6
  EXPECT_EQ(shooter->shots, 2);
  EXPECT_TRUE(log.Contains(bs::LogLevel::Warning, "NoSuchMethod"));
}

TEST_F(AnimatorTest, FloatParameterPicksThePoseAndBlendsItsRotation) {
  bs::AnimatorController c;
  bs::AnimatorState aim = State("Aim", 1, true);
  aim.blendParameter = "RotateAim";
  const char* frames[] = {"art/anim_red.svg", "art/anim_green.svg", "art/anim_blue.svg"};
  for (int i = 0; i < 3; ++i) {
    bs::BlendPose pose;
    // Thresholds 0, 0.5 and 1 carry turns of 0, 90 and 180 degrees, which makes the blended turn
    // 180 times the parameter.
    pose.threshold = 0.5f * static_cast<float>(i);
    pose.clip.frames = {frames[i]};
    bs::TransformTrack track;
    track.keys.push_back({0, {}, 90.0f * static_cast<float>(i), {1, 1, 1}});
    pose.clip.tracks.push_back(track);
    aim.poses.push_back(pose);
  }
  c.states.push_back(aim);
  Use(std::move(c));
  object->transform().SetLocalRotation(10);  // rest pose

  struct Case {
    float value;
    const char* frame;
    float rotation;
  };
  // The turn is added to the rest pose: 0.4 gives 72 + 10 = 82. Frames cannot be blended, so the
  // nearest threshold supplies one, and 0.75, midway, takes the upper. A value of 2 is held at the
  // last pose: 180 + 10 = 190.
  for (Case k : {Case{0.0f, frames[0], 10}, Case{0.1f, frames[0], 28}, Case{0.4f, frames[1], 82},
                 Case{0.75f, frames[2], 145}, Case{2.0f, frames[2], 190}}) {
    animator->SetFloat("RotateAim", k.value);
    Run(1);
    ASSERT_NE(sprite->sprite, nullptr);
    EXPECT_EQ(sprite->sprite->path(), k.frame) << k.value;
    EXPECT_NEAR(object->transform().localRotation(), k.rotation, 1e-3f) << k.value;
  }
  // Switched off, the object goes back to its rest pose.
  animator->SetEnabled(false);
  // No frame is run in between, so disabling itself has to undo the 190 degrees left by the last
  // case.
  EXPECT_NEAR(object->transform().localRotation(), 10, 1e-5f);
}

}  // namespace
