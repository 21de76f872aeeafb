#include "startup/SecurePrefsInit.h"

#include "platform/prefs/SecurePrefs.h"

void SecurePrefsInit::Awake() {
  // A run that opened a level directly has set it up already.
  if (!bs::SecurePrefs::IsSetUp()) bs::SecurePrefs::SetupFromConfig();
}
