#include "GameComponents.h"
#include "platform/content/ComponentRegistry.h"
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
  RegisterComponent<GameAnalyticsManager>("GameAnalyticsManager", [](TypeBuilder<GameAnalyticsManager>&) {});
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
  RegisterComponent<AdmobOpenApp>("AdmobOpenApp", [](TypeBuilder<AdmobOpenApp>& d) {
    d.Field("_adUnitId", &AdmobOpenApp::_adUnitId).Method("LoadAppOpenAd", &AdmobOpenApp::LoadAppOpenAd);
  });
  RegisterComponent<AdmobRewardedVideo>("AdmobRewardedVideo", [](TypeBuilder<AdmobRewardedVideo>& d) {
    d.Field("_adUnitId", &AdmobRewardedVideo::_adUnitId)
        .Method("LoadRewardedAd", &AdmobRewardedVideo::LoadRewardedAd)
        .Injected();
  });
}

}  // namespace KX
