#include "services/AdmobOpenApp.h"

#include "platform/core/Log.h"
#include "platform/prefs/PlainPrefs.h"

// No ads provider is connected yet: loads are asked for and none arrives.

namespace KX {

void AdmobOpenApp::LoadAppOpenAd() {
  _appOpenAd = false;
  bs::Log::Info("Loading the app open ad.");
}

void AdmobOpenApp::ShowAppOpenAd() {
  if (!_appOpenAd) return;
  bs::PlainPrefs::SetInt("PlayedCounter", 0);
  bs::PlainPrefs::Save();
}

}  // namespace KX
