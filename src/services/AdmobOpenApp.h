#pragma once

#include <string>

#include "platform/core/Component.h"

namespace KX {

// The app-open placement. With no ads provider connected it never holds an
// ad, and a show request does nothing.
class AdmobOpenApp : public bs::Component {
 public:
  std::string _adUnitId;

  void Start() override { LoadAppOpenAd(); }
  void LoadAppOpenAd();
  void ShowAppOpenAd();

 private:
  bool _appOpenAd = false;
};

}  // namespace KX
