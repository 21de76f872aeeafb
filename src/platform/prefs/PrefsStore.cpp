/*
 * Loads a store from its file, falls back to the generation before when that file is damaged or
 * missing, and saves both generations. Read serves either file: bytes pass through the codec into
 * values_, and lastGood_ keeps them as the next previous generation. Load comes before Save, since
 * it sets the paths and decides through writable_ whether this run may write at all.
 */
#include "platform/prefs/PrefsStore.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace bs {

PrefsStore::PrefsStore(std::string storeName, std::string fileName)
    : storeName_(std::move(storeName)), fileName_(std::move(fileName)) {}

// Members change only once the bytes have been decoded, parsed and checked. A refused file leaves
// them as they were, so Load can go on to try the other one.
PrefsStore::Outcome PrefsStore::Read(const StoreFile& file, const Codec& codec, std::string& why) {
  std::string bytes;
  switch (file.Read(bytes, why)) {
    case StoreFile::ReadStatus::Missing:
      return Outcome::Missing;
    case StoreFile::ReadStatus::Unreadable:
      return Outcome::LeftAlone;
    case StoreFile::ReadStatus::Ok:
      break;
  }
  if (bytes.empty()) {
    why = "the file is empty";
    return Outcome::Damaged;
  }
  Refusal refusal;
  auto decoded = codec.decode(bytes, refusal);
  if (!decoded) {
    why = refusal.reason;
    return refusal.leaveAlone ? Outcome::LeftAlone : Outcome::Damaged;
  }
  std::vector<std::string> unusable;
  auto values = PrefsValues::FromJson(decoded->json, why, unusable);
  if (!values || (codec.check && !codec.check(*values, why))) return Outcome::Damaged;
  values_ = std::move(*values);
  // Set before KeepCopy below, which writes its copy from these bytes and not from the file.
  lastGood_ = std::move(bytes);
  resave_ = decoded->resave;
  if (!unusable.empty()) {
    std::string reasons;
    for (const auto& reason : unusable) reasons += (reasons.empty() ? "" : "; ") + reason;
    KeepCopy(reasons + ", so it reads as absent");
  }
  // A form that is written anew is not kept as the previous generation: it
  // would be taken back after a damage to the new one.
  if (resave_) lastGood_.reset();
  return Outcome::Used;
}

void PrefsStore::Load(const Codec& codec) {
  // Everything is reset first, so a second Load carries over neither values nor the notes of what
  // was already reported.
  values_.clear();
  const std::filesystem::path path = Paths::DataDir() / fileName_;
  file_ = StoreFile(path);
  previous_ = StoreFile(path.string() + kPreviousSuffix);
  lastGood_.reset();
  resave_ = false;
  writable_ = true;
  toldNotSaving_ = false;
  misread_.clear();

  std::string why;
  Outcome outcome = Read(file_, codec, why);
  if (outcome == Outcome::LeftAlone) {
    // It may hold the player's coins: never move it or write over it.
    writable_ = false;
    Log::Error(storeName_ + ": " + file_.path().string() + ": " + why +
               "; it is left as it is, and this run plays without saving to it");
    return;
  }
  // Reached only when the file is not to be left alone, so the clean-up cannot touch the
  // surroundings of one that is.
  file_.RemoveLeftovers();
  previous_.RemoveLeftovers();
  if (outcome == Outcome::Used) return;
  std::string line;
  if (outcome == Outcome::Damaged) {
    line = storeName_ + ": cannot use " + file_.path().string() + ": " + why + "; ";
    std::string error;
    if (auto aside = file_.MoveAside(error))
      line += "kept it as " + aside->string();
    else
      line += "could not keep it aside (" + error + ")";
  }
  // A sound generation before it loses at most the last save.
  std::string previousWhy;
  // On success lastGood_ holds the previous file's bytes, unless they are of an older form. The
  // next Save then writes the same bytes back to it before replacing the main file.
  if (Read(previous_, codec, previousWhy) == Outcome::Used) {
    if (outcome == Outcome::Missing) line = storeName_ + ": " + file_.path().string() + " is missing";
    Log::Error(line + "; going on with the save before it, " + previous_.path().string());
    // Read clears this for a store in the current form, but the main file still lacks these
    // values, so a save is wanted anyway.
    resave_ = true;
    return;
  }
  // A missing file with no usable generation before it counts as a fresh install and logs nothing.
  if (outcome == Outcome::Damaged) Log::Error(line + "; going on with an empty store");
}

void PrefsStore::KeepCopy(const std::string& reasons) {
  std::string line = storeName_ + ": " + file_.path().string() + ": " + reasons + "; ";
  std::string error;
  if (!lastGood_) {
    line += "nothing on disk to keep";
  } else if (auto aside = file_.CopyAside(*lastGood_, error)) {
    line += "kept a copy as " + aside->string();
  } else {
    line += "could not keep a copy (" + error + ")";
  }
  Log::Error(line);
}

void PrefsStore::Misread(std::string_view key, const char* held, const char* wanted) {
  // The insertion fails for a key already in the set, so reading a bad value every frame reports
  // it and copies the file only once.
  if (!misread_.emplace(key).second) return;
  KeepCopy("the value of \"" + std::string(key) + "\" is " + held + ", not " + wanted + ", so it reads as absent");
}

std::optional<std::int32_t> PrefsStore::Int(std::string_view key) {
  auto value = values_.Int(key);
  // Absent and wrongly typed both come back empty; Has tells them apart, and only the second is
  // reported.
  if (!value && values_.Has(key)) Misread(key, "a string", "an integer");
  return value;
}

std::optional<std::string> PrefsStore::String(std::string_view key) {
  auto value = values_.String(key);
  if (!value && values_.Has(key)) Misread(key, "an integer", "a string");
  return value;
}

bool PrefsStore::Save(const Codec& codec) {
  if (!writable_) {
    // Told once per Load, however often a save is asked for.
    if (!toldNotSaving_)
      Log::Error(storeName_ + ": not saved: " + file_.path().string() +
                 " could not be used at start and is left as it is");
    toldNotSaving_ = true;
    return false;
  }
  if (!Paths::EnsureDir(file_.folder())) {
    Log::Error(storeName_ + ": cannot save " + file_.path().string());
    return false;
  }
  std::string error;
  // The generation on disk becomes the previous one before it is replaced, so
  // that damage to the new file costs only this save.
  if (lastGood_ && !previous_.Write(*lastGood_, error))
    Log::Error(storeName_ + ": cannot keep the previous save: " + error);
  // Reached even if the previous generation could not be written: that is logged, and the current
  // values still get their save.
  std::string bytes = codec.encode(values_.ToJson());
  if (!file_.Write(bytes, error)) {
    Log::Error(storeName_ + ": cannot save " + file_.path().string() + ": " + error);
    return false;
  }
  // Only after the write has succeeded. After a failure lastGood_ keeps the earlier bytes and
  // wantsSave() its answer, so a later Save can try again.
  lastGood_ = std::move(bytes);
  resave_ = false;
  return true;
}

}  // namespace bs
