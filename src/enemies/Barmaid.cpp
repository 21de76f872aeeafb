/*
 * Looks the dialogue up afresh at each enable, then starts one random sentence or logs what is
 * missing.
 */
#include "enemies/Barmaid.h"

#include "enemies/CharacterDialogue.h"
#include "platform/core/Log.h"

namespace KX {

void Barmaid::OnEnable() {
  _dialogue = GetComponent<CharacterDialogue>();
  if (_dialogue)
    _dialogue->DisplayDialogue();
  else
    bs::Log::Warning("barmaid '" + gameObject().name() + "' has no CharacterDialogue to speak with");
}

}  // namespace KX
