#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "frontends/shared/canvas_mapping.h"
#include "frontends/sdl/installed_data.h"
#include "frontends/sdl/shape_cache.h"
#include "frontends/sdl/text_renderer.h"
#include "engine/draw_list.h"

namespace estrellas {

// Draws a draw list on an SDL renderer: the 1080 x 1920 canvas scaled to the renderer's output
// size and centred, its edge backgrounds carried on into the bands outside it (edge_bands.h).
// The window and the headless screenshots both draw through this class, so they show the same pixels when both use the software renderer.
class SdlDrawBackend final : public DrawBackend {
 public:
  // renderer is not owned and must outlive the backend; fonts come from fontDirectory.
  explicit SdlDrawBackend(SDL_Renderer* renderer, const std::string& fontDirectory = estrellas::fontDirectory());

  // Whether the fonts loaded, or which one did not and how to fix it; without them shapes are
  // still drawn and text is skipped.
  Result<void> fonts() const { return text_.fonts(); }

  // The renderer lost its textures (a device reset): every cached one is made again.
  void dropTextures() {
    shapes_.clear();
    text_.dropTextures();
  }

  // Draws the whole frame (it does not present it).
  void draw(const DrawList& list) override;
  // Draws commands first to last (exclusive) of the frame, the bands and background with the
  // first of them: a frame drawn in parts over several calls is the same as one drawn at once.
  void drawPart(const DrawList& list, std::size_t first, std::size_t last);
  // Draws list over the frame on the renderer, which must still show `shown` as this backend drew
  // it last: only where the two differ (the places of the commands that changed, came or went),
  // each place with everything that reaches into it, in order, so its pixels are the ones a whole
  // frame draws there. Draws the whole frame when the two cannot be compared that way (another
  // output size, background or edge bands) or differ in most of the canvas.
  void drawChanges(const DrawList& list, const DrawList& shown);
  // How many frames drawChanges drew in parts (or not at all) rather than whole.
  std::size_t partDraws() const { return partDraws_; }
  // The mapping of the last frame drawn, for turning pointer positions back into canvas ones.
  const CanvasMapping& mapping() const { return mapping_; }

 private:
  void markHidden(const DrawList& list);
  // Commands first to last (exclusive), inside clip_: those that reach into it.
  void drawCommands(const DrawList& list, std::size_t first, std::size_t last);
  void setColor(const Color& c);
  void fillRect(const PixelRect& r);
  void copyTinted(SDL_Texture* texture, const SDL_Rect* source, const PixelRect& target);
  void drawRoundedRect(const DrawCommand& cmd);
  void drawCircle(const DrawCommand& cmd);
  // moving: placed on whole pixels (DrawCommand::moving).
  void drawTriangles(const std::vector<Vec2>& points, const Color& color, bool moving = false);
  void drawText(const DrawCommand& cmd);

  SDL_Renderer* renderer_;
  ShapeCache shapes_;
  TextRenderer text_;
  CanvasMapping mapping_;
  PixelRect canvas_;
  PixelRect clip_;  // what is being drawn: the canvas, or the part of it that changed
  int outputW_ = 0;
  int outputH_ = 0;
  std::size_t partDraws_ = 0;
  Color tint_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<Vec2> pixelPoints_;
  std::vector<char> hidden_;  // per command of the list being drawn
  std::vector<Rect> covers_;
  std::vector<PixelRect> pixelCovers_;  // the same, in output pixels
  std::vector<PixelRect> opaqueParts_;  // per opaque rectangle: the part no later cover hides
  bool backgroundCovered_ = false;     // an opaque rectangle of the list covers the whole canvas
};

}  // namespace estrellas
