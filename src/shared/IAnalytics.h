#pragma once

#include <string>

namespace KX {

// What play reports to analytics. The analytics manager implements it; the
// scenes' compositions hand the one kept across loads to whoever reports.
class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void LevelComplete(float stars, float accuracy) = 0;
  virtual void LevelFail() = 0;
  virtual void SendDesignEvent(const std::string& eventName) = 0;
};

}  // namespace KX
