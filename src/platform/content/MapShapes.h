#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace bs {
class Component;
class GameObject;
}  // namespace bs

namespace bs::content {

// A map object's outline in its object's local space (world units, y up):
// rectangles become boxes, round ellipses circles, polygons polygons and
// polylines chains of edges.
struct MapShape {
  enum class Kind { Box, Circle, Polygon, Edge };
  Kind kind = Kind::Box;
  Vec2 offset;               // centre of a box or circle
  Vec2 size;                 // box width and height
  float radius = 0;          // circle
  std::vector<Vec2> points;  // polygon (closed) or edge chain (open)
};

const char* MapShapeKindName(MapShape::Kind kind);

// Adds the collider for `shape` to `object` and returns it, so that the map's
// own values for it (a trigger flag, a material) can be applied; null with
// `error` set when it cannot. The physics module provides the real one.
using ColliderMaker = std::function<Component*(GameObject& object, const MapShape& shape, std::string& error)>;

// The maker content libraries start with; the physics registration sets it.
void SetDefaultColliderMaker(ColliderMaker maker);
const ColliderMaker& DefaultColliderMaker();

}  // namespace bs::content
