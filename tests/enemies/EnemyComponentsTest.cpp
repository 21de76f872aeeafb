/*
 * Builds a small scene from JSON through the content library and checks that the values and
 * references written there arrive in the enemy components. Component types and the sound's folder
 * are registered first, because the scene text refers to both by name only. The built objects are
 * then looked up by name and their fields compared with the text. No frame is run, so the test
 * covers loading and not behaviour.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>

#include "EnemyFixture.h"
#include "enemies/Barmaid.h"
#include "platform/audio/SoundFiles.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/builtin/EngineComponents.h"

namespace enemies_test {
namespace {

namespace fs = std::filesystem;

// An enemy as a level designer writes it, read through the game's content
// loader: every field the data sets must reach its component. Sounds are
// named after a recipe of the content; the test supplies the file itself.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Player", "tag": "Player"},
    {"name": "AllEnemy", "children": [
      {"name": "Green", "tag": "Muzzi Yellow",
       "components": [
         {"type": "Animator"},
         {"type": "AudioSource", "fields": {"playOnAwake": false}},
         {"type": "EnemySFX", "fields": {"_laughClip": "enemy_dead", "_deathClip": "enemy_dead", "_woohooClip": "enemy_dead",
                                         "_bulletHit": "enemy_dead",
                                         "_audioSource": {"path": "AllEnemy/Green", "component": "AudioSource"}}},
         {"type": "CharacterDialogue", "fields": {"_dialoguePanel": "AllEnemy/Green/Bubble",
                                                  "_dialogueText": {"path": "AllEnemy/Green/Bubble/Label", "component": "Text"},
                                                  "_dialogues": ["Missed!", "Ha"], "_dialogueLocalScale": 0.5}},
         {"type": "MuzziGreenEnemy", "fields": {"shootPoint": "AllEnemy/Green/Shoot Point", "_target": "Player",
                                                "_shotTolerance": 7, "_dialogeDisappearTime": 4.2,
                                                "_killedEnemyCoinRate": 3}}
       ],
       "children": [
         {"name": "Bubble", "active": false, "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
         {"name": "Shoot Point"}
       ]}
    ]},
    {"name": "Barmaid", "components": [{"type": "CharacterDialogue"}, {"type": "Barmaid"}]},
    {"name": "Enemy Bullet", "components": [{"type": "EnemyBullet", "fields": {"lifeTime": 3}}]}
  ]
})";

TEST(EnemyComponents, TheLevelDataReachesEveryField) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("bankshot-enemy-clips-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The file's base name must match the clip name used in the scene text.
  test::WriteWav(dir / "enemy_dead.wav", {0.3});
  bs::AudioClip::SetSearchDirs({dir});
  // Both sets are needed: the text mixes platform types such as Animator and Text with the game's
  // own.
  bs::content::RegisterEngineComponents();
  KX::RegisterGameComponents();
  bs::Engine engine;
  bs::content::Diagnostics opening;
  auto library = bs::content::ContentLibrary::Open(BANKSHOT_CONTENT_DIR, opening);
  ASSERT_TRUE(library);
  bs::Scene scene{"Enemies", 0};
  bs::content::Diagnostics d;
  bool built = library->BuildSceneText(scene, kScene, "enemies.scene.json", d);
  // Gathered before the assertions so that a failure of either one prints what the loader
  // reported.
  std::string problems;
  for (auto& p : d.problems()) problems += p.Format() + "\n";
  ASSERT_TRUE(built) << problems;
  // A build that succeeds must also have reported nothing.
  EXPECT_TRUE(d.problems().empty()) << problems;

  bs::GameObject* green = scene.FindObject("Green", true);
  ASSERT_TRUE(green);
  auto* shooter = green->GetComponent<KX::MuzziGreenEnemy>();
  ASSERT_TRUE(shooter);
  // A plain path yields the object itself. The target lies outside the enemy's own branch, so
  // paths start from the scene's roots.
  EXPECT_EQ(shooter->shootPoint.get(), scene.FindObject("Shoot Point", true));
  EXPECT_EQ(shooter->_target.get(), scene.FindObject("Player", true));
  EXPECT_FLOAT_EQ(shooter->_shotTolerance, 7);
  EXPECT_FLOAT_EQ(shooter->_dialogeDisappearTime, 4.2f);
  // Enemies built in code, which leave this field alone, pay 2 coins a kill, so 3 can only have
  // come from the data.
  EXPECT_EQ(shooter->_killedEnemyCoinRate, 3);

  auto* sfx = green->GetComponent<KX::EnemySFX>();
  ASSERT_TRUE(sfx);
  // A path with a component name yields that component, here one on the same object as the field's
  // owner.
  EXPECT_EQ(sfx->_audioSource.get(), green->GetComponent<bs::AudioSource>());
  for (const bs::AudioClipPtr* clip : {&sfx->_laughClip, &sfx->_deathClip, &sfx->_woohooClip, &sfx->_bulletHit}) {
    ASSERT_TRUE(*clip);
    EXPECT_EQ((*clip)->name(), "enemy_dead");
  }

  auto* dialogue = green->GetComponent<KX::CharacterDialogue>();
  ASSERT_TRUE(dialogue);
  // The bubble is inactive in the data, and references to it and to the label inside it must
  // resolve all the same.
  EXPECT_EQ(dialogue->_dialoguePanel.get(), scene.FindObject("Bubble", true));
  EXPECT_EQ(dialogue->_dialogueText.get(), scene.FindObject("Label", true)->GetComponent<bs::Text>());
  EXPECT_THAT(dialogue->_dialogues, ::testing::ElementsAre("Missed!", "Ha"));
  EXPECT_FLOAT_EQ(dialogue->_dialogueLocalScale, 0.5f);

  // Its components are written without a "fields" entry, which the loader must accept.
  EXPECT_TRUE(scene.FindObject("Barmaid", true)->GetComponent<KX::Barmaid>());
  auto* bullet = scene.FindObject("Enemy Bullet", true)->GetComponent<KX::EnemyBullet>();
  ASSERT_TRUE(bullet);
  // Differs from the roughly 5 s that a bullet built in code lives, so a default cannot pass for
  // the loaded value.
  EXPECT_FLOAT_EQ(bullet->lifeTime, 3);

  // The search folders and the clip cache outlive this test's scene, so both are emptied to keep
  // later tests from finding a clip whose file is deleted here.
  bs::AudioClip::SetSearchDirs({});
  bs::AudioClip::ClearCache();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace enemies_test
