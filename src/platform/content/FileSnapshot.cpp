/*
 * Holds file texts in memory and lets loaders find them through one current snapshot, which a
 * Reading sets for as long as it lives.
 */
#include "platform/content/FileSnapshot.h"

#include <system_error>

#include "platform/core/AssetReader.h"

namespace bs::content {
namespace {
const FileSnapshot*& Current() {
  static const FileSnapshot* current = nullptr;
  return current;
}
}  // namespace

std::filesystem::path FileSnapshot::Key(const std::filesystem::path& file) {
  std::error_code ec;
  // Absolute and normalised, so that "maps/../maps/a.tmj" and "maps/a.tmj" find the same text.
  return std::filesystem::absolute(file, ec).lexically_normal();
}

FileSnapshot FileSnapshot::Take(const std::vector<std::filesystem::path>& files) {
  FileSnapshot snapshot;
  for (const std::filesystem::path& file : files) {
    std::string error;
    if (auto text = AssetReader::Read(file, error)) snapshot.texts_[Key(file)] = std::move(*text);
  }
  return snapshot;
}

// The earlier snapshot is remembered and put back on destruction, so nested Readings must end in
// reverse order. The snapshot has to outlive its Reading.
FileSnapshot::Reading::Reading(const FileSnapshot& snapshot) : previous_(Current()) { Current() = &snapshot; }

FileSnapshot::Reading::~Reading() { Current() = previous_; }

const std::string* FileSnapshot::Find(const std::filesystem::path& file) {
  const FileSnapshot* current = Current();
  if (!current) return nullptr;
  auto it = current->texts_.find(Key(file));
  return it == current->texts_.end() ? nullptr : &it->second;
}

}  // namespace bs::content
