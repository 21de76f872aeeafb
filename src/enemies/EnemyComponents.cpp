#include "GameComponents.h"
#include "enemies/EnemyBase.h"
#include "platform/content/ComponentRegistry.h"

namespace KX {

using bs::content::RegisterComponent;
using bs::content::TypeBuilder;

void RegisterEnemyComponents() { RegisterComponent<EnemyBase>("EnemyBase", [](TypeBuilder<EnemyBase>&) {}); }

}  // namespace KX
