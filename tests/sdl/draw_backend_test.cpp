#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frontends/sdl/screenshot.h"
#include "frontends/sdl/sdl_draw_backend.h"
#include "frontends/sdl/sdl_handles.h"
#include "tests/support/test_world.h"

namespace estrellas {
namespace {

constexpr unsigned kBackground = 0x203040;

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
};

// A rendered frame with pixel access.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  Pixel at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

Frame render(const DrawList& list, int w, int h) {
  Result<std::vector<std::uint8_t>> rgb = renderToRgb(list, w, h);
  EXPECT_TRUE(rgb.ok()) << rgb.problem().message;
  return {w, h, rgb.ok() ? std::move(rgb.value()) : std::vector<std::uint8_t>{}};
}

Pixel rgbOf(unsigned hex) { return {static_cast<int>(hex >> 16), static_cast<int>((hex >> 8) & 0xFF), static_cast<int>(hex & 0xFF)}; }

DrawCommand command(DrawCommand::Kind kind, Rect rect, unsigned hex, float alpha = 1) {
  DrawCommand c;
  c.kind = kind;
  c.rect = rect;
  c.color = Color::rgb(hex, alpha);
  return c;
}

DrawList listWith(std::vector<DrawCommand> commands) {
  DrawList list;
  list.background = Color::rgb(kBackground);
  list.commands = std::move(commands);
  return list;
}

DrawCommand text(std::string s, Rect rect, float size, HAlign h = HAlign::Centre, VAlign v = VAlign::Middle) {
  DrawCommand c = command(DrawCommand::Kind::Text, rect, 0xFFFFFF);
  c.text = std::move(s);
  c.fontSize = size;
  c.hAlign = h;
  c.vAlign = v;
  return c;
}

DrawList busyList() {
  DrawCommand rounded = command(DrawCommand::Kind::RoundedRect, {60, 60, 400, 200}, 0xE0A020, 0.8f);
  rounded.radius = 40;
  DrawCommand tri = command(DrawCommand::Kind::Triangles, {}, 0x20C060);
  tri.points = {{600, 100}, {900, 400}, {600, 400}};
  return listWith({command(DrawCommand::Kind::Rect, {0, 1500, 1080, 420}, 0x802040), rounded,
                   command(DrawCommand::Kind::Circle, {500, 600, 300, 200}, 0x4080FF), tri,
                   text("¿Cuál es la capital de España? Madrid, ñandú", {80, 900, 920, 300}, 64),
                   text("Negrita", {80, 1250, 920, 120}, 80)});
}

TEST(DrawBackend, RendersTheSamePixelsEveryTime) {
  const DrawList list = busyList();
  const Frame first = render(list, 540, 960);
  const Frame second = render(list, 540, 960);
  ASSERT_EQ(first.rgb.size(), 540u * 960u * 3u);
  EXPECT_TRUE(first.rgb == second.rgb);

  // And through PNG files, as golden tests compare them.
  testing::TempDir dir;
  for (const char* name : {"/a.png", "/b.png"}) {
    const Result<void> saved = saveScreenshot(list, dir.path() + name, 540, 960);
    ASSERT_TRUE(saved.ok()) << saved.problem().message;
  }
  const Result<ImageDifference> d = diffPng(dir.path() + "/a.png", dir.path() + "/b.png");
  ASSERT_TRUE(d.ok()) << d.problem().message;
  EXPECT_EQ(d.value().largestDifference, 0);
}

TEST(DrawBackend, RectLandsOnLetterboxedPixels) {
  // Canvas rect x 100..300, y 200..300.
  const DrawList list = listWith({command(DrawCommand::Kind::Rect, {100, 200, 200, 100}, 0xFF0000)});
  struct Case {
    int w, h;
    int x0, y0, x1, y1;  // expected pixel edges of the rect (exclusive end)
    int barX, barY;      // a pixel in a bar, or -1
  };
  const Case cases[] = {
      {540, 960, 50, 100, 150, 150, -1, -1},       // scale 0.5, no bars
      {1080, 1920, 100, 200, 300, 300, -1, -1},    // scale 1
      {960, 540, 356, 56, 413, 84, 100, 270},      // scale 0.28125, bars left and right from x 328
      {540, 1200, 50, 220, 150, 270, 270, 50},     // scale 0.5, bars above and below 120 px high
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const Frame f = render(list, c.w, c.h);
    const Pixel red{255, 0, 0};
    EXPECT_EQ(f.at(c.x0, c.y0), red);
    EXPECT_EQ(f.at(c.x1 - 1, c.y1 - 1), red);
    EXPECT_EQ(f.at(c.x0 - 1, c.y0), rgbOf(kBackground));
    EXPECT_EQ(f.at(c.x1, c.y1 - 1), rgbOf(kBackground));
    EXPECT_EQ(f.at(c.x0, c.y0 - 1), rgbOf(kBackground));
    EXPECT_EQ(f.at(c.x0, c.y1), rgbOf(kBackground));
    if (c.barX >= 0) {
      EXPECT_EQ(f.at(c.barX, c.barY), rgbOf(kBackground)) << "the bands take the background, not black";
    }
  }
}

TEST(DrawBackend, RectanglesAtTheCanvasEdgesReachTheOutputEdges) {
  // At 960 x 540 the canvas runs from x 328 to 632: a bar along its top, a screen below it, a
  // translucent shade over everything and a card inside; the bands continue what the canvas
  // shows at their height, except the card, which stays inside.
  const DrawList list = listWith({command(DrawCommand::Kind::Rect, {0, 0, 1080, 170}, 0x112233),
                                  command(DrawCommand::Kind::Rect, {0, 170, 1080, 1750}, 0x445566),
                                  command(DrawCommand::Kind::Rect, {-500, -500, 3000, 3000}, 0xFFFFFF, 0.5f),
                                  command(DrawCommand::Kind::Rect, {100, 400, 200, 200}, 0xFF0000)});
  const Frame f = render(list, 960, 540);
  EXPECT_NE(f.at(480, 10), f.at(480, 400));
  for (const int x : {0, 327, 632, 959}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(f.at(x, 10), f.at(480, 10)) << "the shaded bar";
    EXPECT_EQ(f.at(x, 400), f.at(480, 400)) << "the shaded screen";
    EXPECT_EQ(f.at(x, 140), f.at(480, 400)) << "not the card";
  }
}

// Every pixel outside box (output pixels) is background, and some inside is not.
void expectInside(const Frame& f, const PixelRect& box) {
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      if (f.at(x, y) == rgbOf(kBackground)) continue;
      const bool in = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
      ++(in ? inside : outside);
    }
  }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(inside, 20);
}

