/*
 * Loads small scenes and checks how the container wires their components. An installer in the
 * scene declares the bindings; each component's Inject hands one of its methods to the container,
 * which calls it with instances found by parameter type. The journal shows that this happens
 * before any Awake in the loaded scene. A dependency that cannot be found does not stop the load:
 * it is logged as an error and arrives as null.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/inject/Container.h"

using ::testing::ElementsAre;

namespace {

// Global because the components are created without arguments and have no other way to the
// fixture's log. It is set only between SetUp and TearDown, so a hook that writes to it must not
// run while the engine is being torn down afterwards.
std::vector<std::string>* journal = nullptr;

struct Audio : bs::Component {};
struct Hud : bs::Component {
  void Awake() override { journal->push_back("Hud.Awake"); }
};
struct Menu : bs::Component {};

// Asks for two collaborators and notes in Awake whether the HUD had arrived, which makes the order
// of injection and Awake visible in the journal.
struct Round : bs::Component {
  Hud* hud = nullptr;
  Audio* audio = nullptr;
  void Construct(Hud* h, Audio* a) {
    journal->push_back("Round.Construct");
    hud = h;
    audio = a;
  }
  void Inject(bs::inject::Container& c) override { c.Call(this, &Round::Construct); }
  void Awake() override { journal->push_back(std::string("Round.Awake hud=") + (hud ? "set" : "null")); }
  void Start() override { journal->push_back("Round.Start"); }
};

// Its injected method is an ordinary member called Constructor, where Round has Construct: the
// container goes by the member pointer that Inject passes, not by a name.
struct MenuUser : bs::Component {
  Menu* menu = nullptr;
  void Constructor(Menu* m) { menu = m; }
  void Inject(bs::inject::Container& c) override { c.Call(this, &MenuUser::Constructor); }
};

// Covers both sources: the menu is made from a template, while the HUD and the audio must already
// be in the scene. The template pointer is filled in by the scene's builder after the component is
// added, so it must be set before InstallBindings runs.
struct Installer : bs::inject::Installer {
  const bs::ObjectTemplate* menuTemplate = nullptr;
  void InstallBindings(bs::inject::Container& c) override {
    c.Bind<Menu>().FromNewTemplate(menuTemplate);
    c.Bind<Hud>().FromScene().NonLazy();
    c.Bind<Audio>().FromScene();
  }
};

struct ContainerTest : ::testing::Test {
  std::vector<std::string> log;
  bs::Engine engine;
  bs::CodeTemplate menuTemplate{"Menu Manager", [](bs::Scene& s, bs::Transform* parent) -> bs::GameObject& {
                                  auto& o = s.CreateObject("Menu Manager", parent);
                                  o.AddComponent<Menu>();
                                  return o;
                                }};

  void SetUp() override { journal = &log; }
  void TearDown() override { journal = nullptr; }

  // A level-like scene: installer, round controller and HUD, an inactive audio object.
  void AddLevel(const std::string& name, bool withAudio = true) {
    // Registers a builder that runs at load time and reaches menuTemplate through this, so the
    // fixture has to be alive for every load.
    engine.scenes().AddScene(name, [this, withAudio](bs::Scene& s, std::string&) {
      s.CreateObject("Installer").AddComponent<Installer>().menuTemplate = &menuTemplate;
      s.CreateObject("Round").AddComponent<Round>();
      s.CreateObject("MenuUserA").AddComponent<MenuUser>();
      s.CreateObject("MenuUserB").AddComponent<MenuUser>();
      s.CreateObject("HUD").AddComponent<Hud>();
      if (withAudio) {
        auto& audio = s.CreateObject("Audio");
        audio.AddComponent<Audio>();
        // Switched off after the component is added, so that FromScene has to find an instance on
        // an inactive object.
        audio.SetActive(false);
      }
      return true;
    });
  }
};

TEST_F(ContainerTest, EveryInjectionRunsBeforeAnyCreationOrFirstFrameHook) {
  AddLevel("Level 1");
  ASSERT_TRUE(engine.scenes().LoadNow("Level 1"));
  engine.RunFrame(1 / 60.f);
  // Round is created before the HUD and wakes before it, yet already holds it. So the load holds
  // back every Awake until the whole scene is built and injected, whereas AddComponent in a
  // running scene wakes a component at once.
  EXPECT_THAT(log, ElementsAre("Round.Construct", "Round.Awake hud=set", "Hud.Awake", "Round.Start"));
  auto* round = bs::GameObject::Find("Round")->GetComponent<Round>();
  EXPECT_NE(round->audio, nullptr);  // found although its object is inactive
}

TEST_F(ContainerTest, TemplateBindingMakesOneInstanceOnFirstRequest) {
  AddLevel("Level 1");
  ASSERT_TRUE(engine.scenes().LoadNow("Level 1"));
  auto* a = bs::GameObject::Find("MenuUserA")->GetComponent<MenuUser>();
  auto* b = bs::GameObject::Find("MenuUserB")->GetComponent<MenuUser>();
  ASSERT_NE(a->menu, nullptr);
  // Two components asked for a menu: the first request runs the template, and the second gets the
  // same instance. The count below confirms that only one was made.
  EXPECT_EQ(a->menu, b->menu);
  EXPECT_EQ(bs::SceneManager::GetActiveScene().FindObjectsOfType<Menu>().size(), 1u);
}

TEST_F(ContainerTest, ObjectsMadeThroughTheContainerAreInjectedPlainOnesAreNot) {
  AddLevel("Level 1");
  ASSERT_TRUE(engine.scenes().LoadNow("Level 1"));
  bs::Scene& scene = bs::SceneManager::GetActiveScene();
  bs::CodeTemplate roundTemplate{"Round", [](bs::Scene& s, bs::Transform* parent) -> bs::GameObject& {
                                   auto& o = s.CreateObject("Pooled Round", parent);
                                   o.AddComponent<Round>();
                                   return o;
                                 }};
  // Drops the entries from loading the level, which would otherwise mix with those of the pooled
  // Round.
  log.clear();
  auto& injected = scene.container().Instantiate(roundTemplate);
  // Construct comes first here too, although the template adds Round to an object in a scene that
  // is already running.
  EXPECT_THAT(log, ElementsAre("Round.Construct", "Round.Awake hud=set"));
  EXPECT_NE(injected.GetComponent<Round>()->hud, nullptr);
  // The same template through the scene alone gives a working object, but nobody calls its Inject,
  // so hud stays null.
  auto& plain = scene.Instantiate(roundTemplate);
  EXPECT_EQ(plain.GetComponent<Round>()->hud, nullptr);
}

TEST_F(ContainerTest, AMissingInstanceIsAnErrorNamingTheType) {
  AddLevel("Level 1", /*withAudio=*/false);
  bs::LogCapture capture;
  // The load still succeeds without the audio object. The error names both the type and the scene,
  // and the HUD, the other argument of the same call, is delivered all the same.
  ASSERT_TRUE(engine.scenes().LoadNow("Level 1"));
  EXPECT_TRUE(capture.Contains(bs::LogLevel::Error, "Audio"));
  EXPECT_TRUE(capture.Contains(bs::LogLevel::Error, "Level 1"));
  auto* round = bs::GameObject::Find("Round")->GetComponent<Round>();
  EXPECT_EQ(round->audio, nullptr);
  EXPECT_NE(round->hud, nullptr);
}

