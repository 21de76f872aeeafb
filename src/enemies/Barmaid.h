#pragma once

#include "platform/core/Component.h"

namespace KX {

class CharacterDialogue;

// A character that is no enemy: shows its speech bubble whenever it is
// enabled, and never hides it. Needs a CharacterDialogue on its own object.
// No level places one yet; it is registered for the designers all the same.
class Barmaid : public bs::Component {
 public:
  void OnEnable() override;

 private:
  CharacterDialogue* _dialogue = nullptr;  // same object; looked up when enabled
};

}  // namespace KX