TEST(DrawBackend, TextStaysInsideItsRect) {
  struct Case {
    const char* name;
    std::string text;
    Rect rect;
    float size;
    HAlign h;
    VAlign v;
  };
  const Case cases[] = {
      {"fits", "Hola", {200, 400, 600, 200}, 60, HAlign::Centre, VAlign::Middle},
      {"wraps and shrinks",
       "Cada equipo de fútbol alinea once jugadores en el campo, incluido el portero, durante el partido.",
       {100, 400, 500, 160}, 72, HAlign::Left, VAlign::Top},
      {"one word longer than the rect", "Electroencefalografista", {300, 800, 200, 80}, 96, HAlign::Right,
       VAlign::Bottom},
      {"far too much text", std::string(40, 'W') + " " + std::string(40, 'M'), {400, 1200, 240, 60}, 80,
       HAlign::Centre, VAlign::Middle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Frame f = render(listWith({text(c.text, c.rect, c.size, c.h, c.v)}), 540, 960);
    expectInside(f, CanvasMapping::fit(540, 960, {kCanvasWidth, kCanvasHeight}).toPixels(c.rect));
  }
}

TEST(DrawBackend, TextIsCentredByDefault) {
  const Rect rect{0, 800, 1080, 200};
  const Frame f = render(listWith({text("Centro", rect, 80)}), 540, 960);
  int minX = 540, maxX = -1, minY = 960, maxY = -1;
  for (int y = 0; y < 960; ++y) {
    for (int x = 0; x < 540; ++x) {
      if (f.at(x, y) == rgbOf(kBackground)) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  ASSERT_GE(maxX, 0);
  EXPECT_NEAR((minX + maxX) / 2.0, 270, 4);
  EXPECT_NEAR((minY + maxY) / 2.0, 450, 6);
}

TEST(DrawBackend, TrianglesAndRoundedShapesDraw) {
  DrawCommand tri = command(DrawCommand::Kind::Triangles, {}, 0x00FF00);
  tri.points = {{100, 100}, {500, 100}, {100, 500}, {900, 900}};  // the stray fourth point is ignored
  DrawCommand rounded = command(DrawCommand::Kind::RoundedRect, {100, 1000, 800, 400}, 0xFF0000, 0.5f);
  rounded.radius = 100;
  const Frame f = render(listWith({tri, rounded, command(DrawCommand::Kind::Circle, {600, 200, 400, 400}, 0x0000FF)}),
                         540, 960);
  EXPECT_EQ(f.at(80, 80), (Pixel{0, 255, 0}));           // inside the triangle
  EXPECT_EQ(f.at(200, 200), rgbOf(kBackground));       // beyond its hypotenuse
  EXPECT_EQ(f.at(400, 200), (Pixel{0, 0, 255}));         // circle centre
  EXPECT_EQ(f.at(305, 105), rgbOf(kBackground));       // circle's bounding-box corner
  EXPECT_EQ(f.at(51, 501), rgbOf(kBackground));        // rounded corner left out
  // Half-transparent: every part of the shape (corner piece, edge strips, middle) blends once.
  const Pixel middle = f.at(250, 600);
  EXPECT_NE(middle, rgbOf(kBackground));
  EXPECT_EQ(f.at(250, 505), middle);  // top strip
  EXPECT_EQ(f.at(55, 600), middle);   // left of the middle band
  EXPECT_EQ(f.at(85, 535), middle);   // inside a corner piece, away from its edge
}

// A slanted edge gets in-between pixels instead of a staircase; the edge two triangles share
// inside a translucent square is blended once, like the rest of the square.
TEST(DrawBackend, TrianglesAreSmoothAndTheirUnionBlendsOnce) {
  DrawCommand slanted = command(DrawCommand::Kind::Triangles, {}, 0xFFFFFF);
  slanted.points = {{100, 100}, {900, 300}, {100, 300}};
  DrawCommand square = command(DrawCommand::Kind::Triangles, {}, 0xFF0000, 0.5f);
  square.points = {{100, 600}, {500, 600}, {500, 1000}, {100, 600}, {500, 1000}, {100, 1000}};
  const Frame f = render(listWith({slanted, square}), 540, 960);

  int between = 0;
  for (int x = 60; x < 440; ++x) {
    for (int y = 48; y < 152; ++y) {
      const Pixel p = f.at(x, y);
      if (p != rgbOf(kBackground) && p != (Pixel{255, 255, 255})) ++between;
    }
  }
  EXPECT_GT(between, 300);  // about one per column along the slanted edge

  const Pixel inside = f.at(150, 350);
  EXPECT_NE(inside, rgbOf(kBackground));
  for (int y = 305; y < 495; y += 10) EXPECT_EQ(f.at(y - 250, y), inside) << y;  // the diagonal
}

TEST(DrawBackend, DrawsTheSameAfterDroppingItsTextures) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGB888));
  RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
  ASSERT_TRUE(renderer);
  SdlDrawBackend backend(renderer.get());
  const auto pixels = [&] {
    const auto* p = static_cast<const std::uint8_t*>(surface->pixels);
    return std::vector<std::uint8_t>(p, p + static_cast<std::size_t>(surface->pitch) * 960u);
  };
  backend.draw(busyList());
  const std::vector<std::uint8_t> before = pixels();
  backend.dropTextures();  // as after the renderer lost them
  SDL_FillRect(surface.get(), nullptr, 0);
  backend.draw(busyList());
  EXPECT_TRUE(pixels() == before);
}