TEST_F(ContainerTest, EachSceneComposesItselfAnew) {
  AddLevel("Level 1");
  AddLevel("Level 2");
  ASSERT_TRUE(engine.scenes().LoadNow("Level 1"));
  ASSERT_TRUE(engine.scenes().LoadNow("Level 2"));
  auto* round = bs::GameObject::Find("Round")->GetComponent<Round>();
  // Both levels have a HUD, so a non-null pointer would prove little. Comparing scenes shows that
  // the second level was bound to its own and not to the one from the level before.
  EXPECT_EQ(&round->hud->gameObject().scene(), &bs::SceneManager::GetActiveScene());
}

}  // namespace

// A collaborator asked for by an interface it implements, so that a lower
// folder need not know the component's class.
struct Reporter {
  virtual ~Reporter() = default;
};
// Reporter is the second base, so its address within the object generally differs from that of the
// Component; resolving has to convert the pointer properly, not just reinterpret it.
struct ReportingComponent : bs::Component, Reporter {};

TEST_F(ContainerTest, AnInterfaceResolvesToTheComponentImplementingIt) {
  bs::CodeTemplate reporterTemplate{"Reporter", [](bs::Scene& s, bs::Transform* parent) -> bs::GameObject& {
                                      auto& o = s.CreateObject("Made Reporter", parent);
                                      // The component sits on a child and not on the root that the
                                      // template returns, so the container has to search below the
                                      // root as well.
                                      s.CreateObject("Child", &o.transform()).AddComponent<ReportingComponent>();
                                      return o;
                                    }};
  for (bool fromTemplate : {false, true}) {
    SCOPED_TRACE(fromTemplate ? "from a template" : "from the scene");
    const std::string name = fromTemplate ? "Made" : "Found";
    // The builder captures this pass's locals by reference, so the scene must be loaded within the
    // same pass, as it is below.
    engine.scenes().AddScene(name, [&](bs::Scene& s, std::string&) {
      struct Binder : bs::inject::Installer {
        const bs::ObjectTemplate* tmpl = nullptr;
        void InstallBindings(bs::inject::Container& c) override {
          // A null template selects the scene binding; the builder then also places a
          // ReportingComponent in the scene for it to find.
          if (tmpl)
            c.Bind<Reporter>().FromNewTemplate(tmpl);
          else
            c.Bind<Reporter>().FromScene();
        }
      };
      s.CreateObject("Installer").AddComponent<Binder>().tmpl = fromTemplate ? &reporterTemplate : nullptr;
      if (!fromTemplate) s.CreateObject("Reporter").AddComponent<ReportingComponent>();
      return true;
    });
    ASSERT_TRUE(engine.scenes().LoadNow(name));
    bs::Scene& scene = bs::SceneManager::GetActiveScene();
    Reporter* resolved = scene.container().Resolve<Reporter>();
    ASSERT_NE(resolved, nullptr);
    // The cast moves from the component to its Reporter part, so that the two addresses can be
    // compared.
    EXPECT_EQ(resolved, static_cast<Reporter*>(scene.FindObjectOfType<ReportingComponent>(true)));
  }
}

