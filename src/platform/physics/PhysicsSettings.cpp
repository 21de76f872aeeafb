/*
 * Reads and edits the layer collision matrix, one 32-bit mask per layer, and turns away layer
 * numbers outside the valid range.
 */
#include "platform/physics/PhysicsSettings.h"

#include <string>

#include "platform/core/Log.h"

namespace bs {
namespace {
bool ValidLayer(int l) { return l >= 0 && l < ProjectSettings::kLayerCount; }
}  // namespace

bool PhysicsSettings::LayersCollide(int a, int b) const {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (layerCollisionMasks[static_cast<std::size_t>(a)] >> b) & 1u;
}

void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Error("layer collision " + std::to_string(a) + "/" + std::to_string(b) + " names a layer out of range");
    return;
  }
  // For layers 2 and 5 this changes bit 5 of entry 2 and bit 2 of entry 5, so LayersCollide
  // answers alike in either argument order.
  auto set = [&](int row, int col) {
    auto& mask = layerCollisionMasks[static_cast<std::size_t>(row)];
    if (collide)
      mask |= 1u << col;
    else
      mask &= ~(1u << col);
  };
  set(a, b);
  set(b, a);
}

PhysicsSettings::LayerMasks PhysicsSettings::AllLayersCollide() {
  LayerMasks masks;
  masks.fill(0xFFFFFFFFu);
  return masks;
}

}  // namespace bs
