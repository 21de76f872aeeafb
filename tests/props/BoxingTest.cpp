// The boxing box: its shakes, the punch and the glove.
#include <gmock/gmock.h>

#include "platform/core/ObjectTemplate.h"
#include "props/BoxSFX.h"
#include "props/BoxingGlove.h"
#include "props/PropFixture.h"
#include "props/ShakingBoxingBox.h"
#include "round/ObjectPooling.h"

namespace {

using test::PropFixture;

// Wires a boxing box to its glove and an effect pool, then runs one frame so that the tests begin
// with a started box and a hidden glove. Punches go in through OnPunch and hits through the
// glove's trigger handler. Clip "a" is the glove moving and "b" the punch landing.
struct BoxingTest : PropFixture {
  bs::CodeTemplate fx{"FxTemporaire",
                      [](bs::Scene& s, bs::Transform* parent) -> bs::GameObject& {
                        auto& o = s.CreateObject("FxTemporaire", parent);
                        o.SetTag("FxTemporaire");
                        return o;
                      },
                      "FxTemporaire"};
  KX::ObjectPooling* pool = nullptr;
  KX::ShakingBoxingBox* box = nullptr;
  KX::BoxingGlove* glove = nullptr;
  bs::GameObject* gloveObject = nullptr;

  BoxingTest() {
    auto& pooling = Object("pool", {0, 0});
    // Kept inactive until its items are listed, so the pool does not start with an empty list.
    pooling.SetActive(false);
    pool = &pooling.AddComponent<KX::ObjectPooling>();
    pool->poolItems.push_back({&fx, 2, false});
    pooling.SetActive(true);

    auto& b = Object("box", {1, 2});
    b.SetActive(false);
    b.AddComponent<bs::AudioSource>();
    auto& sfx = b.AddComponent<KX::BoxSFX>();
    sfx._boxingGloveMove = clipA;
    sfx._punchToEnemy = clipB;
    box = &b.AddComponent<KX::ShakingBoxingBox>();
    gloveObject = &scene.CreateObject("glove", &b.transform());
    gloveObject->SetTag("Boxing Glove");
    gloveObject->AddComponent<bs::BoxCollider2D>().SetIsTrigger(true);
    glove = &gloveObject->AddComponent<KX::BoxingGlove>();
    // The glove is given its pool by hand, before it is first shown by a punch.
    glove->Constructor(pool);
    gloveObject->SetActive(false);
    // Despite its name, this field holds the glove object, the one a punch shows and takes back.
    box->_box = gloveObject;
    b.SetActive(true);
    Frame();
  }
  bs::Collider2D& Enemy(bs::Vec2 at) {
    auto& collider = Object("enemy", at, "Muzzi Yellow").AddComponent<bs::CircleCollider2D>();
    collider.SetIsTrigger(true);
    return collider;
  }
};

TEST_F(BoxingTest, TheFirstShakeComesOnlyAfterTwoWaits) {
  const bs::Vec3 rest = box->transform().localPosition();
  double firstShake = -1;
  // Runs up to 8 s of frames and stops at the first move away from rest. The start value of -1
  // stays if none comes, which the assertion below reports.
  for (int frame = 1; frame <= 60 * 8 && firstShake < 0; ++frame) {
    Frame();
    if (box->transform().localPosition() != rest) firstShake = frame / 60.0;
  }
  ASSERT_GT(firstShake, 0) << "it never shook";
  EXPECT_GE(firstShake, 2 * 0.5) << "two waits of at least 0.5 s each come first";
  // Two waits of at most 3 s make 6 s; the extra 0.1 allows for frame rounding.
  EXPECT_LE(firstShake, 2 * 3.0 + 0.1);
}

TEST_F(BoxingTest, APunchThatReachesNoEnemyIsTakenBackAndOneThatDoesStaysOut) {
  box->OnPunch();
  EXPECT_TRUE(gloveObject->activeSelf());
  EXPECT_EQ(Played("a"), 1);
  // The two checks, at 0.45 s and 0.55 s, enclose the 0.5 s limit from both sides.
  Seconds(0.45);
  EXPECT_TRUE(gloveObject->activeSelf());
  Seconds(0.1);
  EXPECT_FALSE(gloveObject->activeSelf()) << "no enemy within 0.5 s";

  box->OnPunch();  // the glove shows afresh, its mark cleared
  Frame();
  glove->OnTriggerEnter2D(Enemy({3, 2}));
  glove->OnTriggerEnter2D(Enemy({4, 2}));
  // Longer than the 0.5 s limit, so a glove still out shows that the hit cancelled its return.
  Seconds(0.6);
  EXPECT_TRUE(gloveObject->activeSelf());
  EXPECT_EQ(Played("b"), 2) << "a punch sound for each enemy";
  std::vector<bs::Vec3> effects;
  for (const auto& o : scene.objects())
    if (o->activeSelf() && o->CompareTag("FxTemporaire")) effects.push_back(o->transform().position());
  // Each effect sits at the position of the enemy hit. The order is left open, since it follows
  // the scene's list and not the hits.
  EXPECT_THAT(effects, testing::UnorderedElementsAre(bs::Vec3{3, 2, 0}, bs::Vec3{4, 2, 0}));
}

TEST_F(BoxingTest, APunchedBoxStopsShakingWhereItIs) {
  box->shakeAmount = 0.5f;
  const bs::Vec3 rest = box->restPosition();
  bs::Vec3 displaced = rest;
  // The shake starts after waits of varying length, so the loop looks for the first displaced
  // frame and does not count on a fixed time.
  for (int i = 0; i < 60 * 8 && displaced == rest; ++i) {
    Frame();
    displaced = box->transform().localPosition();
  }
  ASSERT_NE(displaced, rest);
  box->OnPunch();
  Seconds(1.0);
  // Compared with the displaced position, not the resting one: the punch does not move the box
  // back. The second waited also covers the glove's return at 0.5 s, which must not set off a new
  // shake.
  EXPECT_EQ(box->transform().localPosition(), displaced);
}

}  // namespace
