#pragma once
#include <optional>
#include <vector>

#include "engine/draw_list.h"
#include "frontends/shared/canvas_mapping.h"

namespace estrellas {

// Whether two commands draw exactly the same pixels.
bool sameCommand(const DrawCommand& a, const DrawCommand& b);

// The output pixels a command can touch when drawn with mapping (its anti-aliased edges included).
PixelRect pixelsReached(const DrawCommand& cmd, const CanvasMapping& mapping);

// True when two frames would draw exactly the same pixels because every command is the same;
// the window then skips drawing and presenting a frame that would change nothing.
bool sameFrame(const DrawList& a, const DrawList& b);

// The output pixels (inside the canvas) where frame `next` differs from frame `shown`, both
// drawn with mapping: the places of the commands that changed, came or went, in either frame,
// overlapping ones merged. Empty when nothing differs. Null when the frames differ beyond their
// commands (background, canvas) or in most of the canvas, where drawing all of it is as quick.
std::optional<std::vector<PixelRect>> changedAreas(const DrawList& shown, const DrawList& next,
                                                   const CanvasMapping& mapping);

}  // namespace estrellas
