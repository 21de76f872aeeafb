/*
 * Reads the update settings, posts the package name to the server and turns the reply into the
 * loading scene's next step. Awake reads the settings before Start uses the address. A newer
 * version opens the update panel and leaves the next step to its buttons, a reply without a link
 * goes to the identity check, and a build that is up to date loads the level directly. Each failed
 * request or unreadable reply goes through FallBack, so a server fault does not hold the player
 * up.
 */
#include "startup/VersionChecker.h"

#include <nlohmann/json.hpp>

#include "platform/core/AssetReader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/device/Device.h"
#include "platform/inject/Container.h"
#include "platform/ui/Text.h"
#include "startup/GooglePlayGameService.h"
#include "startup/LoadingManager.h"
#include "startup/LoadingUIManager.h"
#include "startup/VersionResponse.h"

namespace KX {
namespace {

using Json = nlohmann::json;

// Searching backwards from position 0 can match only at the start, which makes this a prefix test.
// It is case-sensitive: an upper-case scheme is refused.
bool IsHttps(const std::string& url) { return url.rfind("https://", 0) == 0; }

// The host of an address: between "://" and the next '/', ':' or end.
std::string HostOf(const std::string& url) {
  const auto start = url.find("://");
  if (start == std::string::npos) return {};
  const auto from = start + 3;
  return url.substr(from, url.find_first_of("/:?#", from) - from);
}

// The server's text as one line of the log: control characters (a newline
// that would forge a line, a terminal's escapes) are written as \xNN.
std::string Printable(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  // Unsigned, because a signed char would make bytes from 0x80 up negative and so escape UTF-8
  // text as control characters. A newline, 0x0A, comes out as \x0a.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      static constexpr char kHex[] = "0123456789abcdef";
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 0xF];
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

}  // namespace

std::filesystem::path VersionChecker::DefaultFile() {
  return bs::Paths::ContentDir() / "config" / "version_check.json";
}

void VersionChecker::ReadSettings(const std::filesystem::path& file) {
  std::string unread;
  const std::optional<std::string> body = bs::AssetReader::Read(file, unread);
  // With exceptions off, broken JSON gives a discarded value instead of throwing. An unread file
  // is put in the same state, so one test below covers both.
  const Json json = body ? Json::parse(*body, nullptr, false) : Json(Json::value_t::discarded);
  std::string error;
  // An absent key leaves the value alone and a bad one sets the shared error. A later error
  // replaces an earlier one, so the log names the last bad key found.
  auto text = [&](const char* key, std::string& out, bool https) {
    auto it = json.find(key);
    if (it == json.end()) return;
    if (!it->is_string() || (https && !IsHttps(it->get<std::string>())))
      error = std::string("\"") + key + (https ? "\" must be an https address" : "\" must be a string");
    else
      out = it->get<std::string>();
  };
  auto seconds = [&](const char* key, double& out) {
    auto it = json.find(key);
    if (it == json.end()) return;
    // Zero is refused and exactly 120 is accepted.
    if (!it->is_number() || it->get<double>() <= 0 || it->get<double>() > 120)
      error = std::string("\"") + key + "\" must be a number of seconds above 0, at most 120";
    else
      out = it->get<double>();
  };
  if (json.is_discarded() || !json.is_object()) {
    bs::Log::Error("version check settings " + file.string() + ": missing or not a JSON object; built-in values used");
    return;
  }
  // Applied only when every value is sound.
  struct {
    // These members must stay in the order of the initializer list that closes the struct. They
    // start from the checker's present values, which is how an absent key keeps its setting.
    std::string serverUrl, cafeBazaarPrefix, myketPrefix;
    market _market;
    std::int32_t _currentVersion;
    bs::net::HttpSettings http;
  } read{serverUrl, cafeBazaarPrefix, myketPrefix, _market, _currentVersion, http};
  text("serverUrl", read.serverUrl, true);
  text("cafeBazaarPrefix", read.cafeBazaarPrefix, true);
  text("myketPrefix", read.myketPrefix, true);
  text("caFile", read.http.caFile, false);
  seconds("connectTimeoutSeconds", read.http.connectTimeoutSeconds);
  seconds("timeoutSeconds", read.http.timeoutSeconds);
  if (auto it = json.find("market"); it != json.end()) {
    if (!it->is_number_integer())
      error = "\"market\" must be an integer";
    else
      read._market = static_cast<market>(it->get<std::int32_t>());
  }
  if (auto it = json.find("currentVersion"); it != json.end()) {
    if (!it->is_number_integer())
      error = "\"currentVersion\" must be an integer";
    else
      read._currentVersion = it->get<std::int32_t>();
  }
  if (auto it = json.find("maxReplyBytes"); it != json.end()) {
    // The parser marks whole numbers from 0 up as unsigned, so -1 and 1.5 fail here before the
    // conversion to size_t could change them.
    if (!it->is_number_unsigned() || it->get<std::size_t>() == 0 ||
        it->get<std::size_t>() > bs::net::HttpSettings::kMostReplyBytes)
      error = "\"maxReplyBytes\" must be a whole number from 1 to " +
              std::to_string(bs::net::HttpSettings::kMostReplyBytes);
    else
      read.http.maxReplyBytes = it->get<std::size_t>();
  }
  // One bad value rejects the whole file, so settings from the file are never mixed with the
  // built-in ones it meant to replace.
  if (!error.empty()) {
    bs::Log::Error("version check settings " + file.string() + ": " + error + "; built-in values used");
    return;
  }
  // A relative certificate file is the content's own.
  if (!read.http.caFile.empty() && std::filesystem::path(read.http.caFile).is_relative())
    read.http.caFile = (file.parent_path() / read.http.caFile).string();
  serverUrl = read.serverUrl;
  _market = read._market;
  _currentVersion = read._currentVersion;
  cafeBazaarPrefix = read.cafeBazaarPrefix;
  myketPrefix = read.myketPrefix;
  http = read.http;
}

void VersionChecker::Constructor(LoadingUIManager* uiManager, LoadingManager* loadingManager,
                                 GooglePlayGameService* gpgs) {
  _loadingUIManager = uiManager;
  _loadingManager = loadingManager;
  _gpgs = gpgs;
}

void VersionChecker::Inject(bs::inject::Container& container) { container.Call(this, &VersionChecker::Constructor); }

bool VersionChecker::NoServer(const std::string& url) {
  // example.com and its subdomains are reserved for examples: the address the
  // content ships with until a maker sets their own.
  const std::string host = HostOf(url);
  // ".example.com" has 12 characters. "bankshot.example.com" has 20, so its last 12 are compared
  // from position 8 and match. The leading dot keeps "myexample.com" from matching. An address
  // without "://" has an empty host and counts as no server.
  return host.empty() || host == "example.com" ||
         (host.size() > 12 && host.compare(host.size() - 12, 12, ".example.com") == 0);
}

void VersionChecker::Start() {
  // Set before either branch: CheckVersion sends it and builds the store links from it.
  _pkname = bs::Device::PackageName();
  if (NoServer(serverUrl)) {
    // Nothing to ask: go on as after a reply that offers no update.
    bs::Log::Info("no update server is set (" + serverUrl + "); the update check is skipped");
    if (_gpgs) _gpgs->CheckID();
    return;
  }
  StartRoutine(CheckVersion());
}

void VersionChecker::FallBack(const std::string& why) {
  bs::Log::Warning("update check: " + why + "; the level loads in a few seconds");
  if (_loadingManager) StartRoutine(_loadingManager->LoadNextSceneAnyCase());
}

bs::Routine VersionChecker::CheckVersion() {
  const std::string form = bs::net::HttpRequest::FormField("pkname", _pkname);
  if (_loadingUIManager && _loadingUIManager->_loadingText) _loadingUIManager->_loadingText->text = "Loading....";
  request_ = bs::net::HttpRequest::PostForm(serverUrl, form, http);
  // The reply is taken in on a later frame, never the one that sent the request.
  co_await bs::Wait::NextFrame();
  while (!request_->isDone()) co_await bs::Wait::NextFrame();

  // A reply too large to read is no answer either: every failure falls back.
  if (const auto result = request_->result(); result != bs::net::HttpResult::Success) {
    FallBack(std::string(bs::net::HttpResultName(result)) + " (" + request_->error() + ")");
    co_return;
  }
  const std::string& text = request_->text();
  bs::Log::Info(Printable(text));
  // Empty text is not parsed, so the log can tell an empty reply from a malformed one.
  const std::optional<VersionResponse> reply = text.empty() ? std::nullopt : VersionResponse::FromJson(text);
  if (!reply) {
    FallBack(text.empty() ? "the reply is empty" : "the reply is not a version record");
    co_return;
  }
  // Tested before the versions are compared: without a link even a higher server version offers no
  // update.
  if (reply->download_link.empty()) {
    if (_gpgs) _gpgs->CheckID();
    co_return;
  }
  _serverVersion = reply->server_version;
  // Only a strictly higher server version counts: 3 against 4 offers the update, while 4 against 4
  // or 5 against 4 loads the level.
  if (_currentVersion < _serverVersion) {
    if (_loadingUIManager) {
      if (_loadingUIManager->_updateText) _loadingUIManager->_updateText->text = reply->message;
      if (bs::GameObject* panel = _loadingUIManager->_updatePanel.get()) panel->SetActive(true);
    }
    // Must be stored before MandatoryStatusChecker runs below, since that reads it back through
    // mandatoryStatus() to show or hide the cancel button.
    _mandatoryStatus = reply->mandatory_status;
    switch (_market) {
      case market::GooglePlay:
        _updateLink = reply->download_link;
        break;
      // The two other stores ignore the server's link and use their prefix followed by the package
      // name.
      case market::CafeBazaar:
        _updateLink = cafeBazaarPrefix + _pkname;
        break;
      case market::Myket:
        _updateLink = myketPrefix + _pkname;
        break;
    }
    if (_loadingUIManager) _loadingUIManager->MandatoryStatusChecker();
    // No load is started on this path; the scene waits until the player presses a button of the
    // panel.
    co_return;
  }
  if (_loadingManager) _loadingManager->LoadScene();
}

}  // namespace KX