struct NeverBound : bs::Component {};
struct AsksForTheUnbound : bs::Component {
  NeverBound* got = nullptr;
  void Constructor(NeverBound* n) { got = n; }
  void Inject(bs::inject::Container& c) override { c.Call(this, &AsksForTheUnbound::Constructor); }
};

TEST_F(ContainerTest, AskingForAnUnboundTypeIsAnErrorNamingIt) {
  // The scene has no installer and so no bindings at all, but its components are still injected:
  // the asker's request reaches the container and fails there with an error, while the load goes
  // through.
  engine.scenes().AddScene("Unbound", [](bs::Scene& s, std::string&) {
    s.CreateObject("Asker").AddComponent<AsksForTheUnbound>();
    return true;
  });
  bs::LogCapture capture;
  ASSERT_TRUE(engine.scenes().LoadNow("Unbound"));
  EXPECT_TRUE(capture.Contains(bs::LogLevel::Error, "no binding for"));
  EXPECT_TRUE(capture.Contains(bs::LogLevel::Error, "NeverBound"));
  EXPECT_TRUE(capture.Contains(bs::LogLevel::Error, "'Unbound'"));
  EXPECT_EQ(bs::GameObject::Find("Asker")->GetComponent<AsksForTheUnbound>()->got, nullptr);
}
