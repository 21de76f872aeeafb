/*
 * Names map shape kinds and keeps the process-wide default collider maker behind a setter and a
 * getter.
 */
#include "platform/content/MapShapes.h"

namespace bs::content {
namespace {
ColliderMaker& Default() {
  // Built on first use, so it can be set from another file's static initialiser; empty until set.
  static ColliderMaker maker;
  return maker;
}
}  // namespace

const char* MapShapeKindName(MapShape::Kind kind) {
  switch (kind) {
    case MapShape::Kind::Box:
      return "box";
    case MapShape::Kind::Circle:
      return "circle";
    case MapShape::Kind::Polygon:
      return "polygon";
    case MapShape::Kind::Edge:
      return "edge";
  }
  return "shape";
}

void SetDefaultColliderMaker(ColliderMaker maker) { Default() = std::move(maker); }
const ColliderMaker& DefaultColliderMaker() { return Default(); }

}  // namespace bs::content
