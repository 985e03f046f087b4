#pragma once
#include "engine/geometry.h"
#include "engine/object.h"
#include "engine/text.h"
#include "screens/scene_style.h"
#include "screens/tall_edges.h"

namespace estrellas::ui {

// Where the parts of a question's detail view sit. Upright the view takes the whole height below
// the stars bar (1080 x 1740 at least, taller on a tall phone) and shares it out: the statement
// at the top, the answers in the lower half, in reach of the thumb, and below them the row of the
// hint control. After the answer the result card takes the statement's place and Siguiente the
// hint control's; the answers keep theirs, with their marks. So nothing is left blank on a tall
// phone and the controls a player presses stay at the bottom.

// Upright: the answers share 0.4 of the extra height (their rows grow), the statement the rest.
inline constexpr float kAnswerLeft = 60;
inline constexpr float kAnswerWidth = 960;
inline constexpr float kAnswerHeight = 160;  // on the least frame
inline constexpr float kAnswerGap = 18;
inline constexpr float kAnswerGrowth = 0.1f;
inline constexpr float kAnswersTop = 844;
inline constexpr float kQuestionCardTop = 234;
// The bottom row (the hint control; after the answer Siguiente), kept above the frame's bottom.
inline constexpr float kBottomRowTop = 1566;
inline constexpr float kBottomRowHeight = 150;

inline Edge answerTopEdge(int k) {
  return {kAnswersTop + static_cast<float>(k) * (kAnswerHeight + kAnswerGap),
          1 - 4 * kAnswerGrowth + static_cast<float>(k) * kAnswerGrowth};
}
inline Edge answerBottomEdge(int k) {
  const Edge top = answerTopEdge(k);
  return {top.at + kAnswerHeight, top.share + kAnswerGrowth};
}
// The statement's card upright, and the result card that takes its place.
inline Layout questionCardBox() {
  return between(40, 1000, {kQuestionCardTop}, {kAnswersTop - 24, answerTopEdge(0).share});
}
inline Layout bottomRowBox(float x, float w) { return fromBottom(x, kBottomRowTop, w, kBottomRowHeight); }

// On a result, upright: the statement in a shorter card, the result card below it, and the
// answers in lower rows (no longer controls) ending where the answer controls end.
inline constexpr float kResultRowHeight = 112;
inline constexpr float kResultRowGap = 10;
inline constexpr float kResultRowGrowth = 0.05f;
inline Edge resultRowTopEdge(int k) {
  const float fromEnd = static_cast<float>(4 - k);
  return {answerBottomEdge(3).at - fromEnd * kResultRowHeight - (fromEnd - 1) * kResultRowGap,
          1 - fromEnd * kResultRowGrowth};
}
inline Layout resultRowBox(int k) {
  const Edge top = resultRowTopEdge(k);
  return between(kAnswerLeft, kAnswerWidth, top, {top.at + kResultRowHeight, top.share + kResultRowGrowth});
}
inline Layout resultStatementBox() { return between(40, 1000, {kQuestionCardTop}, {kQuestionCardTop + 220, 0.2f}); }
// The result card ends 16 units above the first answer row.
inline Layout resultCardBox() {
  const Edge firstRow = resultRowTopEdge(0);
  return between(40, 1000, {kQuestionCardTop + 232, 0.2f}, {firstRow.at - 16, firstRow.share});
}

// The wide arrangement (1920 x 900): the question card on the left below the title, the answers
// stacked on the right, and below both a band across the whole width that holds the hint
// control. After the answer the result card takes the left column, the statement's place and the
// band's left below it, and Siguiente sits below the answers. The locked screens take everything
// right of the back control: the answers and the hint control.
inline constexpr float kWideQuestionCardTop = 190;
inline constexpr float kWideQuestionCardWidth = 960;
inline constexpr float kWideQuestionCardHeight = 350;
inline constexpr float kWideAnswerLeft = 1020;
inline constexpr float kWideAnswerWidth = 860;
inline constexpr float kWideAnswerHeight = 128;
inline constexpr float kWideAnswersTop = 8;
inline constexpr float kWideAnswerStep = 136;
inline constexpr float kWideBandTop = 556;
inline constexpr float kWideBandHeight = 336;
inline constexpr float kWideLockedLeft = 270;

inline float wideAnswerTop(int k) { return kWideAnswersTop + static_cast<float>(k) * kWideAnswerStep; }

// The answer control k (0 to 3) in either arrangement.
inline Layout answerBox(int k, bool wide) {
  return wide ? Layout::box(kWideAnswerLeft, wideAnswerTop(k), kWideAnswerWidth, kWideAnswerHeight)
              : between(kAnswerLeft, kAnswerWidth, answerTopEdge(k), answerBottomEdge(k));
}

// A box moved by (dx, dy).
inline Layout shifted(Layout l, float dx, float dy) {
  l.offsetMin.x += dx;
  l.offsetMax.x += dx;
  l.offsetMin.y += dy;
  l.offsetMax.y += dy;
  return l;
}

// A layout given in a frame, for a part whose top edge is `top` below the frame's (fixed) and
// whose bottom is the frame's: the same place on the canvas.
inline Layout inPartFrom(Layout l, float top) {
  l.offsetMin.y -= (1 - l.anchorMin.y) * top;
  l.offsetMax.y -= (1 - l.anchorMax.y) * top;
  return l;
}

// A box of that size at x across, centred on its parent's height (rows that grow).
inline Layout middleOfRow(float x, float w, float h) { return {{0, 0.5f}, {0, 0.5f}, {x, -h / 2}, {x + w, h / 2}}; }

}  // namespace estrellas::ui
