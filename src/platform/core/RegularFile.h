#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace bs {

// Reading a file that someone may have put in place: saves, replay input, the
// device id, content on the desktop. It is opened without blocking, so that a
// FIFO there cannot stall the game, taken only when it is a regular file (not
// a device that reads without end), and read up to a cap.
class RegularFile {
 public:
  // Missing: nothing there. Unreadable: something is there that cannot be
  // read (no permission, not a regular file, too large): `error` says why.
  enum class Status { Ok, Missing, Unreadable };

  static Status Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes, std::string& error);
  // A descriptor of the regular file, blocking again, or -1 with `status`
  // and `error` set.
  static int Open(const std::filesystem::path& file, Status& status, std::string& error);
};

}  // namespace bs
