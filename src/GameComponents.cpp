#include "GameComponents.h"

namespace KX {

void RegisterGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterRoundComponents();
  RegisterPlayerComponents();
  RegisterEnemyComponents();
  RegisterFrontendComponents();
  RegisterServiceComponents();
  RegisterStartupComponents();
}

}  // namespace KX
