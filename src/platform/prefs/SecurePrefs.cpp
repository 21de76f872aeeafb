/*
 * Serves one encrypted store to the whole process through static functions that share a single
 * SecureState. Whether its cipher is set decides where reads and writes go: to the early values
 * before Setup, to the loaded store after it. Setup obtains the key, loads the file, lays the
 * early writes over it and then makes up for a save asked for too soon. Nothing here takes a lock
 * around the shared values, so calls must not overlap between threads.
 */
#include "platform/prefs/SecurePrefs.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsCipher.h"
#include "platform/prefs/PrefsStore.h"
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
};

SecureState& State() {
  static SecureState state;
  return state;
}

// The lambdas refer to the cipher and do not own it, so a codec must not outlive the cipher it was
// made from.
PrefsStore::Codec CodecFor(const PrefsCipher& cipher) {
  return {
      [&cipher](std::string_view json) { return cipher.Seal(json); },
      [&cipher](std::string_view bytes, std::string& error) { return cipher.Open(bytes, error); },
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
    // SameKeyAs compares pointers. It holds for equal credentials because FromPassword caches its
    // keys and hands out the same one again.
    if (state.cipher->SameKeyAs(*cipher)) return true;
    Log::Error("SecurePrefs is already set up; a second set-up with other credentials is ignored");
    return false;
  }
  state.cipher = std::move(cipher);
  state.store.Load(CodecFor(*state.cipher));
  // Must follow Load, which clears the values first: with 5 on file and 7 written early under one
  // key, 7 stays.
  state.store.values().MergeFrom(state.early);
  state.early.clear();
  if (state.saveWanted) {
    state.saveWanted = false;
    Save();
  }
  return true;
}

bool SecurePrefs::SetupFromConfig() {
  auto config = SecurePrefsConfig::Load();
  return config && Setup(config->password, config->salt);
}

bool SecurePrefs::IsSetUp() { return State().cipher.has_value(); }

std::int32_t SecurePrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  return Values().Int(key).value_or(defaultValue);
}

void SecurePrefs::SetInt(std::string_view key, std::int32_t value) { Values().Set(key, value); }

std::string SecurePrefs::GetString(std::string_view key, std::string_view defaultValue) {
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
  return state.store.Save(CodecFor(*state.cipher));
}

// Unsaved values are dropped, but FromPassword's cache stays, so the same credentials need no new
// derivation.
void SecurePrefs::Restart() { State() = SecureState{}; }

}  // namespace bs
