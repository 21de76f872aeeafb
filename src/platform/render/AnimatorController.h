#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace bs {

// The data of an animation state machine, shared by every Animator that uses
// it. Content fills these records from its files; nothing here is computed.
//
// A state plays one clip, or, when it has poses, the pose whose threshold is
// nearest to its float parameter (transform offsets blend between the two
// nearest poses; sprite frames and events come from the nearest one).
// Transitions leave a state when their trigger is set (the trigger is used
// up), or, without a trigger, when the state's clip has played through once.
// Timeline events call a method by name on the Animator's own object: any
// method registered with Reflection::RegisterMethod on one of its components
// (see core/Reflection.h), with the event's optional argument.

struct TransformKey {
  float time = 0;       // seconds from the start of the clip
  Vec3 position;        // local units, added to the rest position
  float rotation = 0;   // degrees, added to the rest rotation
  Vec3 scale{1, 1, 1};  // multiplies the rest scale
};

// Keys for one object: the Animator's own ("") or a descendant by path ("Body/Arm").
struct TransformTrack {
  std::string path;
  std::vector<TransformKey> keys;  // in time order; linear between keys
};

struct AnimationEvent {
  float time = 0;      // seconds from the start of the clip
  std::string method;  // registered method of a component on the Animator's object
  MethodArg arg;       // none, or one int, float, bool or string
};

struct AnimationClip {
  std::string name;
  float length = 1;                 // seconds
  bool loop = true;                 // else it holds its last pose
  std::vector<std::string> frames;  // sprite paths shown in turn, evenly over `length`
  std::string spritePath;           // object whose SpriteRenderer shows the frames; "" for own
  std::vector<TransformTrack> tracks;
  std::vector<AnimationEvent> events;
};

struct BlendPose {
  float threshold = 0;  // value of the state's parameter at which this pose shows alone
  AnimationClip clip;
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;            // used when `poses` is empty
  std::string blendParameter;    // float parameter that chooses among `poses`
  std::vector<BlendPose> poses;  // in threshold order
  float speed = 1;               // playback rate
};

struct AnimatorTransition {
  std::string from;     // state name; empty for "from any state"
  std::string to;       // state name
  std::string trigger;  // empty: taken when `from` has played through once
};

struct AnimatorController {
  std::string name;
  std::string defaultState;  // empty for the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  const AnimatorState* FindState(std::string_view stateName) const {
    for (const AnimatorState& s : states)
      if (s.name == stateName) return &s;
    return nullptr;
  }
};

}  // namespace bs
