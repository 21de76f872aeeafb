/*
 * Measures outlines, tests them for convexity and cuts simple ones into triangles. Triangulate
 * cleans the points, turns them counter-clockwise and then clips ears off a ring of indices until
 * three corners remain. Its corner and containment tests rely on that winding.
 */
#include "platform/physics/PolygonTriangulation.h"

#include <algorithm>
#include <cmath>

namespace bs {
namespace {

constexpr float kCollinear = 1e-7f;  // cross products below this count as straight

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Inside or on the border of the counter-clockwise triangle abc.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // A cross product is positive when p lies to the left of that edge. The slightly negative limit
  // counts the border as inside, so a corner that merely touches a candidate ear blocks it.
  return Cross(b - a, p - a) >= -kCollinear && Cross(c - b, p - b) >= -kCollinear && Cross(a - c, p - c) >= -kCollinear;
}

// Drops repeated points and points on a straight line between their neighbours.
std::vector<Vec2> Clean(std::span<const Vec2> outline) {
  // Lengths are compared squared, so 1e-10 stands for a distance of 0.00001. The end is also
  // checked against the start, because some outlines repeat their first point to close.
  std::vector<Vec2> pts;
  for (Vec2 p : outline)
    if (pts.empty() || (p - pts.back()).SqrLength() > 1e-10f) pts.push_back(p);
  while (pts.size() > 1 && (pts.front() - pts.back()).SqrLength() <= 1e-10f) pts.pop_back();
  // Dropping a point gives its neighbours new edges, which can make one of them straight in turn,
  // so passes repeat until nothing is dropped.
  bool changed = true;
  while (changed && pts.size() >= 3) {
    changed = false;
    for (std::size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
      Vec2 prev = pts[(i + pts.size() - 1) % pts.size()], next = pts[(i + 1) % pts.size()];
      if (std::fabs(Cross(pts[i] - prev, next - pts[i])) <= kCollinear) {
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      }
    }
  }
  return pts;
}

}  // namespace

float SignedArea(std::span<const Vec2> outline) {
  // The unit square taken counter-clockwise sums to 2, giving area 1; clockwise it gives -1.
  float twice = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) twice += Cross(outline[i], outline[(i + 1) % outline.size()]);
  return twice * 0.5f;
}

bool IsConvex(std::span<const Vec2> outline) {
  if (outline.size() < 3) return false;
  int sign = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    Vec2 a = outline[i], b = outline[(i + 1) % outline.size()], c = outline[(i + 2) % outline.size()];
    float turn = Cross(b - a, c - b);
    if (std::fabs(turn) <= kCollinear) continue;
    int s = turn > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  // If every corner is straight the sign is still 0, and such an outline does not count as convex.
  return sign != 0;
}

bool Triangulate(std::span<const Vec2> outline, std::vector<std::array<Vec2, 3>>& triangles) {
  triangles.clear();
  std::vector<Vec2> pts = Clean(outline);
  if (pts.size() < 3 || std::fabs(SignedArea(pts)) <= kCollinear) return false;
  if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());

  std::vector<std::size_t> ring(pts.size());
  for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = i;
  while (ring.size() > 3) {
    bool clipped = false;
    std::size_t m = ring.size();
    // The scan starts over after each clip, since losing a corner changes the angles at both
    // neighbours.
    for (std::size_t i = 0; i < m && !clipped; ++i) {
      std::size_t ip = ring[(i + m - 1) % m], ic = ring[i], in = ring[(i + 1) % m];
      Vec2 a = pts[ip], b = pts[ic], c = pts[in];
      if (Cross(b - a, c - b) <= kCollinear) continue;  // reflex corner: not an ear
      bool empty = true;
      for (std::size_t j : ring) {
        if (j == ip || j == ic || j == in) continue;
        if (InTriangle(pts[j], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      triangles.push_back({a, b, c});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) {  // crossing edges leave no ear
      triangles.clear();
      return false;
    }
  }
  // The last three corners need no ear test, but a flat remainder is left out. Seven clean corners
  // thus give at most five triangles: four clips and this one.
  Vec2 a = pts[ring[0]], b = pts[ring[1]], c = pts[ring[2]];
  if (Cross(b - a, c - b) > kCollinear) triangles.push_back({a, b, c});
  return !triangles.empty();
}

}  // namespace bs
