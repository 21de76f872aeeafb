#include "platform/prefs/SecurePrefs.h"

#include <algorithm>
#include <cstdint>
#include <limits>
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
  std::uint64_t keySaves = 0;  // the last save the install's key has noted
  // Writes made before Setup, and whether a save was asked for meanwhile.
  PrefsValues early;
  bool saveWanted = false;
  bool toldEarlyUse = false;
};

SecureState& State() {
  static SecureState state;
  return state;
}

std::unique_ptr<InstallKeyHome>& KeyHome() {
  static std::unique_ptr<InstallKeyHome> home = std::make_unique<InstallKeyFile>();
  return home;
}

// Every save carries its number, noted in the install's key as well, so that
// an older save of this install put back in place is refused. The one before
// the last is still taken: it is the generation a damaged store falls back to.
constexpr const char* kNumberKey = "SaveNumber";

PrefsStore::Codec Codec() {
  const SecureState& state = State();
  return {
      [&state](std::string_view json) { return state.cipher->Seal(json); },
      [&state](std::string_view bytes, PrefsStore::Refusal& refusal) -> std::optional<PrefsStore::Decoded> {
        PrefsCipher::Refused refused;
        auto opened = state.cipher->Open(bytes, refused);
        if (!opened) {
          refusal = {refused.reason, refused.newer};
          return std::nullopt;
        }
        return PrefsStore::Decoded{std::move(opened->plain), opened->oldWay};
      },
      [&state](const PrefsValues& values, std::string& why) {
        const std::int64_t number = values.Int(kNumberKey).value_or(0);
        if (number >= 0 && static_cast<std::uint64_t>(number) + 1 >= state.keySaves) return true;
        why = "an older save of this install (save " + std::to_string(number) + ", where it has made save " +
              std::to_string(state.keySaves) + ")";
        return false;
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

bool NoteSave(std::uint64_t number) {
  std::string error;
  if (!KeyHome()->NoteSave(number, error)) {
    Log::Error("SecurePrefs: cannot note the save in the install's key: " + error);
    return false;
  }
  State().keySaves = number;
  return true;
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
  state.keySaves = install->saves;
  state.cipher = cipher->ForInstall(std::move(install));
  state.store.Load(Codec());
  state.store.values().MergeFrom(state.early);
  state.early.clear();
  if (state.saveWanted || state.store.wantsSave()) {
    state.saveWanted = false;
    Save();
  }
  // From now on a store sealed the old way is not taken: anyone can make one.
  // Unless the store was left unread: it may be of the old way, to be taken
  // once it can be read.
  if (state.keySaves == 0 && state.store.writable()) NoteSave(1);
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
  const std::int64_t stored = std::max(state.store.values().Int(kNumberKey).value_or(0), 0);
  const std::uint64_t number = std::min<std::uint64_t>(std::max<std::uint64_t>(stored, state.keySaves) + 1,
                                                       std::numeric_limits<std::int32_t>::max());
  state.store.values().Set(kNumberKey, static_cast<std::int32_t>(number));
  if (!state.store.Save(Codec())) return false;
  NoteSave(number);
  return true;
}

// Unsaved values are dropped, but FromPassword's cache stays, so the same credentials need no new
// derivation.
void SecurePrefs::Restart() { State() = SecureState{}; }

void SecurePrefs::SetKeyHome(std::unique_ptr<InstallKeyHome> home) {
  KeyHome() = home ? std::move(home) : std::make_unique<InstallKeyFile>();
}

}  // namespace bs
