#include "platform/prefs/PrefsStore.h"

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace bs {

PrefsStore::PrefsStore(std::string storeName, std::string fileName)
    : storeName_(std::move(storeName)), fileName_(std::move(fileName)) {}

void PrefsStore::Load(const Codec& codec) {
  values_.clear();
  file_ = StoreFile(Paths::DataDir() / fileName_);
  std::string bytes;
  std::string error;
  switch (file_.Read(bytes, error)) {
    case StoreFile::ReadStatus::Missing:
      return;
    case StoreFile::ReadStatus::Failed:
      Refuse(error);
      return;
    case StoreFile::ReadStatus::Ok:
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
  if (!Paths::EnsureDir(file_.path().parent_path())) {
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
