#include "enemies/CharacterDialogue.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Text.h"

namespace KX {
namespace {

constexpr float kTypingStep = 0.02f;  // seconds per character

// Bytes of the UTF-8 sequence that starts at `lead`; a stray byte counts alone.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

void CharacterDialogue::DisplayDialogue() {
  if (!_dialoguePanel) return;
  if (_dialogues.empty()) {
    // Nothing to say: an empty bubble would look broken, so it stays hidden.
    if (!warnedEmpty_) bs::Log::Warning("'" + gameObject().name() + "' has no sentences for its speech bubble");
    warnedEmpty_ = true;
    return;
  }
  _dialoguePanel->SetActive(true);
  const int i = bs::Random::Range(0, static_cast<int>(_dialogues.size()));
  StartRoutine(TypeSentence(_dialogues[static_cast<std::size_t>(i)]));
}

void CharacterDialogue::DeactivateDialogue() {
  if (_dialoguePanel) _dialoguePanel->SetActive(false);
  StopAllRoutines();
}

bs::Routine CharacterDialogue::TypeSentence(std::string sentence) {
  if (bs::Text* label = _dialogueText.get()) label->text.clear();
  for (std::size_t at = 0; at < sentence.size();) {
    const std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(sentence[at])), sentence.size() - at);
    if (bs::Text* label = _dialogueText.get()) label->text.append(sentence, at, n);
    at += n;
    co_await bs::Wait::Seconds(kTypingStep);
    // A character beyond the basic plane takes two steps, as two UTF-16 units would.
    if (n == 4) co_await bs::Wait::Seconds(kTypingStep);
  }
}

void CharacterDialogue::Update() {
  bs::GameObject* panel = _dialoguePanel.get();
  if (!panel) return;
  const float s = _dialogueLocalScale;
  const bool mirrored = transform().localScale().x < 0;
  panel->transform().SetLocalScale({mirrored ? -s : s, s, 0});
}

}  // namespace KX
