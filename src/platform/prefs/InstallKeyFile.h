#pragma once

#include <filesystem>

#include "platform/prefs/InstallKey.h"

namespace bs {

// The install key in a file of the data folder that only its user may read.
class InstallKeyFile : public InstallKeyHome {
 public:
  static constexpr const char* kFileName = "install.key";

  // Paths::DataDir()/install.key, as it is when the key is asked for.
  InstallKeyFile() = default;
  explicit InstallKeyFile(std::filesystem::path path) : path_(std::move(path)) {}

  std::shared_ptr<const InstallKey> LoadOrMake(std::string& error) override;
  bool NoteSave(std::uint64_t number, std::string& error) override;

 private:
  std::filesystem::path Path() const;

  std::filesystem::path path_;
  std::shared_ptr<const InstallKey> key_;  // the one loaded or made
};

}  // namespace bs
