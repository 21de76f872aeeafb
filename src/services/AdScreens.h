#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "platform/services/Ads.h"

namespace bs {
class Image;
class Text;
class UIRect;
namespace inject {
class Container;
}
}  // namespace bs

namespace KX {

class PlayerInput;
class ObjectPooling;

// Where the ads of a level scene are drawn: the banner strip, the
// interstitial and app-open card with its close countdown, and the rewarded
// video. A full-screen ad pauses the round beneath it (game time stops) and
// gives it back as it was on close; it never opens while the player aims or
// a bullet flies, but waits for the round to settle.
class AdScreens : public bs::Component, public bs::ads::AdDisplay {
 public:
  bs::Ref<bs::GameObject> _banner;  // the strip at the bottom
  bs::Ref<bs::Text> _bannerText;
  bs::Ref<bs::GameObject> _card;  // interstitial and app open
  bs::Ref<bs::Text> _cardKind;
  bs::Ref<bs::Image> _cardArt;
  bs::Ref<bs::Text> _cardTitle;
  bs::Ref<bs::Text> _cardBody;
  bs::Ref<bs::Text> _cardAction;
  bs::Ref<bs::Text> _cardCountdown;
  bs::Ref<bs::GameObject> _cardClose;
  bs::Ref<bs::GameObject> _video;  // rewarded
  bs::Ref<bs::Text> _videoTitle;
  bs::Ref<bs::GameObject> _videoArt;
  bs::Ref<bs::Text> _videoCountdown;
  bs::Ref<bs::UIRect> _videoProgress;

  void Constructor(PlayerInput* playerInput, ObjectPooling* objectPooling);
  void Inject(bs::inject::Container& container) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  bool Present(bs::ads::Presentation presentation) override;
  void ShowBanner(std::uint64_t banner, const bs::ads::HouseAd& ad) override;
  void HideBanner(std::uint64_t banner) override;

  // Buttons of the screens.
  void CloseAd();
  void ClickAd();

  bool showing() const { return current_.has_value(); }
  bool open() const { return open_; }

 private:
  bool RoundQuiet() const;
  void Open();
  void Animate();
  void Close(bool playedToEnd);

  PlayerInput* _playerInput = nullptr;
  ObjectPooling* _objectPooling = nullptr;
  std::optional<bs::ads::Presentation> current_;
  bool open_ = false;
  bool closeShown_ = false;
  float elapsed_ = 0;  // unscaled seconds since the screen opened
  float pausedScale_ = 1;
  std::uint64_t banner_ = 0;
  bs::Vec3 artRest_{};
};

}  // namespace KX
