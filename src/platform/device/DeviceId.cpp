/*
 * Gives the device an identifier that stays the same between runs by keeping it in a small file.
 * LoadOrCreate returns the stored id if it is well formed; otherwise it sets a bad file aside,
 * generates a new id and saves it.
 */
#include "platform/device/DeviceId.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/RegularFile.h"

namespace bs {
namespace {

constexpr std::size_t kDigits = 32;

bool Save(const std::filesystem::path& file, const std::string& id) {
  // Written aside and renamed over, so a crash never leaves half an id.
  std::filesystem::path temp = file;
  // Beside the target, so the rename stays within one directory and replaces the old file in one
  // step.
  temp += ".tmp";
  std::string error;
  if (!Paths::WriteFile(temp, id + "\n", false, error)) return false;
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  return !ec;
}

}  // namespace

// Accepts just what Generate produces, 32 lower-case hex digits, so a cut-off or edited id is
// rejected.
bool DeviceId::IsWellFormed(const std::string& id) {
  if (id.size() != kDigits) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string DeviceId::Generate() {
  std::random_device entropy;  // the system's random source: ids must differ between devices
  std::string id;
  id.reserve(kDigits);
  for (int i = 0; i < 4; ++i) {
    // Eight zero-padded digits and the terminator; four such parts make the 32.
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<std::uint32_t>(entropy()));
    id += part;
  }
  return id;
}

std::string DeviceId::LoadOrCreate(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / kFileName;
  std::error_code ec;
  std::string text, why;
  // Never more than a line: a FIFO or a device in its place is refused unread.
  const RegularFile::Status status = RegularFile::Read(file, 4096, text, why);
  // A missing file is the normal first run: nothing to set aside and no error to log.
  if (status != RegularFile::Status::Missing) {
    std::string id = text.substr(0, text.find('\n'));
    // Tolerates a file saved with Windows line endings.
    if (!id.empty() && id.back() == '\r') id.pop_back();
    if (status == RegularFile::Status::Ok && IsWellFormed(id)) return id;
    std::filesystem::path aside = file;
    aside += ".corrupt";
    std::filesystem::rename(file, aside, ec);
    Log::Error("device id file " + file.string() + " is unreadable; a new id is made" +
               (ec ? std::string(" (the old file could not be set aside)")
                   : " (the old file is kept as " + aside.string() + ")"));
  }
  // The new id is returned even if saving fails, so the caller has one for this run.
  std::string id = Generate();
  if (!Paths::EnsureDir(dataDir) || !Save(file, id))
    Log::Error("device id cannot be kept in " + file.string() + "; it will differ on the next run");
  return id;
}

}  // namespace bs
