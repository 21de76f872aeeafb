#include "platform/prefs/SecurePrefs.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/prefs/InstallKeyFile.h"
#include "platform/prefs/PrefsCipher.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SaveTogether.h"
#include "platform/prefs/SecurePrefsConfig.h"

namespace bs {
namespace {

struct SecureState {
  PrefsStore store{"SecurePrefs", SecurePrefs::kFileName};
  std::optional<PrefsCipher> cipher;
  // Writes made before Setup, and whether a save was asked for meanwhile.
  PrefsValues early;
  bool saveWanted = false;
  bool toldEarlyUse = false;
  bool keyMarkedUsed = false;
};

SecureState& State() {
  static SecureState state;
  return state;
}

std::unique_ptr<InstallKeyHome>& KeyHome() {
  static std::unique_ptr<InstallKeyHome> home = std::make_unique<InstallKeyFile>();
  return home;
}

PrefsStore::Codec CodecFor(const PrefsCipher& cipher) {
  return {
      [&cipher](std::string_view json) { return cipher.Seal(json); },
      [&cipher](std::string_view bytes, PrefsStore::Refusal& refusal) -> std::optional<PrefsStore::Decoded> {
        PrefsCipher::Refused refused;
        auto opened = cipher.Open(bytes, refused);
        if (!opened) {
          refusal = {refused.reason, refused.newer};
          return std::nullopt;
        }
        return PrefsStore::Decoded{std::move(opened->plain), opened->oldWay};
      },
  };
}

// The values in use: the store's once set up, else the early writes.
PrefsValues& Values() {
  auto& state = State();
  if (state.cipher) return state.store.values();
  if (!state.toldEarlyUse) {
    state.toldEarlyUse = true;
    Log::Error(
        "SecurePrefs is used before Setup: stored values cannot be read yet; writes and saves wait until it is set up");
  }
  return state.early;
}

// Once the key has sealed a store, a store sealed the old way is no longer
// taken: anyone could make one.
void MarkKeyUsed() {
  auto& state = State();
  if (state.keyMarkedUsed) return;
  std::string error;
  state.keyMarkedUsed = KeyHome()->MarkUsed(error);
  if (!state.keyMarkedUsed) Log::Error("SecurePrefs: cannot note in the install's key that it is in use: " + error);
}

}  // namespace

bool SecurePrefs::Setup(std::string_view password, std::string_view salt) {
  auto& state = State();
  std::string error;
  auto cipher = PrefsCipher::FromPassword(password, salt, error);
  if (!cipher) {
    Log::Error("SecurePrefs: cannot set up: " + error);
    return false;
  }
  if (state.cipher) {
    if (state.cipher->SameKeyAs(*cipher)) return true;
    Log::Error("SecurePrefs is already set up; a second set-up with other credentials is ignored");
    return false;
  }
  auto install = KeyHome()->LoadOrMake(error);
  if (!install) {
    Log::Error("SecurePrefs: cannot set up: " + error + "; the secure store is left as it is");
    return false;
  }
  state.cipher = cipher->ForInstall(std::move(install));
  state.store.Load(CodecFor(*state.cipher));
  if (state.store.holdsCurrentFile()) MarkKeyUsed();
  state.store.values().MergeFrom(state.early);
  state.early.clear();
  if (state.saveWanted) {
    state.saveWanted = false;
    Save();
  }
  SaveTogether::FinishCutShort();
  return true;
}

bool SecurePrefs::SetupFromConfig() {
  auto config = SecurePrefsConfig::Load();
  return config && Setup(config->password, config->salt);
}

bool SecurePrefs::IsSetUp() { return State().cipher.has_value(); }

std::int32_t SecurePrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  if (State().cipher) return State().store.Int(key).value_or(defaultValue);
  return Values().Int(key).value_or(defaultValue);
}

void SecurePrefs::SetInt(std::string_view key, std::int32_t value) { Values().Set(key, value); }

std::string SecurePrefs::GetString(std::string_view key, std::string_view defaultValue) {
  if (State().cipher) return State().store.String(key).value_or(std::string(defaultValue));
  return Values().String(key).value_or(std::string(defaultValue));
}

void SecurePrefs::SetString(std::string_view key, std::string_view value) { Values().Set(key, std::string(value)); }

bool SecurePrefs::HasKey(std::string_view key) { return Values().Has(key); }

bool SecurePrefs::Save() {
  auto& state = State();
  if (!state.cipher) {
    Values();  // says once that it is not set up
    state.saveWanted = true;
    return false;
  }
  if (SaveTogether::Holding()) {
    SaveTogether::WantSecure();
    return true;
  }
  if (!state.store.Save(CodecFor(*state.cipher))) return false;
  MarkKeyUsed();
  return true;
}

void SecurePrefs::Restart() { State() = SecureState{}; }

void SecurePrefs::SetKeyHome(std::unique_ptr<InstallKeyHome> home) {
  KeyHome() = home ? std::move(home) : std::make_unique<InstallKeyFile>();
}

}  // namespace bs
