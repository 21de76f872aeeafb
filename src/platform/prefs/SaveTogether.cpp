#include "platform/prefs/SaveTogether.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/prefs/SecurePrefs.h"

namespace bs {
namespace {

struct Held {
  int depth = 0;
  bool plain = false, secure = false;
};

Held& State() {
  static Held held;
  return held;
}

}  // namespace

SaveTogether::SaveTogether() { ++State().depth; }

SaveTogether::~SaveTogether() {
  auto& held = State();
  if (--held.depth > 0) return;
  const bool plain = std::exchange(held.plain, false);
  const bool secure = std::exchange(held.secure, false);
  // A plain store left unread holds what this run never saw: a copy of this
  // run's values must not be laid over it later.
  if (plain && secure && SecurePrefs::IsSetUp() && PlainPrefs::CanSave()) {
    const int number = std::max(SecurePrefs::GetInt(kNumberKey, 0), PlainPrefs::GetInt(kNumberKey, 0)) % 2000000000 + 1;
    PlainPrefs::SetInt(kNumberKey, number);
    SecurePrefs::SetInt(kNumberKey, number);
    SecurePrefs::SetString(kPlainCopyKey, PlainPrefs::ToJson());
    if (!SecurePrefs::Save()) return;  // with its error line; the plain store keeps its last save too
    PlainPrefs::Save();
    return;
  }
  if (plain) PlainPrefs::Save();
  if (secure) SecurePrefs::Save();
}

bool SaveTogether::Holding() { return State().depth > 0; }
void SaveTogether::WantPlain() { State().plain = true; }
void SaveTogether::WantSecure() { State().secure = true; }

void SaveTogether::FinishCutShort() {
  if (!SecurePrefs::HasKey(kPlainCopyKey)) return;
  const int number = SecurePrefs::GetInt(kNumberKey, 0);
  if (PlainPrefs::GetInt(kNumberKey, -1) >= number) return;
  if (!PlainPrefs::MergeJson(SecurePrefs::GetString(kPlainCopyKey))) {
    Log::Error("SecurePrefs: the copy of the plain store it holds is not usable");
    return;
  }
  PlainPrefs::SetInt(kNumberKey, number);
  Log::Warning("PlainPrefs: the last save of a round stopped before it reached this store; finished it now");
  PlainPrefs::Save();
}

}  // namespace bs
