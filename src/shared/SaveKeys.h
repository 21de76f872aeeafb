#pragma once

#include <string>
#include <string_view>

// Every key the game keeps in the two stores, spelled once: these are the
// names already on players' devices, and a key that differs by one letter
// reads as absent, which loses progress without a word.
namespace KX::SaveKeys {

// PlainPrefs
inline constexpr std::string_view CurrentLevelIndex = "CurrentLevelIndex";  // the level scene last opened
inline constexpr std::string_view HighestLevelReached = "HighestLevelReached";
inline constexpr std::string_view PlayedCounter = "PlayedCounter";  // rounds since the last full-screen ad
inline constexpr std::string_view MuteSFX = "MuteSFX";              // 1: sound effects off
inline constexpr std::string_view MuteAmbient = "MuteAmbient";      // 1: music off
inline constexpr std::string_view Shake = "Shake";                  // 1: vibration off
inline constexpr std::string_view AimGuideLine = "AimGuideLine";    // 1: the aim guide is the straight line
inline constexpr std::string_view Id = "Id";  // the player's identity; in SecurePrefs the device's

// PlainPrefs: whose numbers the level keys use (see LevelProgress).
inline constexpr std::string_view LevelListVersion = "LevelListVersion";

// SecurePrefs
inline constexpr std::string_view Coin = "Coin";  // the balance

// In both stores: the rank bought (SecurePrefs) and the unlock mark (PlainPrefs).
inline std::string PurchaseCount(std::string_view itemId) { return std::string(itemId) + "_PurchaseCount"; }

// PlainPrefs: a level's best rating.
inline std::string BestStars(int levelNumber) { return "BestStars_" + std::to_string(levelNumber); }

}  // namespace KX::SaveKeys
