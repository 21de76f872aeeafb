#pragma once

#include "platform/inject/Container.h"

namespace KX {

// Composes the loading scene: its start-up components, each a single instance.
class LoadingInstaller : public bs::inject::Installer {
 public:
  void InstallBindings(bs::inject::Container& container) override;
};

}  // namespace KX
