#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace bs {

// Positive for counter-clockwise outlines.
float SignedArea(std::span<const Vec2> outline);
bool IsConvex(std::span<const Vec2> outline);

// Splits a simple polygon (either winding, edges not crossing) into
// counter-clockwise triangles by ear clipping. Repeated and collinear points
// are dropped first. Returns false, with `triangles` empty, when the outline
// has no area or is not simple.
bool Triangulate(std::span<const Vec2> outline, std::vector<std::array<Vec2, 3>>& triangles);

}  // namespace bs
