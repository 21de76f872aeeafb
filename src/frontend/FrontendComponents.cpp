/*
 * Connects the names in scene and template data to the frontend's C++ types: the fields data may
 * fill, the methods it may call by name and the types that take injection. Two record descriptions
 * come first, then one helper for each area, and RegisterFrontendComponents runs the helpers. The
 * strings must match the data, so changing one means changing the data with it.
 */
#include "frontend/FrontendComponents.h"

#include "frontend/AmbientSoundTrack.h"
#include "frontend/AudioEvent.h"
#include "frontend/BackgroundScaler.h"
#include "frontend/ButtonMover.h"
#include "frontend/ItemManager.h"
#include "frontend/LevelBackdrop.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuUIManager.h"
#include "frontend/PunchScaleButton.h"
#include "frontend/RoadmapButton.h"
#include "frontend/RoadmapPages.h"
#include "frontend/SettingManager.h"
#include "frontend/ShopManager.h"
#include "frontend/ShopRow.h"
#include "frontend/ShopUIManager.h"
#include "frontend/StoneLook.h"
#include "frontend/TouchableArea.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/builtin/AssetFields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"  // Button.h needs it first
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bs::content {

// AudioEvent's list holds these records, which are not components and so are described here
// instead of through RegisterComponent. C++ requires the specialization to be declared before the
// first use that would instantiate it, so it stays above the registrations.
template <>
struct RecordDescription<SFXProperty> {
  static void Describe(TypeBuilder<SFXProperty>& d) {
    d.Field("name", &SFXProperty::name).Field("clip", &SFXProperty::clip);
  }
};

// Specialized inside bs::content, where the primary template lives, so both descriptions come
// before namespace KX opens.
template <>
struct RecordDescription<KX::StoneLookEntry> {
  static void Describe(TypeBuilder<KX::StoneLookEntry>& d) {
    d.Field("sprite", &KX::StoneLookEntry::sprite)
        .Field("trailStart", &KX::StoneLookEntry::trailStart)
        .Field("trailEnd", &KX::StoneLookEntry::trailEnd);
  }
};

}  // namespace bs::content

