#include "platform/core/Paths.h"

#include <cstdlib>
#include <system_error>

#include "platform/core/Log.h"

#ifndef BANKSHOT_CONTENT_DIR
#define BANKSHOT_CONTENT_DIR "content"
#endif

namespace bs {
namespace {

std::filesystem::path& DataOverride() {
  static std::filesystem::path dir;
  return dir;
}

std::filesystem::path& ContentOverride() {
  static std::filesystem::path dir;
  return dir;
}

}  // namespace

std::filesystem::path Paths::DataDir() {
  if (!DataOverride().empty()) return DataOverride();
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "bankshot";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "bankshot";
  return std::filesystem::path(".bankshot");
}

void Paths::SetDataDir(std::filesystem::path dir) { DataOverride() = std::move(dir); }

std::filesystem::path Paths::ContentDir() {
  if (!ContentOverride().empty()) return ContentOverride();
  return std::filesystem::path(BANKSHOT_CONTENT_DIR);
}

void Paths::SetContentDir(std::filesystem::path dir) { ContentOverride() = std::move(dir); }

bool Paths::EnsureDir(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    Log::Error("cannot create directory " + dir.string() + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace bs
