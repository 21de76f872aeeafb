/*
 * Shows one full-screen ad at a time, and separately a banner strip, on behalf of the ad service
 * it registers with while enabled. An accepted ad sits in current_ and is either waiting or open:
 * Present opens it at once if the round is quiet, otherwise Update tries again each frame. While
 * it is open, Animate redraws the countdowns from elapsed_, which runs on unscaled time because
 * game time is stopped. CloseAd decides whether a press counts, and Close restores the time scale
 * and reports the result.
 */
#include "services/AdScreens.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/inject/Container.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "player/PlayerInput.h"
#include "round/ObjectPooling.h"
#include "shared/Tags.h"

namespace KX {
namespace {

void SetActive(const bs::Ref<bs::GameObject>& object, bool active) {
  if (bs::GameObject* o = object.get()) o->SetActive(active);
}

void SetText(const bs::Ref<bs::Text>& label, std::string text) {
  if (bs::Text* t = label.get()) t->text = std::move(text);
}

const char* FormatName(bs::ads::AdFormat format) {
  switch (format) {
    case bs::ads::AdFormat::AppOpen:
      return "app open";
    case bs::ads::AdFormat::Rewarded:
      return "rewarded video";
    default:
      return "interstitial";
  }
}

// Whole seconds left, as a countdown shows them.
std::string SecondsLeft(float left) { return std::to_string(static_cast<int>(std::ceil(left - 1e-4f))); }

}  // namespace

void AdScreens::Constructor(PlayerInput* playerInput, ObjectPooling* objectPooling) {
  _playerInput = playerInput;
  _objectPooling = objectPooling;
}

void AdScreens::Inject(bs::inject::Container& container) { container.Call(this, &AdScreens::Constructor); }

void AdScreens::Awake() {
  SetActive(_banner, false);
  SetActive(_card, false);
  SetActive(_video, false);
  // Kept as the fixed origin of the bobbing, so that the offsets do not add up from frame to
  // frame.
  if (bs::GameObject* art = _videoArt.get()) artRest_ = art->transform().localPosition();
}

void AdScreens::OnEnable() { bs::ads::MobileAds::SetDisplay(this); }

void AdScreens::OnDisable() {
  bs::ads::MobileAds::ClearDisplay(this);
  // A waiting or open ad is closed as not played to the end, so its owner still gets its closed
  // callback.
  if (current_) Close(false);
}

bool AdScreens::RoundQuiet() const {
  const bool aiming = _playerInput && _playerInput->_isTouching;
  const bool bulletFlying = _objectPooling && _objectPooling->AnyInUseWithTag(Tags::PlayerBullet);
  return !aiming && !bulletFlying;
}

bool AdScreens::Present(bs::ads::Presentation presentation) {
  // A waiting ad also occupies the screen, so a second one is refused even when nothing is visible
  // yet.
  if (current_) return false;
  current_ = std::move(presentation);
  if (RoundQuiet()) Open();
  return true;
}

void AdScreens::Open() {
  const bs::ads::Presentation& p = *current_;
  open_ = true;
  closeShown_ = false;
  elapsed_ = 0;
  // Read before the scale is set to 0, or Close would have nothing but 0 to restore.
  pausedScale_ = bs::Time::TimeScale();
  bs::Time::SetTimeScale(0);
  if (p.format == bs::ads::AdFormat::Rewarded) {
    SetText(_videoTitle, p.ad.title);
    SetActive(_video, true);
  } else {
    SetText(_cardKind, p.format == bs::ads::AdFormat::AppOpen ? "WELCOME BACK" : "SPONSORED");
    SetText(_cardTitle, p.ad.title);
    SetText(_cardBody, p.ad.body);
    SetText(_cardAction, p.ad.action);
    if (bs::Image* art = _cardArt.get()) art->SetSprite("art/ads/" + p.ad.id + ".svg");
    // Undoes what Animate left behind when the previous card's close button appeared.
    SetActive(_cardClose, false);
    if (bs::Text* countdown = _cardCountdown.get()) countdown->gameObject().SetActive(true);
    SetActive(_card, true);
  }
  // Drawn once at zero elapsed time, so the first frame does not show the last ad's countdown.
  Animate();
  // Replays and bug reports tell by these lines when an ad covered play.
  bs::Log::Info(std::string("Ad screen opened: ") + FormatName(p.format));
  if (p.opened) p.opened();
}

void AdScreens::Update() {
  if (!current_) return;
  if (!open_) {
    if (RoundQuiet()) Open();
    // The frame that opens the ad adds nothing to elapsed_.
    return;
  }
  elapsed_ += bs::Time::UnscaledDeltaTime();
  Animate();
}

void AdScreens::Animate() {
  const bs::ads::Presentation& p = *current_;
  if (p.format == bs::ads::AdFormat::Rewarded) {
    // The lower bound prevents a division by zero for a video of no length. A 15 s video at 6 s
    // gives 0.4 of the bar.
    const float length = std::max(p.videoSeconds, 1e-3f);
    const float done = std::min(elapsed_ / length, 1.0f);
    if (bs::UIRect* bar = _videoProgress.get()) bar->anchorMax.x = done;
    // SecondsLeft rounds up, so 3.2 s left reads as 4; its small offset keeps a rounding error
    // just above 3 from also reading as 4.
    SetText(_videoCountdown, done < 1 ? "Reward in " + SecondsLeft(p.videoSeconds - elapsed_) : "Reward earned!");
    if (bs::GameObject* art = _videoArt.get()) {
      // The coin flips and bobs for as long as the video plays.
      const float spin = done < 1 ? std::cos(elapsed_ * 5.0f) : 1.0f;
      const float bob = done < 1 ? std::sin(elapsed_ * 3.0f) * 30.0f : 0.0f;
      art->transform().SetLocalScale({spin, 1, 1});
      art->transform().SetLocalPosition(artRest_ + bs::Vec3{0, bob, 0});
    }
    return;
  }
  const float left = p.closeAfterSeconds - elapsed_;
  if (left > 0) {
    SetText(_cardCountdown, "Close in " + SecondsLeft(left));
    return;
  }
  // Runs the reveal once; otherwise the scale and its tween would restart every frame.
  if (closeShown_) return;
  closeShown_ = true;
  if (bs::Text* countdown = _cardCountdown.get()) countdown->gameObject().SetActive(false);
  if (bs::GameObject* close = _cardClose.get()) {
    close->SetActive(true);
    close->transform().SetLocalScale({0.2f, 0.2f, 1});
    // The tween needs unscaled time, since the game's time scale is 0 while the ad is open.
    bs::Tween::Scale(close->transform(), {1, 1, 1}, 0.25f).SetEase(bs::Ease::OutElastic).SetUnscaledTime();
  }
}

void AdScreens::CloseAd() {
  if (!current_ || !open_) return;
  const bs::ads::Presentation& p = *current_;
  // A card ignores presses until its countdown has run out, while a rewarded video may be closed
  // early and then reports false. The small tolerance absorbs float error in the summed frame
  // times.
  if (p.format != bs::ads::AdFormat::Rewarded && elapsed_ + 1e-4f < p.closeAfterSeconds) return;
  Close(p.format == bs::ads::AdFormat::Rewarded && elapsed_ + 1e-4f >= p.videoSeconds);
}

void AdScreens::ClickAd() {
  if (!current_ || !open_ || !current_->clicked) return;
  current_->clicked();
}

void AdScreens::Close(bool playedToEnd) {
  bs::ads::Presentation p = std::move(*current_);
  // The slot is emptied before the closed callback runs, so that callback can present another ad
  // straight away.
  current_.reset();
  // Only an open ad stopped time; for a waiting one pausedScale_ would be a leftover value.
  if (open_) bs::Time::SetTimeScale(pausedScale_);
  open_ = false;
  SetActive(_card, false);
  SetActive(_video, false);
  bs::Log::Info(std::string("Ad screen closed: ") + FormatName(p.format) + (playedToEnd ? ", played to the end" : ""));
  if (p.closed) p.closed(playedToEnd);
}

void AdScreens::ShowBanner(std::uint64_t banner, const bs::ads::HouseAd& ad) {
  banner_ = banner;
  SetText(_bannerText, "<b>" + ad.title + "</b>   " + ad.action);
  SetActive(_banner, true);
}

void AdScreens::HideBanner(std::uint64_t banner) {
  // A late hide for an earlier banner must not take down the one that replaced it.
  if (banner != banner_) return;
  banner_ = 0;
  SetActive(_banner, false);
}

}  // namespace KX
