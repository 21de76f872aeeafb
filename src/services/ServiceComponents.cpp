/*
 * Makes the service components and their settings files known to the content system. Each
 * registration ties a name to a C++ type and lists the fields and methods exposed under names of
 * their own. These names are plain strings that the compiler does not compare with the members
 * beside them, so renaming a member leaves its string as it was. RegisterServiceComponents only
 * fills registries; it creates no component and loads no ad.
 */
#include "services/ServiceComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ConfigAssets.h"
#include "platform/device/PackageInfo.h"
#include "platform/services/GameServices.h"
#include "platform/services/LocalAds.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "services/AdScreens.h"
#include "services/AdmobBanner.h"
#include "services/AdmobInterstitial.h"
#include "services/AdmobOpenApp.h"
#include "services/AdmobRewardedVideo.h"
#include "services/GameAnalyticsManager.h"
#include "services/OnClickAnalytics.h"

namespace KX {

using bs::content::RegisterComponent;
using bs::content::TypeBuilder;

void RegisterServiceComponents() {
  // The settings the services read at run time, for validate to read too.
  bs::content::SettingsFiles::Add({"config/ads.json", [](const auto& file) { bs::ads::AdSettings::Read(file); }});
  // The lambda passes the file to the service's own reader and keeps no result, so the rules for
  // the file's contents stay in that one reader.
  bs::content::SettingsFiles::Add(
      {"config/game_services.json", [](const auto& file) { bs::GameServices::ReadSettings(file); }});
  bs::content::SettingsFiles::Add({"config/device.json", [](const auto& file) { bs::PackageInfo::ReadName(file); }});
  // The empty builder exposes no field or method, but the type still needs its name registered.
  RegisterComponent<GameAnalyticsManager>("GameAnalyticsManager", [](TypeBuilder<GameAnalyticsManager>&) {});
  // Start already makes a click call SendProgressionData, so wiring the method to the same button
  // by name as well would report each click twice.
  RegisterComponent<OnClickAnalytics>("OnClickAnalytics", [](TypeBuilder<OnClickAnalytics>& d) {
    d.Method("SendProgressionData", &OnClickAnalytics::SendProgressionData);
  });
  RegisterComponent<AdmobBanner>("AdmobBanner", [](TypeBuilder<AdmobBanner>& d) {
    d.Field("_adUnitId", &AdmobBanner::_adUnitId)
        .Method("LoadAd", &AdmobBanner::LoadAd)
        .Method("CreateBannerView", &AdmobBanner::CreateBannerView)
        .Method("DestroyAd", &AdmobBanner::DestroyAd);
  });
  RegisterComponent<AdmobInterstitial>("AdmobInterstitial", [](TypeBuilder<AdmobInterstitial>& d) {
    d.Field("_adUnitId", &AdmobInterstitial::_adUnitId)
        .Method("LoadInterstitialAd", &AdmobInterstitial::LoadInterstitialAd);
  });
  // Only loading is exposed by name; ShowAppOpenAd is left to C++ callers.
  RegisterComponent<AdmobOpenApp>("AdmobOpenApp", [](TypeBuilder<AdmobOpenApp>& d) {
    d.Field("_adUnitId", &AdmobOpenApp::_adUnitId).Method("LoadAppOpenAd", &AdmobOpenApp::LoadAppOpenAd);
  });
  // Injected() goes with the component's Inject override, which supplies the UIManager that the
  // no-ads panel is reached through.
  RegisterComponent<AdmobRewardedVideo>("AdmobRewardedVideo", [](TypeBuilder<AdmobRewardedVideo>& d) {
    d.Field("_adUnitId", &AdmobRewardedVideo::_adUnitId)
        .Method("LoadRewardedAd", &AdmobRewardedVideo::LoadRewardedAd)
        .Injected();
  });
  // The fields fall into three groups by prefix: banner, card and video. A new one needs its own
  // line here to be exposed.
  RegisterComponent<AdScreens>("AdScreens", [](TypeBuilder<AdScreens>& d) {
    d.Field("_banner", &AdScreens::_banner)
        .Field("_bannerText", &AdScreens::_bannerText)
        .Field("_card", &AdScreens::_card)
        .Field("_cardKind", &AdScreens::_cardKind)
        .Field("_cardArt", &AdScreens::_cardArt)
        .Field("_cardTitle", &AdScreens::_cardTitle)
        .Field("_cardBody", &AdScreens::_cardBody)
        .Field("_cardAction", &AdScreens::_cardAction)
        .Field("_cardCountdown", &AdScreens::_cardCountdown)
        .Field("_cardClose", &AdScreens::_cardClose)
        .Field("_video", &AdScreens::_video)
        .Field("_videoTitle", &AdScreens::_videoTitle)
        .Field("_videoArt", &AdScreens::_videoArt)
        .Field("_videoCountdown", &AdScreens::_videoCountdown)
        .Field("_videoProgress", &AdScreens::_videoProgress)
        .Method("CloseAd", &AdScreens::CloseAd)
        .Method("ClickAd", &AdScreens::ClickAd)
        .Injected();
  });
}

}  // namespace KX
