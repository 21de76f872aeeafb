#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bs {

// Looks at the world along +z from its object's position. Orthographic: the
// view is `orthographicSize` world units from its centre to its top edge.
// The perspective mode only serves fits that need the visible extent at a
// depth (backgrounds); drawing always uses the orthographic mapping, with
// the size the perspective view has at the z = 0 plane.
// Screen points are pixels of the view, origin bottom left; their z is the
// distance from the camera along its axis.
class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  bool orthographic = true;
  float orthographicSize = 5;  // world units, half the view height
  float fieldOfView = 60;      // degrees, vertical; perspective only
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  // World units the picture is moved by, for drawing only (a shake): the
  // screen and world points of touches and aims keep meaning what they did.
  Vec2 drawOffset{};

  // The camera tagged "MainCamera", else the first enabled camera of the
  // loaded scenes; null when there is none.
  static Camera* main();

  // Half the view height in world units at `distance` in front of the camera.
  float HalfHeightAt(float distance) const;
  float aspect() const;
  // Half the view height where sprites are drawn (the z = 0 plane).
  float drawHalfHeight() const;

  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;

  // World to drawable pixels, for the renderers.
  Affine2 WorldToDrawable() const;
};

}  // namespace bs
