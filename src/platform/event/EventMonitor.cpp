/*
 * Holds one process-wide watcher and passes it the name of each raised event; with no watcher set,
 * Raised does nothing.
 */
#include "platform/event/EventMonitor.h"

namespace bs {
namespace {
EventMonitor::Watcher& TheWatcher() {
  static EventMonitor::Watcher watcher;
  return watcher;
}
}  // namespace

void EventMonitor::SetWatcher(Watcher watcher) { TheWatcher() = std::move(watcher); }
void EventMonitor::ClearWatcher() { TheWatcher() = nullptr; }
void EventMonitor::Raised(const char* eventName) {
  if (auto& w = TheWatcher()) w(eventName);
}

}  // namespace bs
