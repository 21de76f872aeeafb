/*
 * Detach cuts both ties, hierarchy and joint; an object without a hinge just changes parent.
 */
#include "props/HungObjectsBase.h"

#include "platform/core/GameObject.h"
#include "platform/physics/HingeJoint2D.h"

namespace KX {

void HungObjectsBase::Detach() {
  transform().SetParent(nullptr, true);
  if (auto* hinge = GetComponent<bs::HingeJoint2D>()) hinge->SetEnabled(false);
}

}  // namespace KX
