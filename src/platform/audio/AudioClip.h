#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bs {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A sound file known by name. The samples are decoded by the audio backend
// when first played; the clip itself only knows where it is and how long.
class AudioClip {
 public:
  AudioClip(std::string name, std::filesystem::path file, double length, int frequency, int channels);

  const std::string& name() const { return name_; }
  const std::filesystem::path& file() const { return file_; }
  float length() const { return static_cast<float>(length_); }  // seconds
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }

  // `name` (a file name without extension, may contain '/') as .wav or
  // .ogg in the first clip folder that has it; loaded once, then shared.
  // Null and an error line when it is missing or not a readable sound.
  static AudioClipPtr Load(std::string_view name);
  // A file outside the clip folders, named after its stem.
  static AudioClipPtr LoadFile(const std::filesystem::path& file);

  // Where Load looks, in order. By default the generated sounds of the
  // build tree, then the content folder's audio/.
  static void SetSearchDirs(std::vector<std::filesystem::path> dirs);
  static std::vector<std::filesystem::path> SearchDirs();
  static void ClearCache();

 private:
  std::string name_;
  std::filesystem::path file_;
  double length_;
  int frequency_;
  int channels_;
};

}  // namespace bs
