#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace bs {
class Text;
}

namespace KX {

// A character's speech bubble: shows a sentence picked at random from its
// list, typed out one character every 0.02 s, and keeps the bubble facing the
// same way as the character.
class CharacterDialogue : public bs::Component {
 public:
  bs::Ref<bs::GameObject> _dialoguePanel;  // the bubble
  std::vector<std::string> _dialogues;     // sentences to choose from
  bs::Ref<bs::Text> _dialogueText;         // the label inside the bubble
  float _dialogueLocalScale = 0.4f;        // bubble size relative to its character

  // Shows the bubble and starts typing a random sentence; a typing already
  // running goes on beside it.
  void DisplayDialogue();
  // Hides the bubble and ends every typing.
  void DeactivateDialogue();

  void Update() override;

 private:
  bs::Routine TypeSentence(std::string sentence);

  bool warnedEmpty_ = false;
};

}  // namespace KX
