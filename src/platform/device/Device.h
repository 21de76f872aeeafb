#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/device/UrlOpener.h"

namespace bs {

// The device as the game sees it: vibration, a stable identifier, the
// package identifier, and a way to open web addresses. Headless runs touch
// no hardware and open nothing: they count vibrations and record addresses.
class Device {
 public:
  static void SetHeadless(bool headless);
  static bool headless();

  static void Vibrate();
  static int vibrationCount();

  // Read (or made) once per run, from Paths::DataDir().
  static const std::string& UniqueIdentifier();
  // Read once per run from config/device.json of the content folder.
  static const std::string& PackageName();

  // Opens an http or https address (see UrlOpener); false when refused or
  // when the opener could not start.
  static bool OpenUrl(std::string_view url);
  // Addresses that passed the checks in a headless run, in order.
  static const std::vector<std::string>& openedUrls();
  // Tests: what starts the opener program (default UrlOpener::Spawn).
  static void SetUrlLauncher(UrlOpener::Launcher launcher);

  // Forgets the cached identifiers, records, launcher and hardware.
  static void Reset();
};

}  // namespace bs
