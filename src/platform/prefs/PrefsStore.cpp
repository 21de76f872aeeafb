/*
 * Keeps a set of values in memory and carries them to and from one file in the data directory, in
 * a byte format the caller's codec supplies. Load has to come before Save, for it gives file_ its
 * path. What Load meets decides whether Save may write: contents that are refused are moved aside
 * and saving stays on, while a file that cannot be read turns saving off until the next Load.
 */
#include "platform/prefs/PrefsStore.h"

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace bs {

PrefsStore::PrefsStore(std::string storeName, std::string fileName)
    : storeName_(std::move(storeName)), fileName_(std::move(fileName)) {}

void PrefsStore::Load(const Codec& codec) {
  values_.clear();
  file_ = StoreFile(Paths::DataDir() / fileName_);
  // Both flags start over, so a repeated Load judges the file afresh and can report again.
  writable_ = true;
  toldNotSaving_ = false;
  std::string bytes;
  std::string error;
  switch (file_.Read(bytes, error)) {
    case StoreFile::ReadStatus::Missing:
      file_.RemoveLeftovers();
      return;
    case StoreFile::ReadStatus::Unreadable:
      // It may hold the player's coins: never move it or write over it.
      writable_ = false;
      Log::Error(storeName_ + ": " + error + "; it is left as it is, and this run plays without saving to it");
      return;
    case StoreFile::ReadStatus::Ok:
      file_.RemoveLeftovers();
      break;
  }
  if (bytes.empty()) {
    Refuse("the file is empty");
    return;
  }
  auto json = codec.decode(bytes, error);
  if (!json) {
    Refuse(error);
    return;
  }
  auto values = PrefsValues::FromJson(*json, error);
  if (!values) {
    Refuse(error);
    return;
  }
  // Reached only when the text as a whole was accepted, so a refusal leaves the store empty, never
  // half filled.
  values_ = std::move(*values);
}

void PrefsStore::Refuse(const std::string& reason) {
  std::string line = storeName_ + ": cannot use " + file_.path().string() + ": " + reason + "; ";
  std::string error;
  if (auto aside = file_.MoveAside(error)) {
    line += "kept it as " + aside->string();
  } else {
    line += "could not keep it aside (" + error + ")";
  }
  Log::Error(line + "; going on with an empty store");
}

bool PrefsStore::Save(const Codec& codec) const {
  if (!writable_) {
    if (!toldNotSaving_)
      Log::Error(storeName_ + ": not saved: " + file_.path().string() +
                 " could not be read at start and is left as it is");
    toldNotSaving_ = true;
    return false;
  }
  if (!Paths::EnsureDir(file_.folder())) {
    Log::Error(storeName_ + ": cannot save " + file_.path().string());
    return false;
  }
  std::string error;
  if (!file_.Write(codec.encode(values_.ToJson()), error)) {
    Log::Error(storeName_ + ": cannot save " + file_.path().string() + ": " + error);
    return false;
  }
  return true;
}

}  // namespace bs
