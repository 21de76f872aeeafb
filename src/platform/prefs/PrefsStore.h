#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/prefs/PrefsValues.h"
#include "platform/prefs/StoreFile.h"

namespace bs {

// What both stores share: the values, their file in the data directory with
// the generation before it beside it, and the handling of a file that cannot
// be used.
class PrefsStore {
 public:
  struct Decoded {
    std::string json;
    bool resave = false;  // readable, but to be written anew in the current form at once
  };
  struct Refusal {
    std::string reason;
    bool leaveAlone = false;  // not damage (such as a newer format): never moved or saved over
  };
  // Turns the values' JSON into the file's bytes and back. `decode` gives
  // nullopt, with `refusal` telling why, for bytes it refuses.
  // `check`, when given, refuses values that decoded well but cannot be
  // taken (false, with `why` set): damage like any other.
  struct Codec {
    std::function<std::string(std::string_view json)> encode;
    std::function<std::optional<Decoded>(std::string_view bytes, Refusal& refusal)> decode;
    std::function<bool(const PrefsValues& values, std::string& why)> check;
  };

  static constexpr const char* kPreviousSuffix = ".prev";

  // `storeName` starts every log line; `fileName` lives in Paths::DataDir().
  PrefsStore(std::string storeName, std::string fileName);

  // Replaces the values with the file's. A missing file is a fresh install. A
  // damaged one is reported and moved aside, and the previous generation is
  // used when it is sound. One that cannot be read, or is of a newer format,
  // is reported and left untouched, and the run goes on with an empty store
  // that is never saved. Values the store cannot hold are left out, with a
  // copy of the file kept aside. What is to be written anew (a store of an
  // older form, or the generation before) says so in wantsSave().
  void Load(const Codec& codec);
  bool wantsSave() const { return resave_; }
  // False when the file was left as it was at load and is never saved over.
  bool writable() const { return writable_; }
  // false, with an error line, when the file could not be written or is not
  // to be saved over; the values in memory stay as they are.
  bool Save(const Codec& codec);

  // The value of `key` as the type asked for. A value of the other type is
  // one the game cannot use: it reads as absent, and the first such read
  // reports it and keeps a copy of the file aside before a save replaces it.
  std::optional<std::int32_t> Int(std::string_view key);
  std::optional<std::string> String(std::string_view key);

  PrefsValues& values() { return values_; }
  const PrefsValues& values() const { return values_; }

 private:
  enum class Outcome { Used, Missing, Damaged, LeftAlone };
  Outcome Read(const StoreFile& file, const Codec& codec, std::string& why);
  void Misread(std::string_view key, const char* held, const char* wanted);
  void KeepCopy(const std::string& reasons);

  std::string storeName_;
  std::string fileName_;
  StoreFile file_, previous_;
  PrefsValues values_;
  std::optional<std::string> lastGood_;  // the bytes of the generation on disk, known sound
  bool resave_ = false;
  bool writable_ = true;
  bool toldNotSaving_ = false;
  std::set<std::string, std::less<>> misread_;
};

}  // namespace bs
