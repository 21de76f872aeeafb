#pragma once

#include <array>
#include <string_view>

// Every tag, layer and scene-object name the game code compares against, in
// one place: content/project.json declares the tags and layers, and a name
// that differs by one letter would otherwise silently never match. A test
// holds the two lists together: every tag here is declared there, and every
// tag declared there is compared here (or by the engine).
namespace KX::Tags {

inline constexpr std::string_view PlayerBullet = "Player Bullet";  // also a pool tag
inline constexpr std::string_view EnemyBullet = "Enemy Bullet";    // also a pool tag
inline constexpr std::string_view EnemyGhost = "Enemy Ghost";      // pool tag
inline constexpr std::string_view FxTemporaire = "FxTemporaire";   // pool tag: explosion effects
inline constexpr std::string_view MuzziYellow = "Muzzi Yellow";    // an enemy
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view OutOfScreen = "OutOfScreen";  // ends a flight
inline constexpr std::string_view Barrel = "Barrel";
inline constexpr std::string_view TNT = "TNT";
inline constexpr std::string_view HungBarrel = "Hung Barrel";
inline constexpr std::string_view DestroyableBarrel = "Destroyable Barrel";
inline constexpr std::string_view Boulder = "Boulder";
inline constexpr std::string_view HungObject = "Hung Object";
inline constexpr std::string_view BoxingGlove = "Boxing Glove";
inline constexpr std::string_view Sticky = "Sticky";
inline constexpr std::string_view Bouncy = "Bouncy";

// What kills an enemy on touch; a TNT blast kills by calling Die() itself.
inline constexpr std::array<std::string_view, 6> KillOnTouch = {PlayerBullet, Barrel,     Boulder,
                                                                BoxingGlove,  HungObject, HungBarrel};

}  // namespace KX::Tags

namespace KX::Layers {

inline constexpr std::string_view BouncyLayer = "BouncyLayer";  // bounces count as ricochets
inline constexpr std::string_view Borders = "Borders";          // walls without a contact effect
inline constexpr std::string_view Bouncy = "Bouncy";            // stops a simple barrel
inline constexpr std::string_view Ground = "Ground";            // floor for boulders

}  // namespace KX::Layers

namespace KX::Names {

inline constexpr std::string_view AllEnemy = "AllEnemy";  // parent of the level's enemies

}  // namespace KX::Names