// A frame drawn over the one before it, only where they differ, has the pixels of the same frame
// drawn whole, whatever changed: each change below, drawn over busyList() in parts (or whole,
// where the backend says a part is not enough), against a fresh whole drawing.
TEST(DrawBackend, AFrameDrawnInPartsOverTheLastIsTheWholeFrame) {
  struct Change {
    const char* what;
    std::function<void(DrawList&)> apply;
    bool inParts;
  };
  DrawCommand star = command(DrawCommand::Kind::Triangles, {}, 0xFFD040, 0.9f);
  star.points = {{480.3f, 860.6f}, {540.3f, 980.6f}, {420.3f, 980.6f}};
  star.moving = true;
  const Change changes[] = {
      {"nothing", [](DrawList&) {}, true},
      {"a translucent shape moved over others", [](DrawList& l) { l.commands[1].rect.x += 37.5f; }, true},
      {"a text changed", [](DrawList& l) { l.commands[5].text = "Cursiva"; }, true},
      {"a moving star came on top", [&](DrawList& l) { l.commands.push_back(star); }, true},
      {"a shape went", [](DrawList& l) { l.commands.erase(l.commands.begin() + 2); }, true},
      {"a colour changed", [](DrawList& l) { l.commands[3].color = Color::rgb(0x2040C0, 0.5f); }, true},
      {"a shape came under a text",
       [](DrawList& l) {
         l.commands.insert(l.commands.begin() + 4, command(DrawCommand::Kind::RoundedRect, {100, 950, 300, 150}, 0x303030, 0.6f));
       },
       true},
      {"the background changed", [](DrawList& l) { l.background = Color::rgb(0x102010); }, false},
      {"most of the canvas changed", [](DrawList& l) { l.commands[0].rect = {0, 0, 1080, 1920}; }, false},
  };
  for (const auto& [w, h] : {std::pair{540, 960}, std::pair{700, 960}}) {
    for (const Change& change : changes) {
      DrawList next = busyList();
      change.apply(next);
      SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
      RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
      ASSERT_TRUE(renderer);
      SdlDrawBackend backend(renderer.get());
      backend.draw(busyList());
      backend.drawChanges(next, busyList());
      EXPECT_EQ(backend.partDraws(), change.inParts ? 1u : 0u) << change.what << " at " << w;
      Frame parts{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3u)};
      ASSERT_EQ(SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_RGB24, parts.rgb.data(), w * 3), 0);
      EXPECT_TRUE(parts.rgb == render(next, w, h).rgb) << change.what << " at " << w;
    }
  }
}

