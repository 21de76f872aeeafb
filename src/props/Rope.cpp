/*
 * Start looks up the hinge of the carried barrel, and a bullet passing the trigger switches that
 * hinge off.
 */
#include "props/Rope.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "props/BaseBarrel.h"
#include "shared/Tags.h"

namespace KX {

void Rope::Start() {
  // Takes the first barrel found, at whatever depth below a direct child.
  for (bs::Transform* child : transform().children()) {
    if (auto* barrel = child->gameObject().GetComponentInChildren<BaseBarrel>(true)) {
      _barrelHinge = barrel->GetComponent<bs::HingeJoint2D>();
      break;
    }
  }
}

void Rope::OnTriggerEnter2D(bs::Collider2D& other) {
  if (!other.gameObject().CompareTag(Tags::PlayerBullet)) return;
  if (onRopeCut.HasListeners()) onRopeCut.Invoke();
  // Without a barrel hinge, the cut still fires its event.
  if (bs::HingeJoint2D* hinge = _barrelHinge.get()) hinge->SetEnabled(false);
}

}  // namespace KX
