#pragma once
// Where the difficulty selector puts its tier cards, for any number of tiers: upright the cards
// stand one under another, wide they make two columns (an odd last card centred below). When the
// cards at their full size do not fit the screen, the upright arrangement first takes the lower
// wide card, then both shrink together (their boxes and their type) until every card fits.
#include <algorithm>
#include <cstddef>

#include "engine/geometry.h"

namespace estrellas {

// The parts of one tier's card, in its own coordinates, at full size.
struct TierCardParts {
  float width, height;
  Rect title, range, track, answered, done, badge;
};

// Layout units, not counts. Every line under the title is set at the least text size, in a box
// with room for it at 1.3 times that size upright (the wide card's boxes fit the usual size).
inline constexpr float kTallTierCardHeight = 264;
inline constexpr TierCardParts kTallTierCard{960,
                                             kTallTierCardHeight,
                                             {48, 10, 620, 100},
                                             {48, 110, 620, 64},
                                             {48, 204, 190, 20},
                                             {256, 182, 370, 64},
                                             {630, 182, 64, 64},
                                             {700, 32, 220, 200}};
inline constexpr TierCardParts kLowTierCard{880,
                                            210,
                                            {40, 4, 580, 96},
                                            {40, 100, 580, 56},
                                            {40, 180, 200, 20},
                                            {252, 154, 340, 56},
                                            {600, 150, 60, 60},
                                            {660, 5, 220, 200}};

// The room the cards of one arrangement share: columns from `left`, `columnStep` apart, rows from
// `top` to `bottom`, at least `minGap` between two rows and at most `maxGap`.
struct TierCardArea {
  float left, top, bottom, columnStep;
  std::size_t columns;
  float minGap, maxGap;
};
// Upright below the subtitle (two lines of it with large text) and above the whole game's count;
// wide below the subtitle, in the screen's height.
inline constexpr TierCardArea kUprightTierCards{60, 270, 1660, 0, 1, 16, 32};
inline constexpr TierCardArea kWideTierCards{60, 216, 878, 920, 2, 16, 16};

// How the cards of one arrangement come out: the parts they use, their width and the scale of
// their contents, and where each card goes.
struct TierCardGrid {
  TierCardParts parts;
  float width = 0;
  float scale = 1;
  float pitch = 0;  // from one row's top to the next
  TierCardArea area;
  std::size_t count = 0;

  float height() const { return parts.height * scale; }
  Rect card(std::size_t t) const {
    const std::size_t columns = area.columns;
    const bool lastAlone = columns > 1 && t + 1 == count && count % columns == 1;
    const float x = lastAlone ? area.left + area.columnStep * static_cast<float>(columns - 1) / 2
                              : area.left + area.columnStep * static_cast<float>(t % columns);
    return {x, area.top + pitch * static_cast<float>(t / columns), width, height()};
  }
};

// The scale at which `rows` rows of cards of that height fit the area.
inline float tierCardScale(const TierCardArea& area, std::size_t rows, float height) {
  const float room = area.bottom - area.top - area.minGap * static_cast<float>(rows - 1);
  return std::min(1.0f, room / (height * static_cast<float>(rows)));
}

inline TierCardGrid tierCardGrid(const TierCardArea& area, const TierCardParts& preferred, const TierCardParts& low,
                                 float width, std::size_t count) {
  const std::size_t rows = (count + area.columns - 1) / area.columns;
  const float preferredScale = tierCardScale(area, rows, preferred.height);
  TierCardGrid grid{preferred, width, preferredScale, 0, area, count};
  if (preferredScale < 1) {
    const float lowScale = tierCardScale(area, rows, low.height);
    if (lowScale > preferredScale) grid = {low, width, lowScale, 0, area, count};
  }
  // The rows spread over the area, never further apart than the largest gap.
  const float h = grid.height();
  grid.pitch = rows > 1 ? std::min(h + area.maxGap, (area.bottom - area.top - h) / static_cast<float>(rows - 1)) : 0;
  return grid;
}

inline TierCardGrid uprightTierCards(std::size_t count) {
  return tierCardGrid(kUprightTierCards, kTallTierCard, kLowTierCard, kTallTierCard.width, count);
}
inline TierCardGrid wideTierCards(std::size_t count) {
  return tierCardGrid(kWideTierCards, kLowTierCard, kLowTierCard, kLowTierCard.width, count);
}

// A part of a card placed in a card of the grid: scaled with the card, and kept as far from the
// card's right edge as in its parts when `fromTheRight` (the badge), so a wider card keeps its margin.
inline Rect tierCardPart(const TierCardGrid& grid, const Rect& part, bool fromTheRight = false) {
  const float s = grid.scale;
  const float x = fromTheRight ? grid.width - (grid.parts.width - part.x) * s : part.x * s;
  return {x, part.y * s, part.w * s, part.h * s};
}

}  // namespace estrellas
