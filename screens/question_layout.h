#pragma once
#include "engine/geometry.h"
#include "engine/object.h"
#include "engine/text.h"

namespace estrellas::ui {

// Where the parts of a question's detail view sit, relative to the screen area (1080 x 1740).
// The answers keep their place after the answer; the result card then covers the hint control
// below them, and the locked screens cover both, so the question is locked.
inline constexpr float kQuestionCardTop = 200;
inline constexpr float kQuestionCardHeight = 360;
inline constexpr float kAnswersTop = 590;
inline constexpr float kAnswerLeft = 60;
inline constexpr float kAnswerWidth = 960;
inline constexpr float kAnswerHeight = 128;
inline constexpr float kAnswerStep = 146;
inline constexpr float kHintTop = 1196;
inline constexpr float kLockedTop = kAnswersTop - 16;
inline constexpr float kResultCardTop = 1164;
inline constexpr float kResultCardHeight = 564;

inline float answerTop(int k) { return kAnswersTop + static_cast<float>(k) * kAnswerStep; }

// The wide arrangement (1920 x 900): the question card on the left below the title, the answers
// stacked on the right, and below both a band across the whole width that holds the hint
// control and, after the answer, the result card. So the question, the answers with their
// marks and the result are in view together. The locked screens take everything right of the
// back control: the answers and the hint control.
inline constexpr float kWideQuestionCardTop = 190;
inline constexpr float kWideQuestionCardWidth = 960;
inline constexpr float kWideQuestionCardHeight = 350;
inline constexpr float kWideAnswerLeft = 1020;
inline constexpr float kWideAnswerWidth = 860;
inline constexpr float kWideAnswersTop = 8;
inline constexpr float kWideAnswerStep = 136;
inline constexpr float kWideBandTop = 556;
inline constexpr float kWideBandHeight = 336;
inline constexpr float kWideLockedLeft = 270;

inline float wideAnswerTop(int k) { return kWideAnswersTop + static_cast<float>(k) * kWideAnswerStep; }

// The answer control k (0 to 3) in either arrangement.
inline Layout answerBox(int k, bool wide) {
  return wide ? Layout::box(kWideAnswerLeft, wideAnswerTop(k), kWideAnswerWidth, kAnswerHeight)
              : Layout::box(kAnswerLeft, answerTop(k), kAnswerWidth, kAnswerHeight);
}

// A box moved by (dx, dy).
inline Layout shifted(Layout l, float dx, float dy) {
  l.offsetMin.x += dx;
  l.offsetMax.x += dx;
  l.offsetMin.y += dy;
  l.offsetMax.y += dy;
  return l;
}

}  // namespace estrellas::ui
