#pragma once
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/text.h"

namespace estrellas::ui {

// The game's look: dark navy surfaces, warm star-gold accents, rounded cards.
namespace colour {
inline constexpr Color kBackground = Color::rgb(0x0B1530);
inline constexpr Color kBar = Color::rgb(0x0F1D40);
inline constexpr Color kCard = Color::rgb(0x16264F);
inline constexpr Color kCardRaised = Color::rgb(0x213766);
inline constexpr Color kGold = Color::rgb(0xF6C445);
inline constexpr Color kGoldDeep = Color::rgb(0xE0A526);
inline constexpr Color kInk = Color::rgb(0x17142A);  // dark text on gold
inline constexpr Color kText = Color::rgb(0xF4F1E8);
inline constexpr Color kMuted = Color::rgb(0xA9B4D0);
inline constexpr Color kGreen = Color::rgb(0x2FBF71);
inline constexpr Color kGreenLight = Color::rgb(0x86EFAC);
inline constexpr Color kGreenDeep = Color::rgb(0x0E3A2A);
inline constexpr Color kRed = Color::rgb(0xE5484D);
inline constexpr Color kRedLight = Color::rgb(0xFF9A9E);
inline constexpr Color kRedDeep = Color::rgb(0x45182A);
inline constexpr Color kDanger = Color::rgb(0x9E2F3B);
inline constexpr Color kLocked = Color::rgb(0x6B7799);
inline constexpr Color kShade = Color::rgb(0x050A18, 0.78f);
inline constexpr Color kClear = Color::rgb(0x000000, 0.0f);
}  // namespace colour

// Top of the screens below the stars bar, on the reference canvas.
inline constexpr float kBarHeight = 170;
inline constexpr float kScreenTop = 180;
inline constexpr float kScreenHeight = kCanvasHeight - kScreenTop;
inline constexpr float kWideScreenHeight = kWideCanvasHeight - kScreenTop;
// The area below the stars bar, down to the canvas's bottom whatever its shape.
inline const Layout kScreenArea{{0, 0}, {1, 1}, {0, kScreenTop}, {0, 0}};
// What a screen lays its content in: the upright column (1080 x 1740) or the wide arrangement's
// area (1920 x 900), centred in the screen; the screen's background fills the rest.
inline constexpr ContentFrame kScreenFrame{{kCanvasWidth, kScreenHeight}, {kWideCanvasWidth, kWideScreenHeight}, {0.5f, 0.5f}, std::nullopt};
// The stars bar's Recuperar control in the bar's frame (1080 x 170 upright, 1920 x 170 wide, at
// the bar's right end); the minigame shades the same box while it is open.
inline constexpr Rect kRecuperarBox{676, 8, 380, 154};
inline constexpr Rect kWideRecuperarBox{kWideCanvasWidth - 24 - 380, 8, 380, 154};
// A screen's title, beside its back control and clear of it (room for the title at 1.3 times
// its size).
inline const Layout kTitleArea = Layout::box(300, 24, 480, 112);
// In the wide arrangement, the title of a screen whose content spans the width, centred over it.
inline const Layout kWideCentredTitleArea = Layout::box(560, 24, 800, 112);
inline constexpr float kTitleSize = 54;

// The least height of a control, so that it stays at least 44 CSS pixels tall on a phone 390
// pixels wide held upright (the canvas's 1080 units across its width).
inline constexpr float kMinControlHeight = 124;
// Upright, the least height of a control: at least 48 CSS pixels on a phone 360 pixels wide.
inline constexpr float kUprightControlHeight = 144;
// The least size of a text: at least 14 CSS pixels on a phone 390 pixels wide (13 at 360), upright
// and on its side.
inline constexpr float kSmallestText = 40;

enum class Style { Primary, Secondary, Danger, Quiet };

// An object's place in each arrangement, upright and wide.
struct Place {
  Layout upright, wide;
};
// Gives an object (or a label's object) its place in both arrangements, or only its wide one.
inline Object& placed(Object& o, const Place& place) {
  o.layout = place.upright;
  o.wideLayout = place.wide;
  return o;
}
inline Text& placed(Text& t, const Place& place) {
  placed(t.object(), place);
  return t;
}
inline Object& placedWide(Object& o, const Layout& wide) {
  o.wideLayout = wide;
  return o;
}
inline Text& placedWide(Text& t, const Layout& wide) {
  placedWide(t.object(), wide);
  return t;
}
// A fixed box given as a rectangle of its parent.
inline Layout boxAt(const Rect& r) { return Layout::box(r.x, r.y, r.w, r.h); }
// Gives an object its boxes in both arrangements, as rectangles of its parent.
inline Object& placed(Object& o, const Rect& upright, const Rect& wide) { return placed(o, {boxAt(upright), boxAt(wide)}); }
// A box given in a frame of that size which is centred on the parent's centre (moved down by
// dy), as a layout anchored to that centre: it stays where the frame would put it on any shape
// of the parent, without the parent needing a frame.
inline Layout inCentredFrame(const Layout& box, Vec2 frame, float dy = 0) {
  const float x = -frame.x / 2, y = dy - frame.y / 2;
  return {{0.5f, 0.5f}, {0.5f, 0.5f}, {box.offsetMin.x + x, box.offsetMin.y + y}, {box.offsetMax.x + x, box.offsetMax.y + y}};
}

// Fraction-based layout (x0, y0) to (x1, y1) of the parent: it scales with the parent, which
// animated drawings need.
inline Layout frac(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y1}, {0, 0}, {0, 0}}; }

