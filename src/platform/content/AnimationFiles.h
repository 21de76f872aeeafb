#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/content/Diagnostics.h"
#include "platform/content/FieldType.h"
#include "platform/render/AnimatorController.h"

namespace bs::content {

class ContentLibrary;

// Animation files: content/**/NAME.anim.json, each one AnimatorController
// (see render/AnimatorController.h for what the parts do when they play).
//
//   {"name": "Player",                          optional; the file name without ".anim.json"
//    "defaultState": "Idle",                    optional; the first state
//    "states": [
//      {"name": "Idle", "blend": "RotateAim",   the pose nearest to the float parameter shows
//       "poses": [{"threshold": 0, "clip": "aim_down"}, {"threshold": 0.5, "clip": "aim_up"}]},
//      {"name": "Shoot", "clip": "shoot", "speed": 1}],
//    "transitions": [
//      {"from": "Idle", "to": "Shoot", "trigger": "SlingshotIdle"},
//      {"from": "Shoot", "to": "Idle"},                    no trigger: once Shoot has played through
//      {"from": "*", "to": "Dead", "trigger": "die"}],     "*": from any state
//    "clips": {
//      "shoot": {"length": 0.4, "loop": false,             seconds; loop is true when left out
//                "sprite": "Body",                          object whose SpriteRenderer shows the frames
//                "frames": ["art/characters/player_body.svg"],
//                "tracks": {"Body/Arm": [{"time": 0, "position": [0, 0.1], "rotation": 10, "scale": [1, 1]}]},
//                "events": [{"time": 0.05, "method": "ShootAnimationEvent", "arg": 0}]}}}
//
// Track keys add to the rest placement (position in local units, rotation in
// degrees) and multiply its scale; "" is the Animator's own object. An event
// calls a method registered by some component type (or "SetActive" with a
// bool) with an optional argument of the type that method takes.
// Every path is relative to the content folder. Every problem is reported as
// "file: location: message"; a file with any problem gives no controller.

// The controller of the file at `path`, read on first use and shared by every
// later caller. Null when the file has problems, which are reported again on
// every call, so each user of a broken file hears of it.
std::shared_ptr<const AnimatorController> LoadAnimationFile(const ContentLibrary& library, const std::string& path,
                                                            Diagnostics& diagnostics);

// Reads a controller from text; `file` names it in messages and gives its
// default name. Sprites are looked up in the library's content folder.
std::shared_ptr<const AnimatorController> ParseAnimation(const ContentLibrary& library, std::string_view text,
                                                         const std::string& file, Diagnostics& diagnostics);

// An Animator's controller field: data names the file, the field holds the
// shared controller.
template <>
struct FieldTraits<std::shared_ptr<const AnimatorController>> {
  static const FieldType& Type();
};

}  // namespace bs::content
