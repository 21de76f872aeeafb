/*
 * Gathers problems in the order they are reported and formats them for the log, and on request
 * remembers where each built object was written.
 */
#include "platform/content/Diagnostics.h"

#include "platform/core/Log.h"

namespace bs::content {

std::string Problem::Format() const {
  std::string line = file;
  // An empty location is dropped with its separator, giving "file: message".
  if (!location.empty()) line += ": " + location;
  return line + ": " + message;
}

void Diagnostics::Error(std::string file, std::string location, std::string message) {
  problems_.push_back({std::move(file), std::move(location), std::move(message)});
}

bool Diagnostics::Mentions(const std::string& fragment) const {
  for (const Problem& p : problems_)
    if (p.Format().find(fragment) != std::string::npos) return true;
  return false;
}

void Diagnostics::LogAll() const {
  for (const Problem& p : problems_) Log::Error(p.Format());
}

void Diagnostics::NoteOrigin(const void* object, const std::string& file, const std::string& location) {
  // Does nothing until KeepOrigins is called. Objects are keyed by address, so noting the same
  // address again replaces the earlier entry.
  if (keepOrigins_) origins_[object] = {file, location, ""};
}

const Problem* Diagnostics::OriginOf(const void* object) const {
  auto it = origins_.find(object);
  return it == origins_.end() ? nullptr : &it->second;
}

}  // namespace bs::content
