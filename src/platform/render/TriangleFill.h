#pragma once

#include <span>

#include "platform/render/Painter.h"

struct SDL_Surface;

namespace bs {

// Fills plain (untextured) triangles with their corners' colours blended
// over a 32-bit surface, as the software renderer's own fill does, but
// without the temporary surface it makes for every triangle. False when the
// surface is of another kind (nothing is drawn then).
bool FillTriangles(SDL_Surface* surface, std::span<const Vertex> vertices, std::span<const int> indices);

}  // namespace bs
