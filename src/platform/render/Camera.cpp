/*
 * Keeps a list of live cameras and converts points between world, viewport, screen and drawable
 * coordinates. The view's half height at a depth, from HalfHeightAt, sets the scale of all these
 * conversions, with the half width following from the aspect. Screen conversions go through
 * viewport coordinates, which run from 0 to 1 across the view.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"

namespace bs {

namespace {
// Every camera alive, in creation order; game code asks for the main one often.
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera::Camera() { Cameras().push_back(this); }

Camera::~Camera() {
  auto& all = Cameras();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* cam : Cameras()) {
    if (!cam->isActiveAndEnabled()) continue;
    // A tagged camera wins at once wherever it stands in the list; the earliest created enabled
    // one is only the fallback.
    if (cam->gameObject().CompareTag("MainCamera")) return cam;
    if (!first) first = cam;
  }
  return first;
}

float Camera::aspect() const { return Screen::height() > 0 ? Screen::width() / Screen::height() : Screen::kAspect; }

float Camera::HalfHeightAt(float distance) const {
  if (orthographic) return orthographicSize;
  return std::fabs(distance) * std::tan(fieldOfView * 0.5f * kDeg2Rad);
}

// The distance from the camera to the z = 0 plane: a camera at z = -10 gives 10.
float Camera::drawHalfHeight() const { return HalfHeightAt(-transform().position().z); }

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  Vec3 cam = transform().position();
  float halfH = HalfHeightAt(v.z);
  float halfW = halfH * aspect();
  // Maps 0..1 to -1..1 around the camera. With a half height of 5 and an aspect of 2, viewport (1,
  // 0.5) lies 10 units to the right and level with it.
  return {cam.x + (v.x * 2 - 1) * halfW, cam.y + (v.y * 2 - 1) * halfH, cam.z + v.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 cam = transform().position();
  float depth = world.z - cam.z;
  float halfH = HalfHeightAt(depth);
  float halfW = halfH * aspect();
  // A perspective view has no extent at depth 0, so the centre is returned instead of dividing by
  // zero.
  if (halfH <= 0) return {0.5f, 0.5f, depth};
  return {(world.x - cam.x) / halfW * 0.5f + 0.5f, (world.y - cam.y) / halfH * 0.5f + 0.5f, depth};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  float w = Screen::width(), h = Screen::height();
  if (w <= 0 || h <= 0) return transform().position();
  return ViewportToWorldPoint({s.x / w, s.y / h, s.z});
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  return {v.x * Screen::width(), v.y * Screen::height(), v.z};
}

Affine2 Camera::WorldToDrawable() const {
  const PixelRect& view = Screen::view();
  float halfH = drawHalfHeight();
  // Pixels per world unit: a view 1000 pixels high with a half height of 5 gives 100.
  float k = halfH > 0 ? view.h / (2 * halfH) : 1;
  const Vec3 cam = transform().position() + Vec3{drawOffset.x, drawOffset.y, 0};
  // Drawable y grows downwards.
  return {k, 0, 0, -k, view.x + view.w * 0.5f - k * cam.x, view.y + view.h * 0.5f + k * cam.y};
}

}  // namespace bs
