/*
 * Divides the size of the camera's view by the sprite's own size to get the local scale. The
 * orthographic case computes the view from the camera's size and the screen's aspect; the
 * perspective case measures it between two opposite viewport corners.
 */
#include "frontend/BackgroundScaler.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace KX {

void BackgroundScaler::AdjustSpriteToScreenSize() {
  auto* display = GetComponent<bs::SpriteRenderer>();
  bs::Camera* camera = bs::Camera::main();
  if (!display || !camera) return;
  if (camera->orthographic)
    AdjustForOrthographicCamera(*display);
  else
    AdjustForPerspectiveCamera(*display);
}

void BackgroundScaler::AdjustForOrthographicCamera(bs::SpriteRenderer& display) {
  const bs::Vec3 half = display.localBounds().extents;
  const float size = bs::Camera::main()->orthographicSize;
  const float aspect = bs::Screen::width() / bs::Screen::height();
  // With size 5, aspect 2 and half extents of 4 by 2.5, the view is 20 by 10 and the sprite 8 by
  // 5, so the scale is 2.5 by 2.
  transform().SetLocalScale(
      {aspect * (2 * size) / (2 * half.x), (2 * size) / (2 * half.y), transform().localScale().z});
}

void BackgroundScaler::AdjustForPerspectiveCamera(bs::SpriteRenderer& display) {
  const bs::Vec3 half = display.localBounds().extents;
  bs::Camera& camera = *bs::Camera::main();
  const bs::Vec3 d = transform().position() - camera.transform().position();
  // A perspective view widens with distance, so the corners are taken as far away as the sprite
  // is.
  const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  const bs::Vec3 a = camera.ViewportToWorldPoint({0, 0, distance});
  const bs::Vec3 b = camera.ViewportToWorldPoint({1, 1, distance});
  transform().SetLocalScale({(b.x - a.x) / (2 * half.x), (b.y - a.y) / (2 * half.y), transform().localScale().z});
}

}  // namespace KX
