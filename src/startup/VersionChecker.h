#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/net/HttpRequest.h"
#include "platform/routine/Routine.h"

namespace bs::inject {
class Container;
}

namespace KX {

class LoadingUIManager;
class LoadingManager;
class GooglePlayGameService;

// Asks the maker's server, once per launch, whether this build must or may
// be updated, and decides what the loading scene does next.
class VersionChecker : public bs::Component {
 public:
  enum class market : std::int32_t { GooglePlay = 0, CafeBazaar = 1, Myket = 2 };

  // The build's settings, from content/config/version_check.json.
  std::string serverUrl = "https://bankshot.example.com/mandatory-update.php";
  market _market = market::GooglePlay;
  std::int32_t _currentVersion = 1;
  std::string cafeBazaarPrefix = "https://cafebazaar.ir/app/";  // followed by the package id
  std::string myketPrefix = "https://myket.ir/app/";            // followed by the package id
  bs::net::HttpSettings http;

  static std::filesystem::path DefaultFile();
  // True for an address that names no server of the maker's: none at all, or
  // the example address the content ships with.
  static bool NoServer(const std::string& url);
  // Reads the settings of `file` into this checker; keeps the built-in ones,
  // with an error line, when it is missing or broken.
  void ReadSettings(const std::filesystem::path& file);

  void Constructor(LoadingUIManager* uiManager, LoadingManager* loadingManager, GooglePlayGameService* gpgs);
  void Inject(bs::inject::Container& container) override;
  void Awake() override { ReadSettings(DefaultFile()); }
  void Start() override;

  bs::Routine CheckVersion();

  const std::string& updateLink() const { return _updateLink; }
  const std::string& mandatoryStatus() const { return _mandatoryStatus; }
  std::int32_t serverVersion() const { return _serverVersion; }

 private:
  // The network-failure path: the level loads a few seconds later.
  void FallBack(const std::string& why);

  std::string _pkname;
  std::string _updateLink;
  std::string _mandatoryStatus;
  std::int32_t _serverVersion = 0;
  std::shared_ptr<bs::net::HttpRequest> request_;
  LoadingUIManager* _loadingUIManager = nullptr;
  LoadingManager* _loadingManager = nullptr;
  GooglePlayGameService* _gpgs = nullptr;
};

}  // namespace KX
