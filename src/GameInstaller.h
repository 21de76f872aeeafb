#pragma once

#include "platform/core/ObjectTemplate.h"
#include "platform/inject/Container.h"

namespace KX {

// Composes a level scene: names the single instance of every manager type,
// which the container then hands to each object's injection method.
class GameInstaller : public bs::inject::Installer {
 public:
  const bs::ObjectTemplate* _menuManagerTemplate = nullptr;  // holds a MenuManager

  void InstallBindings(bs::inject::Container& container) override;
};

}  // namespace KX