// Labels whose font is made bold by the scene's font helper when the scene starts.
struct Fonts {
  std::vector<Ref<Text>> bold;
};

// A child with a shape. Decorations let touches through unless catches is set.
Object& shape(Object& parent, const std::string& name, Layout layout, Color color, Shape form = Shape::Rect,
              float radius = 0, bool catches = false);

// A child with a text label.
Text& label(Object& parent, const std::string& name, Layout layout, const std::string& text, float size,
            Color color = colour::kText, HAlign align = HAlign::Centre);
Text& boldLabel(Fonts& fonts, Object& parent, const std::string& name, Layout layout, const std::string& text,
                float size, Color color = colour::kText, HAlign align = HAlign::Centre);

// A rounded control with a centred caption; the Button is on the returned object.
Object& button(Fonts& fonts, Object& parent, const std::string& name, Layout layout, const std::string& caption,
               Style style, float captionSize = 52);

// A full-size screen with an opaque background that catches touches (screens stacked above it
// hide and lock what is below); its children are laid out in kScreenFrame, which upright spans
// the whole height of a tall phone: parts anchored at its top stay there (the header), the
// content shares the extra height (screens/tall_edges.h).
Object& screen(Object& parent, const std::string& name, Layout layout, bool active);

// A "Volver" control at the top left of a screen; it is the screen's back control (Esc).
Object& backButton(Fonts& fonts, Object& parent, const std::string& name);

// A modal panel over everything: a shade that catches touches; modalCard adds its centred card.
Object& modal(Object& parent, const std::string& name);
Object& modalCard(Object& panel, float height);

// A message panel's card: 920 wide upright, wider and lower in the wide arrangement, with an
// icon and a gold title one under the other at its top; the caller adds its text and its
// controls (messageControl) below them.
inline constexpr float kMessageCardWidth = 920;
inline constexpr float kWideMessageCardWidth = 1320;
// Where a message card's text starts, under the title, upright and wide.
inline constexpr float kMessageTextTop = 320;
inline constexpr float kWideMessageTextTop = 290;
struct MessageCardLook {
  Shape icon;
  Color iconColour;
  std::string title;
};
Object& messageCard(Fonts& fonts, Object& panel, float height, float wideHeight, const MessageCardLook& look);
// The box of a control in the middle of a message card's bottom edge, upright (at least 48 CSS
// pixels tall on a phone 360 pixels wide) and wide.
Rect middleControl(float cardWidth, float cardHeight);
Rect wideMiddleControl(float cardWidth, float cardHeight);
// The boxes of two controls side by side along a message card's bottom edge, upright and wide.
struct ControlPair {
  Rect left, right, wideLeft, wideRight;
};
ControlPair controlPair(float cardHeight, float wideCardHeight);
// A control on a message card, placed in both arrangements.
Object& messageControl(Fonts& fonts, Object& card, const std::string& name, const std::string& caption, Style style,
                       const Rect& upright, const Rect& wide, float captionSize = 48);

}  // namespace estrellas::ui
