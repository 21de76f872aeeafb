/*
 * Builds a small engine with physics and sound for each test, and gives the tests ways to fill its
 * scene, move time on and see what was played. Tests derive from the fixture, place things with
 * Object or Body, then advance with Frame, Seconds or Steps, or hand a contact from ContactWith
 * straight to a component's callback. Tags, layers, the clip search path and the device state
 * belong to the whole process, so the constructor sets them and the destructor puts them back for
 * the next test.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/audio/SoundFiles.h"
#include "platform/core/Engine.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/SavesFolder.h"

namespace test {

// A headless world for props: physics without gravity unless asked, silent
// sound that records what plays, the game's tags and layers, fresh saves, and
// two short clips ("a" and "b").
struct PropFixture : ::testing::Test {
  // Named after the running test, so tests do not share saves. It stands first because clips is
  // built from its path.
  SavesFolder saves{"props-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
  std::filesystem::path clips = saves.path() / "clips";
  bs::Engine engine;
  bs::PhysicsSystem physics;
  bs::AudioSystem audio{bs::AudioSystem::MakeBackend(true)};
  // A reference into the engine, so it has to be declared after it.
  bs::Scene& scene = engine.scenes().active();
  bs::AudioClipPtr clipA, clipB;

  PropFixture() {
    bs::ProjectSettings::SetTags({"Player Bullet", "Muzzi Yellow", "Player", "Barrel", "TNT", "Hung Barrel",
                                  "Destroyable Barrel", "Boulder", "Hung Object", "Boxing Glove", "Sticky", "Bouncy",
                                  "FxTemporaire"});
    bs::ProjectSettings::SetLayers({"Default", "Bouncy", "Ground"});
    physics.SetGravity({0, 0});
    engine.AddSystem(physics);
    engine.AddSystem(audio);
    bs::Device::Reset();
    bs::Device::SetHeadless(true);
    std::filesystem::create_directories(clips);
    // The files have to be written and the search folder set before Load can find the clips by
    // name.
    WriteWav(clips / "a.wav", {0.2});
    WriteWav(clips / "b.wav", {0.2});
    bs::AudioClip::SetSearchDirs({clips});
    clipA = bs::AudioClip::Load("a");
    clipB = bs::AudioClip::Load("b");
  }
  ~PropFixture() override {
    // The members go after this body in reverse order, sound and physics before the engine, so the
    // scenes are shut down here while both systems still exist.
    engine.scenes().Shutdown();
    bs::AudioClip::SetSearchDirs({});
    bs::Device::Reset();
    bs::ProjectSettings::Reset();
  }

  void Frame(float dt = 1 / 60.f) { engine.RunFrame(dt); }
  void Seconds(double s) { engine.RunFor(s); }
  // Frames of exactly one physics step each.
  void Steps(int n) {
    // A frame as long as the fixed step keeps frames and physics steps in line, whatever the step
    // is set to.
    for (int i = 0; i < n; ++i) engine.RunFrame(physics.settings().fixedStep);
  }

  bs::GameObject& Object(const std::string& name, bs::Vec2 at, const std::string& tag = "Untagged") {
    auto& o = scene.CreateObject(name);
    o.transform().SetPosition({at.x, at.y, 0});
    if (tag != "Untagged") o.SetTag(tag);
    return o;
  }
  // A dynamic disc.
  bs::GameObject& Body(const std::string& name, bs::Vec2 at, const std::string& tag = "Untagged", float mass = 1) {
    auto& o = Object(name, at, tag);
    o.AddComponent<bs::Rigidbody2D>().SetMass(mass);
    o.AddComponent<bs::CircleCollider2D>().SetRadius(0.25f);
    return o;
  }

  // What a contact callback would hand over: `other` touching at `point`.
  static bs::Collision2D ContactWith(bs::GameObject& other, bs::Vec2 point) {
    bs::Collision2D c;
    c.gameObject = &other;
    c.collider = other.GetComponent<bs::Collider2D>();
    c.rigidbody = other.GetComponent<bs::Rigidbody2D>();
    c.contacts.Add({point, {0, 1}});
    return c;
  }

  // One-shots played so far, by clip name.
  int Played(const std::string& clip) const {
    int n = 0;
    // The cast lets this method stay const; the list of played sounds is just read.
    for (const bs::PlayedSound& p : const_cast<bs::AudioSystem&>(audio).silent()->played()) n += p.clip == clip;
    return n;
  }
  // Objects that are switched off count too.
  std::size_t ObjectCount() const { return scene.objects().size(); }
};

}  // namespace test
