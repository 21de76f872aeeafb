#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "GameComponents.h"
#include "platform/content/Content.h"
#include "platform/core/ProjectSettings.h"

namespace test {

// What `bankshot validate` said of a copy of the game's content.
struct ValidateRun {
  int status = -1;
  std::string out;
};

// Validates a scratch copy of the game's content after `edit` has changed it.
inline ValidateRun ValidateEditedCopy(const std::string& name,
                                      const std::function<void(const std::filesystem::path&)>& edit) {
  namespace fs = std::filesystem;
  KX::RegisterGameComponents();
  const fs::path copy = fs::temp_directory_path() / ("bankshot-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(copy);
  fs::copy(BANKSHOT_CONTENT_DIR, copy, fs::copy_options::recursive);
  edit(copy);
  ValidateRun run;
  ::testing::internal::CaptureStdout();
  run.status = bs::RunValidate(copy);
  run.out = ::testing::internal::GetCapturedStdout();
  bs::ProjectSettings::Reset();
  fs::remove_all(copy);
  return run;
}

}  // namespace test