namespace KX {

using bs::content::RegisterComponent;
using bs::content::TypeBuilder;

namespace {

// MenuManager belongs here although no scene has to place it: GameInstaller makes it from a
// template, and templates name their components through the same registry.
void RegisterMenu() {
  RegisterComponent<MenuManager>(
      "MenuManager", [](TypeBuilder<MenuManager>& d) { d.Method("GameStarted", &MenuManager::GameStarted); });
  RegisterComponent<MenuUIManager>("MenuUIManager", [](TypeBuilder<MenuUIManager>& d) {
    d.Field("_menuUIParent", &MenuUIManager::_menuUIParent)
        .Field("_levelNumberTxt", &MenuUIManager::_levelNumberTxt)
        .Field("_coinMenuQty", &MenuUIManager::_coinMenuQty)
        .Field("_startButton", &MenuUIManager::_startButton)
        .Field("_menuPanel", &MenuUIManager::_menuPanel)
        .Field("_registerPanel", &MenuUIManager::_registerPanel)
        .Method("RegisterSubmitted", &MenuUIManager::RegisterSubmitted)
        .Method("LoadScene", &MenuUIManager::LoadScene)
        .Injected();
  });
  // Data only fills in the parts of a button; no method is offered by name, so what it shows has
  // to be set from code.
  RegisterComponent<RoadmapButton>("RoadmapButton", [](TypeBuilder<RoadmapButton>& d) {
    d.Field("_numberTxt", &RoadmapButton::_numberTxt)
        .Field("_lock", &RoadmapButton::_lock)
        .Field("_stars", &RoadmapButton::_stars)
        .Field("_currentMarker", &RoadmapButton::_currentMarker);
  });
  RegisterComponent<RoadmapPages>("RoadmapPages", [](TypeBuilder<RoadmapPages>& d) {
    d.Field("_button", &RoadmapPages::_button).Field("_page", &RoadmapPages::_page);
  });
}

// ShopManager and ShopRow are marked as injected and ShopUIManager is not. The mark goes with an
// injection method, so a type that gains one needs the mark as well.
void RegisterShop() {
  RegisterComponent<ShopManager>("ShopManager", [](TypeBuilder<ShopManager>& d) {
    d.Field("_textAnimationDuration", &ShopManager::_textAnimationDuration)
        .Method("PurchaseItem", &ShopManager::PurchaseItem)
        .Injected();
  });
  RegisterComponent<ShopUIManager>("ShopUIManager", [](TypeBuilder<ShopUIManager>& d) {
    d.Field("_shopAlertPanel", &ShopUIManager::_shopAlertPanel)
        .Field("_alertText", &ShopUIManager::_alertText)
        .Field("_shopCoinQtyTxt", &ShopUIManager::_shopCoinQtyTxt)
        .Field("_shopRowsParent", &ShopUIManager::_shopRowsParent)
        .Field("_confirmButton", &ShopUIManager::_confirmButton);
  });
  // Item and price are fields of each row, so a price can be changed in data without touching
  // code.
  RegisterComponent<ShopRow>("ShopRow", [](TypeBuilder<ShopRow>& d) {
    d.Field("_itemID", &ShopRow::_itemID)
        .Field("_rankImages", &ShopRow::_rankImages)
        .Field("_unlockButton", &ShopRow::_unlockButton)
        .Field("_itemPrice", &ShopRow::_itemPrice)
        .Field("_itemPriceTxt", &ShopRow::_itemPriceTxt)
        .Field("_lockPanel", &ShopRow::_lockPanel)
        .Injected();
  });
  // Offers no fields; the registered method is its whole link to the data.
  RegisterComponent<ItemManager>("ItemManager",
                                 [](TypeBuilder<ItemManager>& d) { d.Method("ItemButton", &ItemManager::ItemButton); });
}

void RegisterSettingsAndSound() {
  RegisterComponent<SettingManager>("SettingManager", [](TypeBuilder<SettingManager>& d) {
    d.Field("_ambientMusic", &SettingManager::_ambientMusic)
        .Field("_sfxButton", &SettingManager::_sfxButton)
        .Field("_shakeButton", &SettingManager::_shakeButton)
        .Field("_aimGuideButton", &SettingManager::_aimGuideButton)
        .Field("_aimGuideChoice", &SettingManager::_aimGuideChoice)
        .Field("_ambientAudioObject", &SettingManager::_ambientAudioObject)
        .Field("_sfxAudioObject", &SettingManager::_sfxAudioObject)
        .Method("VibrationToggle", &SettingManager::VibrationToggle);
  });
  RegisterComponent<AudioEvent>("AudioEvent", [](TypeBuilder<AudioEvent>& d) {
    // Each entry is a name and a clip, as described at the top. The one named "default" is what
    // Start loads and what PlayClip without an argument plays.
    d.Field("soundFX", &AudioEvent::soundFX);
    // PlayClip is overloaded, so its bare address would be ambiguous; the cast picks the version
    // that takes a clip name. The version without an argument is therefore not callable by name
    // from data.
    d.Method("PlayClip", static_cast<void (AudioEvent::*)(const std::string&)>(&AudioEvent::PlayClip));
  });
  // Only the clip comes from data. The kept instance is class-wide state that no scene can set.
  RegisterComponent<AmbientSoundTrack>("AmbientSoundTrack", [](TypeBuilder<AmbientSoundTrack>& d) {
    d.Field("_ambientSoundClip", &AmbientSoundTrack::_ambientSoundClip);
  });
}

void RegisterMotion() {
  // Data can change the 0.6 s step but not the 0.5 s tween or the 1.1 scale, which keep their
  // defaults unless code sets them.
  RegisterComponent<ButtonMover>(
      "ButtonMover", [](TypeBuilder<ButtonMover>& d) { d.Field("moveDuration", &ButtonMover::moveDuration); });
  // The enabled state goes through a getter and a setter, unlike the fields, which are bound
  // straight to members.
  RegisterComponent<PunchScaleButton>("PunchScaleButton", [](TypeBuilder<PunchScaleButton>& d) {
    // Data may leave the punch off until the game switches it on (the skip button's pulse).
    d.Property("enabled", &PunchScaleButton::enabled, &PunchScaleButton::SetEnabled)
        .Field("_maxScale", &PunchScaleButton::_maxScale)
        .Field("_duration", &PunchScaleButton::_duration)
        .Field("_autoMove", &PunchScaleButton::_autoMove)
        .Field("_autoMoveModeMaxScale", &PunchScaleButton::_autoMoveModeMaxScale)
        .Field("_autoMoveModeDuration", &PunchScaleButton::_autoMoveModeDuration);
  });
  RegisterComponent<StoneLook>("StoneLook", [](TypeBuilder<StoneLook>& d) { d.Field("looks", &StoneLook::looks); });
  // An empty description still makes the name usable in data; there is just nothing to set.
  RegisterComponent<TouchableArea>("TouchableArea", [](TypeBuilder<TouchableArea>&) {});
  // Left false, the sprite is fitted once in Start; set to true, it is fitted again every frame.
  RegisterComponent<BackgroundScaler>("BackgroundScaler", [](TypeBuilder<BackgroundScaler>& d) {
    d.Field("_executeInUpdate", &BackgroundScaler::_executeInUpdate);
  });
  // Takes nothing from data and gets what it needs through injection.
  RegisterComponent<LevelBackdrop>("LevelBackdrop", [](TypeBuilder<LevelBackdrop>& d) { d.Injected(); });
}

}  // namespace

// A new frontend component has to be added to one of these helpers before scenes or templates can
// name it. RegisterGameComponents calls this once, behind its own guard; there is no guard here.
void RegisterFrontendComponents() {
  RegisterMenu();
  RegisterShop();
  RegisterSettingsAndSound();
  RegisterMotion();
}

}  // namespace KX
