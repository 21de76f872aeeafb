#include "props/Rope.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/render/SpriteRenderer.h"
#include "props/BaseBarrel.h"
#include "props/PropRegistration.h"
#include "shared/Tags.h"

namespace KX {
namespace {

constexpr float kShortestStub = 0.15f;  // world units: a cut never leaves less than a knot

}  // namespace

void Rope::Start() {
  for (bs::Transform* child : transform().children()) {
    if (auto* barrel = child->gameObject().GetComponentInChildren<BaseBarrel>(true)) {
      _barrelHinge = barrel->GetComponent<bs::HingeJoint2D>();
      break;
    }
  }
  // The strand hangs from its upper end as laid out.
  if (bs::SpriteRenderer* strand = _strand.get()) {
    _length = strand->size.y;  // the strand is laid out stretched to its size
    const bs::Vec2 centre = strand->transform().position().xy();
    _topLocal = transform().InverseTransformPoint({centre.x, centre.y + _length / 2});
  }
}

void Rope::LateUpdate() {
  bs::SpriteRenderer* strand = _strand.get();
  if (!strand || _length <= 0) return;
  const bs::Vec2 top = transform().TransformPoint(_topLocal);
  bs::Vec2 bottom{top.x, top.y - (_cutLength < 0 ? _length : _cutLength)};
  const bs::HingeJoint2D* hinge = _barrelHinge.get();
  if (_cutLength < 0 && hinge && hinge->enabled()) bottom = hinge->transform().TransformPoint(hinge->anchor());
  const bs::Vec2 d{bottom.x - top.x, bottom.y - top.y};
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  strand->transform().SetPosition({(top.x + bottom.x) / 2, (top.y + bottom.y) / 2, strand->transform().position().z});
  strand->transform().SetRotation(length > 0 ? std::atan2(d.x, -d.y) * 57.29578f : 0.0f);
  strand->size = {strand->size.x, length};
}

void Rope::OnTriggerEnter2D(bs::Collider2D& other) {
  if (!other.gameObject().CompareTag(Tags::PlayerBullet)) return;
  if (onRopeCut.HasListeners()) onRopeCut.Invoke();
  if (bs::HingeJoint2D* hinge = _barrelHinge.get(); hinge && hinge->enabled()) {
    hinge->SetEnabled(false);
    // Cut where the bullet crossed: what is above stays hung from the anchor.
    const float below = transform().TransformPoint(_topLocal).y - other.transform().position().y;
    _cutLength = std::clamp(below, kShortestStub, _length);
  }
}

KX_PROP_REGISTRATION(Rope) {
  RegisterComponent<Rope>(
      "Rope", [](TypeBuilder<Rope>& d) { d.Field("onRopeCut", &Rope::onRopeCut).Field("_strand", &Rope::_strand); });
}

}  // namespace KX
