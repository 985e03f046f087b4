#pragma once
#include <cstddef>

#include "engine/geometry.h"
#include "screens/scene_style.h"

namespace estrellas::ui {

// How a screen shares a tall phone's height. Upright a screen's frame spans the whole height
// below the stars bar (kScreenHeight on a 16:9 phone, more on a taller one) and its parts are
// given on the least frame: a part anchored at the top (the header: the back control, the title,
// the subtitle) stays there, and the content's edges move down by a share of what a taller frame
// has more. On the least frame the shares multiply nothing, so nothing moves there.

// An edge of a part, upright: at `at` on the least frame, moved down by `share` of the extra height.
struct Edge {
  float at;
  float share = 0;
};
// A part from x to x + w across, between two edges.
inline Layout between(float x, float w, Edge top, Edge bottom) {
  return {{0, top.share}, {0, bottom.share}, {x, top.at - top.share * kScreenHeight}, {x + w, bottom.at - bottom.share * kScreenHeight}};
}
// A box given on the least frame that keeps its distance to the frame's bottom.
inline Layout fromBottom(float x, float y, float w, float h) { return between(x, w, {y, 1}, {y + h, 1}); }

// A box given on the least frame (anchored at its parent's top), its top edge moved down by
// topShare of the extra height and its bottom edge by bottomShare.
inline Layout movedDown(Layout box, float topShare, float bottomShare) {
  box.anchorMin.y = topShare;
  box.anchorMax.y = bottomShare;
  box.offsetMin.y -= topShare * kScreenHeight;
  box.offsetMax.y -= bottomShare * kScreenHeight;
  return box;
}
inline Layout movedDown(Layout box, float share) { return movedDown(box, share, share); }

// Rows of a list that share the extra height: each row grows by `growth` of it, the gaps between
// the rows take the rest of `span` alike, so the first row keeps its top and the last row's
// bottom moves down by span (1: it keeps its distance to the frame's bottom).
struct RowShares {
  float top, bottom;
};
inline RowShares rowShares(std::size_t row, std::size_t rows, float growth = 0, float span = 1) {
  const float gap = rows > 1 ? (span - static_cast<float>(rows) * growth) / static_cast<float>(rows - 1) : 0;
  const float top = static_cast<float>(row) * (growth + gap);
  return {top, top + growth};
}
// A box of a list's row, given on the least frame, placed as rowShares says.
inline Layout spreadRow(const Layout& box, std::size_t row, std::size_t rows, float growth = 0, float span = 1) {
  const RowShares s = rowShares(row, rows, growth, span);
  return movedDown(box, s.top, s.bottom);
}

}  // namespace estrellas::ui
