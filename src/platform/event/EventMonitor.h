#pragma once

#include <functional>

namespace bs {

// Lets tools watch which broadcast events are raised, heard or not (the
// headless report lists them). At most one watcher; nothing is recorded
// without one.
class EventMonitor {
 public:
  using Watcher = std::function<void(const char* eventName)>;
  static void SetWatcher(Watcher watcher);
  static void ClearWatcher();
  static void Raised(const char* eventName);
};

}  // namespace bs
