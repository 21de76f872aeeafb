/*
 * Turns a clip name into a shared AudioClip. Load answers from the cache when it can, otherwise
 * walks the search folders in order and lets Read take length, rate and channels from the file's
 * header. The cache and the folder list share one static, so replacing the folders also empties
 * the cache.
 */
#include "platform/audio/AudioClip.h"

#include <map>
#include <optional>
#include <utility>

#include "platform/audio/ClipHeader.h"
#include "platform/core/AssetReader.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace bs {
namespace {

struct ClipCache {
  std::optional<std::vector<std::filesystem::path>> dirs;  // unset: the defaults
  // The transparent comparison lets Load look up a string_view without building a string first.
  std::map<std::string, AudioClipPtr, std::less<>> byName;
};

ClipCache& cache() {
  static ClipCache c;
  return c;
}

AudioClipPtr Read(std::string name, const std::filesystem::path& file) {
  std::string why;
  std::optional<ClipFormat> format = ReadClipFormat(file, why);
  if (!format) {
    Log::Error("sound clip '" + name + "' (" + file.string() + "): " + why);
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(name), file, format->length, format->frequency, format->channels);
}

}  // namespace

AudioClip::AudioClip(std::string name, std::filesystem::path file, double length, int frequency, int channels)
    : name_(std::move(name)), file_(std::move(file)), length_(length), frequency_(frequency), channels_(channels) {}

AudioClipPtr AudioClip::Load(std::string_view name) {
  ClipCache& c = cache();
  if (auto it = c.byName.find(name); it != c.byName.end()) return it->second;
  const std::filesystem::path relative(name);
  // The ".." test is on the text, so a harmless name such as "hit..2" is refused too.
  if (name.empty() || relative.is_absolute() || name.find("..") != std::string_view::npos) {
    Log::Error("sound clip name '" + std::string(name) + "' is not a name inside the clip folders");
    return nullptr;
  }
  for (const auto& dir : SearchDirs()) {
    for (const char* extension : {".wav", ".ogg"}) {
      std::filesystem::path file = dir / relative;
      // Appends instead of replacing an extension: "ui/tick.v2" becomes "ui/tick.v2.wav".
      file += extension;
      if (!AssetReader::Exists(file)) continue;
      AudioClipPtr clip = Read(std::string(name), file);
      // A failed read is not cached, so the next Load tries the file again. It still ends the
      // search: a bad .wav hides an .ogg beside it and any later folder.
      if (clip) c.byName.emplace(std::string(name), clip);
      return clip;
    }
  }
  std::string looked;
  for (const auto& dir : SearchDirs()) looked += " " + dir.string();
  Log::Error("sound clip '" + std::string(name) + "' not found (.wav or .ogg) in:" + looked);
  return nullptr;
}

AudioClipPtr AudioClip::LoadFile(const std::filesystem::path& file) { return Read(file.stem().string(), file); }

void AudioClip::SetSearchDirs(std::vector<std::filesystem::path> dirs) {
  cache().dirs = std::move(dirs);
  // Old names may now mean other files. Clips already handed out live on through their shared
  // pointers.
  cache().byName.clear();
}

std::vector<std::filesystem::path> AudioClip::SearchDirs() {
  if (cache().dirs) return *cache().dirs;
  std::vector<std::filesystem::path> dirs;
#ifdef BANKSHOT_GENERATED_AUDIO_DIR
  dirs.emplace_back(BANKSHOT_GENERATED_AUDIO_DIR);
#endif
  dirs.push_back(Paths::ContentDir() / "audio");
  return dirs;
}

void AudioClip::ClearCache() { cache().byName.clear(); }

}  // namespace bs
