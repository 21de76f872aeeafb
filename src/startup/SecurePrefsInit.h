#pragma once

#include "platform/core/Component.h"

// Sets the encrypted store up, with the password and salt of the content's
// settings, before anything of the game reads it.
class SecurePrefsInit : public bs::Component {
 public:
  void Awake() override;
};
