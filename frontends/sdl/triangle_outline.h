#pragma once
#include <vector>

#include "platform/geometry.h"

namespace estrellas {

// One edge of the outline of a shape made of triangles, with the unit normal that points away
// from the triangle it belongs to.
struct OutlineEdge {
  Vec2 a;
  Vec2 b;
  Vec2 outward;
};

// The edges of the triangles (three points each; a stray last point or two is ignored) that lie
// on the outline of the shape: an edge two triangles share is inside the shape and left out, as
// are edges of no length and triangles of no area. Shared edges must have equal end points.
std::vector<OutlineEdge> outlineEdges(const std::vector<Vec2>& points);

}  // namespace estrellas
