/*
 * Derives a box's size, corners and point test from its centre and half-extents.
 */
#pragma once

#include "platform/core/Math.h"

namespace bs {

// An axis-aligned box: centre and half-extents.
struct Bounds {
  Vec3 center;
  Vec3 extents;

  Vec3 size() const { return extents * 2; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  // Edges count as inside, z is ignored, and a negative extent contains nothing.
  bool Contains(Vec2 p) const {
    return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
           p.y <= center.y + extents.y;
  }
};

}  // namespace bs
