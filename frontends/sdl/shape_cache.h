#pragma once
#include <SDL.h>

#include "frontends/sdl/lru_cache.h"
#include "frontends/sdl/sdl_handles.h"

namespace estrellas {

// Anti-aliased ellipses rasterised once per pixel size and kept as white textures whose alpha is
// the coverage; the backend tints them with colour and alpha modulation. Circles use them
// whole, rounded rectangles use the four quarters of a circle as their corners.
class ShapeCache {
 public:
  explicit ShapeCache(SDL_Renderer* renderer);

  // The ellipse filling width x height pixels, or null when it is too large to cache (the
  // caller then draws it another way) or cannot be made.
  SDL_Texture* ellipse(int width, int height);

  std::size_t size() const { return cache_.size(); }
  // Forgets every texture (after the renderer lost them); they are made again when asked for.
  void clear() { cache_.clear(); }

 private:
  SDL_Renderer* renderer_;
  LruCache<SizedTexture> cache_;
};

}  // namespace estrellas
