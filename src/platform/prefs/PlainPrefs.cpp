/*
 * Holds the process's plain settings in one PrefsStore that is loaded on first use and shared by
 * all the static calls. Reads and writes work on the values in memory, and Save hands them to the
 * store as unencoded JSON. While a SaveTogether is holding, Save only leaves a request with it.
 */
#include "platform/prefs/PlainPrefs.h"

#include <optional>
#include <vector>

#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SaveTogether.h"

namespace bs {
namespace {

struct PlainState {
  PrefsStore store{"PlainPrefs", PlainPrefs::kFileName};
  bool loaded = false;
};

PlainState& State() {
  static PlainState state;
  return state;
}

// Both directions pass the text through unchanged, and decoding refuses nothing at this stage.
const PrefsStore::Codec& PlainCodec() {
  static const PrefsStore::Codec codec{
      [](std::string_view json) { return std::string(json); },
      [](std::string_view bytes, PrefsStore::Refusal&) {
        return std::optional<PrefsStore::Decoded>(PrefsStore::Decoded{std::string(bytes)});
      },
      nullptr,
  };
  return codec;
}

// Every use, writes included, loads first so that a save keeps what is on disk.
PrefsStore& Store() {
  auto& state = State();
  if (!state.loaded) {
    state.store.Load(PlainCodec());
    // Set whatever Load's outcome, so the disk is read once until Restart.
    state.loaded = true;
    // Goes straight to the store, so this save does not wait for a SaveTogether.
    if (state.store.wantsSave()) state.store.Save(PlainCodec());
  }
  return state.store;
}

}  // namespace

std::int32_t PlainPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  return Store().Int(key).value_or(defaultValue);
}

void PlainPrefs::SetInt(std::string_view key, std::int32_t value) { Store().values().Set(key, value); }

std::string PlainPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().String(key).value_or(std::string(defaultValue));
}

void PlainPrefs::SetString(std::string_view key, std::string_view value) {
  Store().values().Set(key, std::string(value));
}

bool PlainPrefs::HasKey(std::string_view key) { return Store().values().Has(key); }

bool PlainPrefs::Save() {
  if (SaveTogether::Holding()) {
    // True here means only that the save was asked for, not that it reached the disk.
    SaveTogether::WantPlain();
    return true;
  }
  return Store().Save(PlainCodec());
}

std::string PlainPrefs::ToJson() { return Store().values().ToJson(); }

bool PlainPrefs::CanSave() { return Store().writable(); }

bool PlainPrefs::MergeJson(std::string_view json) {
  std::string error;
  std::vector<std::string> unusable;
  // Parsed in full before the store is touched, so text that fails to parse changes nothing.
  auto values = PrefsValues::FromJson(json, error, unusable);
  if (!values) return false;
  Store().values().MergeFrom(*values);
  return true;
}

// Writes not yet saved are dropped with the old state.
void PlainPrefs::Restart() { State() = PlainState{}; }

}  // namespace bs
