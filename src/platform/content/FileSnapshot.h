#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bs::content {

// The texts of some files as they were when taken. While a Reading of it
// lives, the content loaders read those files from it instead of the disk,
// so that a level can be built again exactly as it was (a watched level
// restarted while its files on disk do not load).
class FileSnapshot {
 public:
  // Reads the files now; one that cannot be read is left to the disk.
  static FileSnapshot Take(const std::vector<std::filesystem::path>& files);
  bool empty() const { return texts_.empty(); }

  // One at a time, on the thread that loads content.
  class Reading {
   public:
    explicit Reading(const FileSnapshot& snapshot);
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

   private:
    const FileSnapshot* previous_;
  };

  // The text that stands for the file while a snapshot is read, else null.
  static const std::string* Find(const std::filesystem::path& file);

 private:
  static std::filesystem::path Key(const std::filesystem::path& file);

  std::map<std::filesystem::path, std::string> texts_;
};

}  // namespace bs::content
