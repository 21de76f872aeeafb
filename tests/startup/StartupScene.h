#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/net/HttpRequest.h"
#include "platform/services/Analytics.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "services/GameAnalyticsManager.h"
#include "startup/GooglePlayGameService.h"
#include "startup/LoadingInstaller.h"
#include "startup/LoadingManager.h"
#include "startup/LoadingUIManager.h"
#include "startup/VersionChecker.h"

namespace test {

// One launch of a loading scene built like the game's, on an engine of its
// own, with three empty level scenes after it. Runs headless: the network
// replies land on the same frame every time.
class StartupScene {
 public:
  // `configure` sets the version checker up before its first frame.
  explicit StartupScene(const std::function<void(KX::VersionChecker&)>& configure) {
    bs::Device::Reset();
    bs::Device::SetHeadless(true);
    bs::net::HttpRequest::SetWaitWhenPolled(true);
    bs::Analytics::SetProvider(nullptr);  // a fresh local provider: this launch's events only
    engine_.scenes().AddScene("Loading", [](bs::Scene& s, std::string&) {
      auto& startup = s.CreateObject("Start-up");
      startup.AddComponent<KX::LoadingInstaller>();
      auto& ui = startup.AddComponent<KX::LoadingUIManager>();
      ui._loadingText = &s.CreateObject("Status").AddComponent<bs::Text>();
      auto& panel = s.CreateObject("Update Panel");
      ui._updatePanel = &panel;
      ui._updateText = &s.CreateObject("Message", &panel.transform()).AddComponent<bs::Text>();
      ui._cancelButton = &s.CreateObject("Cancel Button", &panel.transform());
      ui._gpgsPanel = &s.CreateObject("Sign-In Panel");
      ui._progressFill = &s.CreateObject("Fill").AddComponent<bs::UIRect>();
      startup.AddComponent<KX::VersionChecker>();
      startup.AddComponent<KX::LoadingManager>()._bg = &s.CreateObject("Background");
      startup.AddComponent<KX::GooglePlayGameService>();
      s.CreateObject("Analytics").AddComponent<KX::GameAnalyticsManager>();
      return true;
    });
    for (std::string name : {"Level 1", "Level 2", "Level 3"})
      engine_.scenes().AddScene(name, [this](bs::Scene&, std::string&) {
        ++levelLoads;
        return true;
      });
    engine_.scenes().LoadNow("Loading");
    configure(checker());
  }

  KX::VersionChecker& checker() { return *startup().GetComponent<KX::VersionChecker>(); }
  KX::LoadingManager& manager() { return *startup().GetComponent<KX::LoadingManager>(); }
  KX::GooglePlayGameService& gpgs() { return *startup().GetComponent<KX::GooglePlayGameService>(); }
  KX::LoadingUIManager& ui() { return *startup().GetComponent<KX::LoadingUIManager>(); }
  bs::GameObject* Find(const std::string& name) { return bs::GameObject::Find(name); }
  bool loading() { return bs::SceneManager::GetActiveScene().name() == "Loading"; }

  // Runs frames until `seconds` of game time; notes each new status line
  // and when a level became the active scene.
  void RunUntil(double seconds) {
    while (bs::Time::GameTime() + 1e-6 < seconds) {
      engine_.RunFrame(1 / 60.f);
      if (!loading()) {
        if (!levelAt) levelAt = bs::Time::GameTime();
        continue;
      }
      const std::string& line = ui()._loadingText->text;
      if (statusLines.empty() || statusLines.back() != line) statusLines.push_back(line);
    }
  }

  // The design events sent so far.
  std::vector<std::string> designEvents() const {
    std::vector<std::string> ids;
    for (const std::string& line : bs::Analytics::Local()->lines())
      if (line.find("\"kind\":\"design\"") != std::string::npos) {
        const auto from = line.find("\"id\":\"") + 6;
        ids.push_back(line.substr(from, line.find('"', from) - from));
      }
    return ids;
  }

  std::optional<double> levelAt;  // game time the level scene took over
  int levelLoads = 0;
  std::vector<std::string> statusLines{"Loading..."};

 private:
  bs::GameObject& startup() { return *bs::GameObject::Find("Start-up"); }
  bs::Engine engine_;
};

}  // namespace test
