#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bs {

// The plain settings store: level index, ad counter, sound and vibration
// switches, unlock marks and the player id. One per process, read from
// Paths::DataDir()/prefs.json on first use. Writes are seen at once by later
// reads and reach the disk only on Save; nothing is saved at exit.
class PlainPrefs {
 public:
  static constexpr const char* kFileName = "prefs.json";

  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static void SetInt(std::string_view key, std::int32_t value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  // false, with an error line, when the file could not be written. Within a
  // SaveTogether it waits for that to end.
  static bool Save();

  // All values as one JSON object, and those of such an object laid over
  // ours (false, changing nothing, for text that is not one): for a save
  // together with the secure store.
  static std::string ToJson();
  // False when its file could not be read at start, so that nothing is
  // saved over it in this run.
  static bool CanSave();
  static bool MergeJson(std::string_view json);

  // Forgets everything held in memory, as a new run would: the next use reads
  // the disk again, from the data directory in force then.
  static void Restart();
};

}  // namespace bs