// An opaque screen partly under larger opaque ones (drawn after it) is filled only where they
// leave it: what shows at each point is the cover there, or the screen under it.
TEST(DrawBackend, AScreenUnderLargerOnesShowsWhereTheyLeaveIt) {
  constexpr unsigned kScreen = 0xC03020, kCover = 0x2040C0;
  struct Case {
    const char* what;
    std::vector<Rect> covers;
    std::vector<std::pair<int, int>> covered, left;  // points of the 540 x 960 frame
  };
  const Case cases[] = {
      {"its top half", {{0, 0, 1080, 960}}, {{270, 100}}, {{270, 750}}},
      {"its bottom half", {{0, 960, 1080, 960}}, {{270, 750}}, {{270, 100}}},
      {"its left half", {{0, 0, 540, 1920}}, {{100, 480}}, {{450, 480}}},
      {"its right half", {{540, 0, 540, 1920}}, {{450, 480}}, {{100, 480}}},
      {"its top, then its left", {{0, 0, 1080, 640}, {0, 0, 540, 1920}}, {{450, 100}, {100, 750}}, {{450, 750}}},
      {"a band across its middle", {{0, 800, 1080, 400}}, {{270, 500}}, {{270, 100}, {270, 900}}},
      {"a box inside it", {{200, 600, 680, 700}}, {{270, 480}}, {{20, 20}, {520, 940}}},
  };
  for (const Case& c : cases) {
    std::vector<DrawCommand> commands{command(DrawCommand::Kind::Rect, {0, 0, 1080, 1920}, kScreen)};
    for (const Rect& r : c.covers) commands.push_back(command(DrawCommand::Kind::Rect, r, kCover));
    const Frame f = render(listWith(std::move(commands)), 540, 960);
    for (const auto& [x, y] : c.covered) EXPECT_EQ(f.at(x, y), rgbOf(kCover)) << c.what << " at " << x << "," << y;
    for (const auto& [x, y] : c.left) EXPECT_EQ(f.at(x, y), rgbOf(kScreen)) << c.what << " at " << x << "," << y;
  }
}

TEST(DrawBackend, MissingFontIsReportedNotFatal) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 54, 96, 32, SDL_PIXELFORMAT_RGB888));
  RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
  ASSERT_TRUE(renderer);
  SdlDrawBackend backend(renderer.get(), "/nonexistent/fonts");
  const Result<void> fonts = backend.fonts();
  ASSERT_FALSE(fonts.ok());
  const std::string& why = fonts.problem().message;
  EXPECT_NE(why.find("/nonexistent/fonts/DejaVuSans.ttf"), std::string::npos) << why;
  EXPECT_NE(why.find("fonts-dejavu-core"), std::string::npos);
  backend.draw(busyList());  // shapes still draw, text is skipped
}

}  // namespace
}  // namespace estrellas
