#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/PrefsValues.h"
#include "platform/prefs/StoreFile.h"

namespace bs {

// What both stores share: the values, their file in the data directory, and
// the handling of a file that cannot be used.
class PrefsStore {
 public:
  // Turns the values' JSON into the file's bytes and back. `decode` gives
  // nullopt, with `error` telling why, for bytes it refuses.
  struct Codec {
    std::function<std::string(std::string_view json)> encode;
    std::function<std::optional<std::string>(std::string_view bytes, std::string& error)> decode;
  };

  // `storeName` starts every log line; `fileName` lives in Paths::DataDir().
  PrefsStore(std::string storeName, std::string fileName);

  // Replaces the values with the file's. A missing file is a fresh install; a
  // damaged one is reported, moved aside and replaced by an empty store; one
  // that cannot be read is reported and left untouched, and the run goes on
  // with an empty store that is never saved.
  void Load(const Codec& codec);
  // false, with an error line, when the file could not be written or is not
  // to be saved over; the values in memory stay as they are.
  bool Save(const Codec& codec) const;

  PrefsValues& values() { return values_; }
  const PrefsValues& values() const { return values_; }

 private:
  void Refuse(const std::string& reason);

  std::string storeName_;
  std::string fileName_;
  StoreFile file_;
  PrefsValues values_;
  bool writable_ = true;
  mutable bool toldNotSaving_ = false;
};

}  // namespace bs
