/*
 * Gives the game vibration, identity and link opening through one shared state that is filled on
 * first use. In headless mode vibrations and links are recorded and logged instead of reaching the
 * system, so SetHeadless should come before the calls it is meant to cover.
 */
#include "platform/device/Device.h"

#include <memory>
#include <optional>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/device/DeviceId.h"
#include "platform/device/PackageInfo.h"
#include "platform/device/Vibration.h"

namespace bs {
namespace {

struct DeviceState {
  bool headless = false;
  int vibrations = 0;
  std::unique_ptr<Vibration> vibration;
  std::optional<std::string> uniqueId;
  std::optional<std::string> packageName;
  std::vector<std::string> openedUrls;
  UrlOpener::Launcher launcher = UrlOpener::Spawn;
};

DeviceState& state() {
  static DeviceState s;
  return s;
}

}  // namespace

void Device::SetHeadless(bool headless) { state().headless = headless; }

bool Device::headless() { return state().headless; }

void Device::Vibrate() {
  DeviceState& s = state();
  // Counted before the mode check, so vibrationCount() covers both modes.
  ++s.vibrations;
  if (s.headless) {
    Log::Info("vibrate");
    return;
  }
  if (!s.vibration) s.vibration = std::make_unique<Vibration>();
  s.vibration->Buzz();
}

int Device::vibrationCount() { return state().vibrations; }

const std::string& Device::UniqueIdentifier() {
  DeviceState& s = state();
  // Looked up once and then kept; the returned reference stays valid until Reset() drops the
  // string.
  if (!s.uniqueId) s.uniqueId = DeviceId::LoadOrCreate(Paths::DataDir());
  return *s.uniqueId;
}

const std::string& Device::PackageName() {
  DeviceState& s = state();
  if (!s.packageName) s.packageName = PackageInfo::ReadName(PackageInfo::DefaultFile());
  return *s.packageName;
}

bool Device::OpenUrl(std::string_view url) {
  DeviceState& s = state();
  if (!s.headless) return UrlOpener::Open(url, s.launcher);
  // Only the launcher is replaced, so UrlOpener::Open still handles the link as usual. The
  // recorded link is the last argument, which requires a non-empty argv.
  return UrlOpener::Open(url, [&s](const std::vector<std::string>& argv) {
    s.openedUrls.push_back(argv.back());
    Log::Info("open url " + argv.back());
    return true;
  });
}

const std::vector<std::string>& Device::openedUrls() { return state().openedUrls; }

void Device::SetUrlLauncher(UrlOpener::Launcher launcher) {
  // An empty launcher restores the default, so state never holds one that cannot be called.
  state().launcher = launcher ? std::move(launcher) : UrlOpener::Launcher(UrlOpener::Spawn);
}

// Also turns headless mode off and restores the default launcher, so both must be set again
// afterwards.
void Device::Reset() { state() = DeviceState{}; }

}  // namespace bs
